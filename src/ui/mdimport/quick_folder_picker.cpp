#include "quick_folder_picker.h"

#include "log/app_log.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

namespace {
const QByteArray dialogSource = QByteArrayLiteral("import QtQuick.Dialogs\nFolderDialog {}\n");

// The window the dialog belongs to: the focused one, else the first shown.
QWindow *applicationWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow()) {
        return focused;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}
} // namespace

QuickFolderPicker::QuickFolderPicker(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

bool QuickFolderPicker::pickFolder(const QString &title, Chosen chosen)
{
    if (m_dialog) {
        m_dialog->deleteLater();
    }
    QQmlComponent component(m_engine);
    component.setData(dialogSource, QUrl());
    m_dialog = component.create();
    if (!m_dialog) {
        LOG_ERROR() << "The folder dialog cannot be made:" << component.errorString();
        return false;
    }
    m_dialog->setParent(this);
    m_dialog->setProperty("title", title);
    m_dialog->setProperty("currentFolder", QUrl::fromLocalFile(QDir::homePath()));
    m_dialog->setProperty("parentWindow", QVariant::fromValue(applicationWindow()));
    connect(m_dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(m_dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    m_chosen = std::move(chosen);
    QMetaObject::invokeMethod(m_dialog, "open");
    return true;
}

void QuickFolderPicker::onAccepted()
{
    const QString folder = m_dialog->property("selectedFolder").toUrl().toLocalFile();
    m_dialog->deleteLater();
    if (!folder.isEmpty() && m_chosen) {
        m_chosen(folder);
    }
}

void QuickFolderPicker::onRejected()
{
    m_dialog->deleteLater();
}
