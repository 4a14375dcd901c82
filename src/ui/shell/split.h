#pragma once

#include <QString>
#include <QStringList>

namespace shell {
// The comma-separated items of a text: empty for a blank text; otherwise the
// trimmed text split at commas, keeping the items that are not blank (the
// items themselves are kept as they are, blanks included).
QStringList split(const QString &text);
} // namespace shell
