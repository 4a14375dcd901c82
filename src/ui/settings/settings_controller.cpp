/*
 * Stands between the settings panel and the stored preferences, keeping no copy of its own:
 * getters read DisplayPreferences and its change signals are passed on to QML. Each change is
 * checked against the offered choices, stored, and then followed by what it needs, a closed panel
 * for the theme or a queued restart for the line counts. Actions that need the application
 * information wait for it in withAppInfo.
 */
#include "settings_controller.h"

#include "app/app_version.h"
#include "appinfo/app_info_service.h"
#include "contact_actions.h"
#include "settings/display_preferences.h"
#include "settings/settings.h"
#include "ui/i18n/i18n.h"
#include "ui/i18n/locale_choice.h"
#include "ui/shell/restart_wrapper.h"

#include <algorithm>
#include <span>

namespace {
QVariantList numbers(std::span<const int> choices)
{
    return QVariantList(choices.begin(), choices.end());
}

bool offers(std::span<const int> choices, int value)
{
    return std::ranges::find(choices, value) != choices.end();
}

// Rebuilds the screens after the caller's event: the panel that asked is part
// of them.
void restartSoon()
{
    // The queued call runs only after control is back in the event loop, so the change method can
    // still return its result to the panel before the screens are replaced.
    QMetaObject::invokeMethod(&RestartWrapper::instance(), &RestartWrapper::restartApp,
                              Qt::QueuedConnection);
}
} // namespace

SettingsController::SettingsController(QObject *parent) : QObject(parent)
{
    const DisplayPreferences *preferences = &DisplayPreferences::instance();
    connect(preferences, &DisplayPreferences::themeModeChanged, this,
            &SettingsController::themeModeChanged);
    // showsContacts is derived from the language and notifies through this signal too, so the
    // contact rows follow a language change.
    connect(preferences, &DisplayPreferences::languageChanged, this,
            &SettingsController::languageChanged);
    connect(preferences, &DisplayPreferences::contentLinesChanged, this,
            &SettingsController::contentLinesChanged);
    connect(preferences, &DisplayPreferences::titleLinesChanged, this,
            &SettingsController::titleLinesChanged);
    // The empty action only starts the loading early, so that a later click on the guide or the QQ
    // group is less likely to wait.
    AppInfoService::instance().init(this, [](const AppInfo &) {});
}

int SettingsController::themeMode() const
{
    return int(DisplayPreferences::instance().themeMode());
}

QString SettingsController::language() const
{
    return DisplayPreferences::instance().language();
}

bool SettingsController::showsContacts() const
{
    return isLocalOfZh(language());
}

int SettingsController::contentLines() const
{
    return DisplayPreferences::instance().contentLines();
}

int SettingsController::titleLines() const
{
    return DisplayPreferences::instance().titleLines();
}

QString SettingsController::version() const
{
    return appVersion();
}

QStringList SettingsController::languageChoices() const
{
    QStringList choices;
    for (const QStringView choice : settings::languageChoices) {
        choices.append(choice.toString());
    }
    return choices;
}

QStringList SettingsController::themeChoices() const
{
    // These are untranslated keys, marked for the translation tools. Their position must match the
    // ThemeMode value, as the property promises, so a new mode has to be added at the same place
    // in both.
    return {QStringLiteral(QT_TRANSLATE_NOOP("Messages", "System")),
            QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Light")),
            QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Dark"))};
}

QVariantList SettingsController::contentLineChoices() const
{
    return numbers(settings::displayCardLineChoices);
}

QVariantList SettingsController::titleLineChoices() const
{
    return numbers(settings::cardTitleLineChoices);
}

bool SettingsController::changeLanguage(const QString &language)
{
    // The match is exact, including case: "english" is refused where "English" is offered.
    if (!languageChoices().contains(language)) {
        qWarning("No language %s; the language stays", qUtf8Printable(language));
        return false;
    }
    // Unlike the other preferences, the language is set through I18n, which switches the
    // interface.
    I18n::instance().setLanguage(language);
    return true;
}

bool SettingsController::changeTheme(int mode)
{
    // The range test holds only while system is the lowest mode, dark the highest and no value
    // between them is unused.
    if (mode < int(ThemeMode::system) || mode > int(ThemeMode::dark)) {
        qWarning("No theme mode %d; the mode stays", mode);
        return false;
    }
    DisplayPreferences::instance().setThemeMode(ThemeMode(mode));
    emit closeRequested();
    return true;
}

bool SettingsController::changeDisplayLines(int lines)
{
    // The counts are a list of choices, not a range, so a number lying between two offered ones is
    // refused.
    if (!offers(settings::displayCardLineChoices, lines)) {
        qWarning("No choice of %d content lines; the count stays", lines);
        return false;
    }
    DisplayPreferences::instance().setContentLines(lines);
    // Stored first, restarted second: the rebuilt screens read the count back from the
    // preferences.
    restartSoon();
    return true;
}

bool SettingsController::changeCardFullTitle(int lines)
{
    if (!offers(settings::cardTitleLineChoices, lines)) {
        qWarning("No choice of %d title lines; the count stays", lines);
        return false;
    }
    DisplayPreferences::instance().setTitleLines(lines);
    restartSoon();
    return true;
}

void SettingsController::openUserGuide()
{
    // The language is read at the click and captured, so the guide matches what the user saw even
    // if the language changes before the information is loaded.
    withAppInfo([chinese = isLocalOfZh(language())](const AppInfo &info) {
        ContactActions::openUserGuide(info, chinese);
    });
}

void SettingsController::joinQQGroup()
{
    withAppInfo(&ContactActions::launchQQorCopy);
}

void SettingsController::followWechatAccount()
{
    ContactActions::followWechatAccount();
}

void SettingsController::openWeibo()
{
    ContactActions::openWeibo();
}

void SettingsController::withAppInfo(std::function<void(const AppInfo &info)> action)
{
    // Passes this controller along with the action, so init knows on whose behalf it runs.
    AppInfoService::instance().init(this, std::move(action));
}
