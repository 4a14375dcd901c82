#pragma once

#include <QString>

// A database of generated cards for benchmarks: every card has a few tags,
// most have a parent, many refer to other cards. Built once per size and kept
// in the temporary directory.
namespace Corpus {
QString databaseWithCards(int cardCount);
// The same kind of database, where two cards in three begin with an inline
// formula and a display formula, nearly all of them different.
QString databaseWithFormulaCards(int cardCount);
// The plain database of that many cards in which the newest card, the first
// of the home list, has a content of about hugeSize characters.
QString databaseWithHugeCard(int cardCount, qsizetype hugeSize);
} // namespace Corpus
