/*
 * Cuts a text after a number of lines, looking for line feeds only within the character limit so
 * that the cost stays bounded for huge content.
 */
#include "visible_lines.h"

#include <algorithm>

namespace VisibleLines {

QString head(const QString &content, int lines)
{
    const qsizetype limit =
        std::min({content.size(), qsizetype(lines) * charactersPerLine, maximumCharacters});
    const QStringView searched = QStringView(content).first(limit);
    qsizetype end = -1;
    for (int line = 0; line < lines; ++line) {
        end = searched.indexOf(u'\n', end + 1);
        // Fewer line feeds than lines within the limit: everything up to the limit is kept.
        if (end < 0) {
            end = limit;
            break;
        }
    }
    return end >= content.size() ? content : content.left(end);
}

} // namespace VisibleLines
