/*
 * Registers the embedded font files once and sets the application's default font. The icon family
 * is remembered on the way for iconFamily(), while the text family is a fixed name.
 */
#include "ui/theme/app_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
const QString fontDirectory = QStringLiteral(":/fonts");
const QString iconFontFile = QStringLiteral("MaterialIcons-Regular.ttf");

QString &loadedIconFamily()
{
    static QString family;
    return family;
}

// The first family of the font file, or an empty text when it cannot be read.
QString addFont(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    // A file that failed to register has no families, so this one check covers both cases.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning("Cannot load the font %s", qUtf8Printable(path));
        return QString();
    }
    return families.constFirst();
}
} // namespace

void AppFonts::load()
{
    static bool loaded = false;
    if (loaded) {
        return;
    }
    // Set before the work, so a font that failed to load is not tried again by a later call.
    loaded = true;
    const QDir fonts(fontDirectory);
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const QString family = addFont(fonts.filePath(file));
        if (file == iconFontFile) {
            loadedIconFamily() = family;
        }
    }
    // Starts from the current default font, so only the family changes and its size stays.
    QFont font = QGuiApplication::font();
    font.setFamilies({textFamily()});
    QGuiApplication::setFont(font);
}

QString AppFonts::textFamily()
{
    return QStringLiteral("Nunito");
}

QString AppFonts::iconFamily()
{
    return loadedIconFamily();
}
