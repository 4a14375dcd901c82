#pragma once

#include <QString>

// A database of generated cards for benchmarks: every card has a few tags,
// most have a parent, many refer to other cards. Built once per size and kept
// in the temporary directory.
namespace Corpus {
QString databaseWithCards(int cardCount);
}
