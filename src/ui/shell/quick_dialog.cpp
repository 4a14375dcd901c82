/*
 * Makes a dialog from QML source, fills in its properties, opens it and passes the user's
 * acceptance to the caller's callback. Accepting and rejecting both schedule the dialog's
 * deletion, after which the QPointer reads null and the next open() has nothing to replace.
 */
#include "quick_dialog.h"

#include "log/app_log.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

namespace {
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

QuickDialog::QuickDialog(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
}

bool QuickDialog::open(const QByteArray &source, const QVariantMap &properties, Accepted accepted)
{
    if (m_dialog) {
        m_dialog->deleteLater();
    }
    QQmlComponent component(m_engine);
    component.setData(source, QUrl());
    m_dialog = component.create();
    if (!m_dialog) {
        LOG_ERROR() << "The dialog cannot be made:" << component.errorString();
        return false;
    }
    m_dialog->setParent(this);
    for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
        // A name the dialog does not declare raises no error: Qt stores it as a dynamic property,
        // so a misspelled key goes unnoticed.
        m_dialog->setProperty(property.key().toUtf8().constData(), property.value());
    }
    m_dialog->setProperty("parentWindow", QVariant::fromValue(applicationWindow()));
    // The dialog is known here as a plain QObject, so its signals are connected by name at run
    // time.
    connect(m_dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(m_dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    m_accepted = std::move(accepted);
    QMetaObject::invokeMethod(m_dialog, "open");
    return true;
}

void QuickDialog::onAccepted()
{
    // Deletion is deferred, so the callback below can still read the answer from the dialog.
    m_dialog->deleteLater();
    if (m_accepted) {
        m_accepted(*m_dialog);
    }
}

void QuickDialog::onRejected()
{
    m_dialog->deleteLater();
}
