#pragma once

#include <QLocale>
#include <QString>

// The compiled translation catalogues built into the application, one per
// language besides English (":/i18n/vintrel_zh_CN.qm").

// The catalogue that shows the interface in the locale's language: the one
// made for the locale itself, else one made for another country or script of
// the same language (the zh_CN catalogue serves every Chinese locale). An
// empty text when there is none, as for English, whose texts are the keys.
QString catalogueFor(const QLocale &locale);
