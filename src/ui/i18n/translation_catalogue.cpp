/*
 * Finds the catalogue file for a locale by listing the built-in resource folder, so a catalogue
 * added there under the same naming pattern is found without a change here.
 */
#include "ui/i18n/translation_catalogue.h"

#include <QDir>
#include <QStringList>

namespace {
const QString folder = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("vintrel_");
const QString suffix = QStringLiteral(".qm");

// The locale name of each catalogue file, as in "zh_CN".
QStringList catalogueLocaleNames()
{
    QStringList names = QDir(folder).entryList({prefix + u'*' + suffix}, QDir::Files, QDir::Name);
    for (QString &name : names) {
        // Cuts off prefix and suffix: "vintrel_zh_CN.qm" has 16 characters, and the 5 from
        // position 8 on are "zh_CN".
        name = name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    return names;
}

QString catalogueFile(const QString &localeName)
{
    return folder + u'/' + prefix + localeName + suffix;
}
} // namespace

QString catalogueFor(const QLocale &locale)
{
    const QStringList names = catalogueLocaleNames();
    if (names.contains(locale.name())) {
        return catalogueFile(locale.name());
    }
    // The names are sorted, so among several catalogues of one language the first by name is used.
    for (const QString &name : names) {
        if (QLocale(name).language() == locale.language()) {
            return catalogueFile(name);
        }
    }
    return QString();
}
