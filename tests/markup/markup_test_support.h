#pragma once

#include <QList>
#include <QString>

// Reproducible random card contents made of the markup's building blocks:
// markers, brackets, dollars, stars, line breaks, white space of several
// kinds, CJK text, a surrogate pair and a lone surrogate.
QList<QString> markupCorpus(int count, int maxPieces, quint32 seed);

// The text with line breaks, tabs and other invisible characters written as
// escapes ("\n", "\u{3000}"), for readable expectations and failure messages.
QString escaped(const QString &text);
