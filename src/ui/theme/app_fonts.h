#pragma once

#include <QString>

// The fonts embedded in the application's resources under ":/fonts": Nunito,
// the font of all texts, and Material Icons.
class AppFonts {
public:
    // Registers the embedded fonts (once) and makes Nunito the application's
    // default font.
    static void load();
    static QString textFamily();
    // The family of the icon font; empty before load().
    static QString iconFamily();
};
