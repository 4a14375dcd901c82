/*
 * Keeps one password in the platform keychain and falls back to memory when the keychain cannot be
 * used. read(), write() and remove() each build a job and hand it to run(), which waits for the
 * asynchronous answer in a local event loop. The first failure of the keychain itself clears
 * m_keychainAvailable for the life of the object, and later calls then use memory without asking
 * again.
 */
#include "sync/credential_store.h"

#include "log/app_log.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
const QString service = QStringLiteral("Vintrel");
// A keychain that has not answered by then counts as missing (a locked
// keyring waiting for a prompt nobody sees).
constexpr int answerTimeoutMs = 10000;

// The keychain itself failed, as opposed to a missing entry.
bool keychainFailed(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser ||
           error == QKeychain::OtherError;
}
} // namespace

CredentialStore::CredentialStore(const QString &entry) : m_entry(entry) {}

std::optional<QString> CredentialStore::read()
{
    if (m_keychainAvailable) {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(m_entry);
        if (run(job)) {
            if (job.error() == QKeychain::NoError) {
                return job.textData();
            }
            return std::nullopt;
        }
    }
    return m_sessionPassword;
}

bool CredentialStore::write(const QString &password)
{
    if (m_keychainAvailable) {
        QKeychain::WritePasswordJob job(service);
        job.setKey(m_entry);
        job.setTextData(password);
        if (run(job) && job.error() == QKeychain::NoError) {
            // Once the keychain holds the password, an older copy in memory would only be stale.
            m_sessionPassword.reset();
            return true;
        }
    }
    m_sessionPassword = password;
    return false;
}

void CredentialStore::remove()
{
    m_sessionPassword.reset();
    if (m_keychainAvailable) {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(m_entry);
        run(job);
    }
}

// Blocks the caller but not the thread's events: other slots can run before this returns.
bool CredentialStore::run(QKeychain::Job &job)
{
    // The jobs live on the callers' stacks, so they must not delete themselves when finished.
    job.setAutoDelete(false);
    // Without a keychain the job has to fail rather than store the password as plain text.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start();
    timeout.start(answerTimeoutMs);
    // A quit() before exec() has no effect, so a job that ended inside start() would otherwise
    // keep the loop waiting until the timeout.
    if (!finished) {
        loop.exec();
    }
    if (!finished || keychainFailed(job.error())) {
        LOG_ERROR() << "The keychain is not available; the WebDAV password is kept for this "
                       "session only:"
                    << (finished ? job.errorString() : QStringLiteral("no answer"));
        m_keychainAvailable = false;
        return false;
    }
    return true;
}
