#pragma once

#include "settings/theme_mode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The theme mode chosen by the user and its stored text form, the font
// families, and whether the renderer draws layer effects. QML sees it as the
// singleton Vintrel.Services.ThemeService; the colours and text styles live in
// the QML singletons Theme and S, which bind to themeMode.
class ThemeService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mode themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(bool layerEffects READ layerEffects CONSTANT)
public:
    // The theme modes for QML, in the order of ThemeMode.
    enum Mode {
        System = int(ThemeMode::system),
        Light = int(ThemeMode::light),
        Dark = int(ThemeMode::dark),
    };
    Q_ENUM(Mode)

    explicit ThemeService(QObject *parent = nullptr);

    // "system", "light" or "dark".
    static QString themeModeToStr(ThemeMode mode);
    // The mode named exactly by the text; system for any other text.
    static ThemeMode strToThemeMode(const QString &text);
    // The stored mode: dark when nothing is stored, system for a stored text
    // that names no mode.
    static ThemeMode userThemeMode();

    Mode themeMode() const;
    // Stores the mode; the screens follow it at once.
    void setThemeMode(Mode mode);

    QString fontFamily() const;
    QString iconFontFamily() const;
    // False under Qt Quick's software renderer, which draws no shader effects:
    // a surface with the style's shadow effect shows nothing there, so the
    // screens draw plain shadows of their own instead.
    bool layerEffects() const;

signals:
    void themeModeChanged();
};
