#pragma once

#include "settings/theme_mode.h"

#include <QObject>
#include <QString>

// The display preferences of the settings panel as values that announce
// their changes: theme mode, language, lines of content and of title per card,
// and the detailed card form of the lists. One object per process, so every
// view of a preference hears every change. A setter always stores its value;
// the change signal comes only when the value is a different one.
class DisplayPreferences : public QObject {
    Q_OBJECT
public:
    static DisplayPreferences &instance();

    ThemeMode themeMode() const;
    void setThemeMode(ThemeMode mode);
    // "System", "中文" or "English".
    QString language() const;
    void setLanguage(const QString &language);
    int contentLines() const;
    void setContentLines(int lines);
    int titleLines() const;
    void setTitleLines(int lines);
    bool detailCardMode() const;
    void setDetailCardMode(bool detailed);

signals:
    void themeModeChanged();
    void languageChanged();
    void contentLinesChanged();
    void titleLinesChanged();
    void detailCardModeChanged();

private:
    using QObject::QObject;

    // Stores the value with save and announces it when read differs after.
    template<typename Read, typename Save, typename Value>
    void store(Read read, Save save, const Value &value, void (DisplayPreferences::*changed)());
};
