#pragma once

#include "platform/folder_picker.h"

#include <QObject>
#include <QPointer>

class QQmlEngine;

// The desktops' folder picker: the folder dialog of Qt Quick Dialogs (the
// system's own where the platform has one), over the application's window.
class QuickFolderPicker : public QObject, public FolderPicker {
    Q_OBJECT
public:
    explicit QuickFolderPicker(QQmlEngine *engine, QObject *parent = nullptr);

    bool pickFolder(const QString &title, Chosen chosen) override;

private slots:
    void onAccepted();
    void onRejected();

private:
    QQmlEngine *m_engine;
    QPointer<QObject> m_dialog;
    Chosen m_chosen;
};
