#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <memory>

class FilePicker;
class QuickFilePicker;

// The part the settings rows that write or read one file share: the file
// comes from the picker, the work runs off the interface thread while the
// row shows that it is busy, and its conclusion (the message, the share
// sheet, telling the lists) runs back on the interface thread.
class FileJobController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // Waits for work that is still running.
    ~FileJobController() override;

    bool busy() const { return m_busy; }

signals:
    void busyChanged();
    // The message the user was shown at the end.
    void finished(const QString &message, bool failed);

protected:
    // What runs on the interface thread once the work is done.
    using Conclusion = std::function<void()>;

    explicit FileJobController(QObject *parent);

    // The installed picker, else the desktops' file dialogs.
    FilePicker &picker();
    // Tells the user when the picker could not show its dialog.
    void pickerShown(bool shown);
    // Runs the work in the background; ignored while other work runs. The
    // work and its conclusion may use the controller: it waits for them.
    void start(std::function<Conclusion()> work);
    // The message bar (red when failed), then finished.
    void report(const QString &message, bool failed);
    // The conclusion of work that failed with the error: a database error in
    // its own words, any other as the text of the key.
    Conclusion failedWith(std::exception_ptr error, const char *otherKey);
    // Writes the file of the name where the user chooses (desktops), or into
    // the temporary folder and hands it to the share sheet (phones); write
    // runs in the background and throws when it fails.
    void saveOrShare(const QString &name, const char *dialogTitle,
                     std::function<void(const QString &path)> write);

private:
    void onFinished();
    void writeInBackground(const QString &path, bool shared,
                           const std::function<void(const QString &path)> &write);
    void share(const QString &path);

    QFutureWatcher<Conclusion> m_watcher;
    std::unique_ptr<QuickFilePicker> m_desktopPicker;
    bool m_busy = false;
};
