/*
 * Keeps a private copy of standard output for the documents and points the usual descriptor at the
 * null device, so that other prints vanish. Error lines go straight to standard error and need no
 * instance.
 */
#include "cli_output.h"

#include <QtGlobal>
#include <cstdio>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
constexpr const char *nullDevice = "NUL";
#else
#include <unistd.h>
constexpr const char *nullDevice = "/dev/null";
#endif

namespace {
void ignoreMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// A copy of standard output for the documents; the original descriptor then
// points at the null device.
int divertStandardOutput()
{
    // Text still buffered has to leave before the descriptor changes, or it would end up in the
    // null device.
    std::fflush(stdout);
    const int standardOutput = fileno(stdout);
    const int documents = dup(standardOutput);
    const int nothing = open(nullDevice, O_WRONLY);
    if (nothing >= 0) {
        dup2(nothing, standardOutput);
        close(nothing);
    }
    return documents;
}
} // namespace

CliOutput::CliOutput()
{
    qInstallMessageHandler(ignoreMessage);
    m_stdout.open(divertStandardOutput(), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
}

bool CliOutput::print(const CliDocument &document)
{
    // QFile buffers, so a failed write may show only at the flush.
    return document.writeLineTo(m_stdout) && m_stdout.flush();
}

void CliOutput::error(const QString &message)
{
    QString oneLine = message;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray line = oneLine.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
