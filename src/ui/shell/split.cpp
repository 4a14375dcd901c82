/*
 * Turns comma-separated text into a list of items.
 */
#include "split.h"

namespace shell {
QStringList split(const QString &text)
{
    QStringList items;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return items;
    }
    for (const QString &item : trimmed.split(QLatin1Char(','))) {
        // Trims only for the test: " a, b,, " gives "a" and " b".
        if (!item.trimmed().isEmpty()) {
            items.append(item);
        }
    }
    return items;
}
} // namespace shell
