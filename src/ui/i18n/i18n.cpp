/*
 * Keeps the interface in the chosen or the device's language. The stored setting and the device's
 * locale events both lead to apply, which sets the default QLocale, swaps the one translator and
 * has the attached engines read their texts again. languageChanged is emitted only after that, so
 * listeners already see the new state.
 */
#include "ui/i18n/i18n.h"

#include "settings/display_preferences.h"
#include "settings/settings.h"
#include "ui/i18n/locale_choice.h"
#include "ui/i18n/messages.h"
#include "ui/i18n/translation_catalogue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QQmlEngine>
#include <algorithm>

I18n::I18n(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(&DisplayPreferences::instance(), &DisplayPreferences::languageChanged, this,
            &I18n::applyStoredLanguage);
}

I18n &I18n::instance()
{
    // The application owns the object and deletes it as its child. The QPointer then turns null,
    // so a later call makes a new object instead of returning a dangling one.
    static QPointer<I18n> shared;
    if (!shared) {
        shared = new I18n(QCoreApplication::instance());
    }
    return *shared;
}

I18n &I18n::attachEngine(QQmlEngine &engine)
{
    I18n &i18n = instance();
    // Attaching comes first, so that the engine is among those retranslated when the stored
    // language is applied.
    i18n.attach(&engine);
    i18n.applyStoredLanguage();
    return i18n;
}

I18n *I18n::create(QQmlEngine *engine, QJSEngine *)
{
    I18n &i18n = instance();
    i18n.attach(engine);
    // Without this the engine would take ownership of the singleton and delete an object that
    // other engines and C++ still use.
    QQmlEngine::setObjectOwnership(&i18n, QQmlEngine::CppOwnership);
    return &i18n;
}

QString I18n::language() const
{
    return m_language;
}

bool I18n::isZh() const
{
    return m_zh;
}

QStringList I18n::languageChoices() const
{
    QStringList choices;
    for (const QStringView choice : settings::languageChoices) {
        choices.append(choice.toString());
    }
    return choices;
}

QString I18n::fill(const QString &text, const QVariantMap &parameters) const
{
    return Messages::fill(text, parameters);
}

void I18n::setLanguage(const QString &language)
{
    if (std::ranges::find(settings::languageChoices, QStringView(language)) ==
        settings::languageChoices.end()) {
        qWarning("Unknown language %s, expected one of System, 中文, English",
                 qUtf8Printable(language));
        return;
    }
    DisplayPreferences::instance().setLanguage(language);
    // The device's language may show instead of the stored one (see eventFilter).
    applyStoredLanguage();
}

bool I18n::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object also sees events meant for other objects, so the watched
    // object is checked. The event is passed on in either case.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange &&
        apply(QLocale::system())) {
        emit languageChanged();
    }
    return QObject::eventFilter(watched, event);
}

void I18n::attach(QQmlEngine *engine)
{
    // Engines are not owned here; entries of destroyed ones have become null and are dropped
    // before the new one is added.
    m_engines.removeAll(nullptr);
    if (!m_engines.contains(engine)) {
        m_engines.append(engine);
    }
}

void I18n::applyStoredLanguage()
{
    const QString language = DisplayPreferences::instance().language();
    const bool chosenChanged = language != m_language;
    m_language = language;
    const bool shownChanged = apply(localeFromLanguage(language));
    // Either difference is enough, because language and isZh share this signal: the first follows
    // the setting, the second the locale shown.
    if (chosenChanged || shownChanged) {
        emit languageChanged();
    }
}

bool I18n::apply(const QLocale &locale)
{
    // QLocale() is the default locale, which is the one set by the previous call. Without
    // m_applied, a first locale equal to the initial default would never get its catalogue.
    if (m_applied && locale == QLocale()) {
        return false;
    }
    m_applied = true;
    QLocale::setDefault(locale);
    m_zh = isChineseLocale(locale);
    installCatalogue(locale);
    // This must follow the installation, since the engines evaluate their translated bindings
    // again with whatever translator is installed now.
    retranslateEngines();
    return true;
}

void I18n::installCatalogue(const QLocale &locale)
{
    // The same translator object is loaded again for each language, so it is taken out first. Both
    // early returns then leave it uninstalled, and the English keys show rather than the previous
    // language.
    QCoreApplication::removeTranslator(&m_translator);
    const QString catalogue = catalogueFor(locale);
    if (catalogue.isEmpty()) {
        return;
    }
    if (!m_translator.load(catalogue)) {
        qWarning("Cannot load the translation catalogue %s", qUtf8Printable(catalogue));
        return;
    }
    QCoreApplication::installTranslator(&m_translator);
}

void I18n::retranslateEngines()
{
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
        if (engine) {
            engine->retranslate();
        }
    }
}
