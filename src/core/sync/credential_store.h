#pragma once

#include <QString>
#include <optional>

namespace QKeychain {
class Job;
}

// Where the WebDAV password is kept: the platform keychain (Secret Service,
// macOS Keychain, Windows Credential Store) under one entry. Where no keychain
// answers, the password is kept in this object's memory only, for the
// session, and keychainAvailable() says so. The password is never written to
// a file, a log or a message.
class CredentialStore {
public:
    // entry: the keychain entry's name, one per data folder.
    explicit CredentialStore(const QString &entry);

    // The stored password; none when nothing is stored.
    std::optional<QString> read();
    // True when the keychain holds the password now; false when it is kept
    // in memory for the session only.
    bool write(const QString &password);
    void remove();
    // False once the keychain failed to answer: the password lives in memory only.
    bool keychainAvailable() const { return m_keychainAvailable; }

private:
    // Runs the job to its end; false when the keychain itself is not usable.
    bool run(QKeychain::Job &job);

    QString m_entry;
    bool m_keychainAvailable = true;
    std::optional<QString> m_sessionPassword;
};
