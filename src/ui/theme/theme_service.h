#pragma once

#include "settings/theme_mode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The theme mode chosen by the user and its stored text form, and the font
// families. QML sees it as the singleton Vintrel.Services.ThemeService; the
// colours and text styles live in the QML singletons Theme and S.
class ThemeService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
public:
    using QObject::QObject;

    // "system", "light" or "dark".
    static QString themeModeToStr(ThemeMode mode);
    // The mode named exactly by the text; system for any other text.
    static ThemeMode strToThemeMode(const QString &text);
    // The stored mode: dark when nothing is stored, system for a stored text
    // that names no mode.
    static ThemeMode userThemeMode();

    // The name of the stored mode.
    Q_INVOKABLE QString storedModeName() const;
    // Stores the mode named by the text (system for a text that names no
    // mode) and returns the name of the mode stored.
    Q_INVOKABLE QString saveModeName(const QString &text);

    QString fontFamily() const;
    QString iconFontFamily() const;
};
