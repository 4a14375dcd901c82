#pragma once

#include "ui/qml_singleton.h"

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The messages and the confirmation dialog every screen uses. The QML shell
// draws them: a message bar at the bottom of the window and a dialog with
// "Cancel" and "Ok".
class ShellServices : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
public:
    static constexpr int infoDurationMs = 2000;
    static constexpr int errorDurationMs = 3000;
    static QColor errorColor();

    // No default constructor: QML would make an instance of its own instead
    // of taking the shared one from create().
    explicit ShellServices(QObject *parent);

    static ShellServices &instance();
    // QML's singleton: the instance above.
    static ShellServices *create(QQmlEngine *, QJSEngine *)
    {
        return appOwnedSingleton(instance());
    }

    // A message bar for the duration, on the colour (the theme's when invalid).
    Q_INVOKABLE void showInfo(const QString &message, int durationMs = infoDurationMs,
                              const QColor &background = QColor());
    // A message bar for 3 seconds on red.
    Q_INVOKABLE void showError(const QString &message);

    // A dialog with the title and the content (none when empty); "Ok" runs the
    // action, which closes the dialog with closeDialog when it is done. The
    // dialog opens on the next turn of the event loop.
    void showSimpleDialog(const QString &title, const QString &content, std::function<void()> onOk);
    Q_INVOKABLE void showSimpleDialog(const QString &title, const QString &content,
                                      const QJSValue &onOk);
    // Called by the dialog's buttons. An action that fails closes the dialog
    // and shows its failure with showError.
    Q_INVOKABLE void acceptDialog(int dialogId);
    Q_INVOKABLE void dismissDialog(int dialogId);
    Q_INVOKABLE void closeDialog();

signals:
    // A transparent background means the theme's default colour.
    void infoRequested(const QString &message, int durationMs, const QColor &background);
    void dialogRequested(int dialogId, const QString &title, const QString &content);
    void dialogCloseRequested();

private:
    QHash<int, std::function<void()>> m_dialogActions;
    int m_nextDialogId = 1;
};
