/*
 * Relays messages and dialogs to the QML shell through signals. A dialog's action waits in a table
 * under its id until the shell answers with that id: accepting takes the action out and runs it,
 * dismissing drops it.
 */
#include "shell_services.h"

#include "failure_message.h"
#include "log/app_log.h"

#include <QTimer>

QColor ShellServices::errorColor()
{
    return QColor(0xF4, 0x43, 0x36);
}

ShellServices::ShellServices(QObject *parent) : QObject(parent) {}

ShellServices &ShellServices::instance()
{
    static ShellServices *shared = new ShellServices(nullptr);
    return *shared;
}

void ShellServices::showInfo(const QString &message, int durationMs, const QColor &background)
{
    // Transparent stands for "the theme's colour" in QML.
    emit infoRequested(message, durationMs, background.isValid() ? background : Qt::transparent);
}

void ShellServices::showError(const QString &message)
{
    showInfo(message, errorDurationMs, errorColor());
}

void ShellServices::showSimpleDialog(const QString &title, const QString &content,
                                     std::function<void()> onOk)
{
    const int dialogId = m_nextDialogId++;
    // Stored before the signal is queued, so the action is in place when the dialog can first
    // answer.
    m_dialogActions.insert(dialogId, std::move(onOk));
    QTimer::singleShot(0, this, [this, dialogId, title, content] {
        emit dialogRequested(dialogId, title, content);
    });
}

void ShellServices::showSimpleDialog(const QString &title, const QString &content,
                                     const QJSValue &onOk)
{
    showSimpleDialog(title, content, [onOk]() mutable {
        const QJSValue outcome = onOk.call();
        // A script exception comes back as an error value, not as a C++ throw, so it has to be
        // checked for here.
        if (outcome.isError()) {
            LOG_ERROR() << "dialog action failed:" << outcome.toString();
        }
    });
}

void ShellServices::acceptDialog(int dialogId)
{
    // Taken out before it runs, so a second accept of the same id finds an empty function and
    // returns.
    const std::function<void()> action = m_dialogActions.take(dialogId);
    if (!action) {
        return;
    }
    try {
        action();
    } catch (const std::exception &error) {
        closeDialog();
        showError(failureMessage(error));
    }
}

void ShellServices::dismissDialog(int dialogId)
{
    m_dialogActions.remove(dialogId);
}

void ShellServices::closeDialog()
{
    emit dialogCloseRequested();
}
