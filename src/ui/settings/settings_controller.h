#pragma once

#include "appinfo/app_info.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state and the actions of the settings panel: the display preferences
// (language, theme mode, lines of content and of title per card), the version,
// the user guide and the maker's contacts. Every preference is the stored one;
// a change stores it at once. Made with the panel, which it asks to close when
// the theme changes; making it starts loading the application information.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A ThemeService mode: ThemeService.System, .Light or .Dark.
    Q_PROPERTY(int themeMode READ themeMode NOTIFY themeModeChanged)
    // "System", "中文" or "English".
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // Whether the language shows Chinese, and with it the contact rows.
    Q_PROPERTY(bool showsContacts READ showsContacts NOTIFY languageChanged)
    Q_PROPERTY(int contentLines READ contentLines NOTIFY contentLinesChanged)
    Q_PROPERTY(int titleLines READ titleLines NOTIFY titleLinesChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QStringList languageChoices READ languageChoices CONSTANT)
    // Translation keys of the theme modes, in the order of their values.
    Q_PROPERTY(QStringList themeChoices READ themeChoices CONSTANT)
    Q_PROPERTY(QVariantList contentLineChoices READ contentLineChoices CONSTANT)
    Q_PROPERTY(QVariantList titleLineChoices READ titleLineChoices CONSTANT)
public:
    explicit SettingsController(QObject *parent = nullptr);

    int themeMode() const;
    QString language() const;
    bool showsContacts() const;
    int contentLines() const;
    int titleLines() const;
    QString version() const;
    QStringList languageChoices() const;
    QStringList themeChoices() const;
    QVariantList contentLineChoices() const;
    QVariantList titleLineChoices() const;

    // Each refuses a value its drop-down does not offer (false, nothing
    // changes). The language switches the interface at once.
    Q_INVOKABLE bool changeLanguage(const QString &language);
    // Stores and applies the mode, then asks the panel to close, also when the
    // mode is the current one.
    Q_INVOKABLE bool changeTheme(int mode);
    // Stores the count, then rebuilds every screen from the root once the
    // current event is done.
    Q_INVOKABLE bool changeDisplayLines(int lines);
    Q_INVOKABLE bool changeCardFullTitle(int lines);

    // The user guide of the language and the contacts, with the application
    // information once it is loaded.
    Q_INVOKABLE void openUserGuide();
    Q_INVOKABLE void joinQQGroup();
    Q_INVOKABLE void followWechatAccount();
    Q_INVOKABLE void openWeibo();

signals:
    void themeModeChanged();
    void languageChanged();
    void contentLinesChanged();
    void titleLinesChanged();
    // The panel should close.
    void closeRequested();

private:
    // Runs the action with the application information, now or once loaded.
    void withAppInfo(std::function<void(const AppInfo &info)> action);
};
