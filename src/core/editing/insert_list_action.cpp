#include "editing/insert_list_action.h"

namespace {

const QString listMarker = QStringLiteral("* ");

} // namespace

BaseEditAction::Result InsertListAction::build() const
{
    const bool onNewLine = !lastLineOfBeforeIsBlank();
    QString text = before();
    if (onNewLine) {
        text += u'\n';
    }
    text += listMarker + selected();
    if (!selection().isCollapsed()) {
        text += u'\n';
    }
    text += after();
    return {text, base() + listMarker.size() + (onNewLine ? 1 : 0)};
}

// The last line is everything after the last line feed (all of the text
// before the selection when it has none); blank means empty or whitespace.
bool InsertListAction::lastLineOfBeforeIsBlank() const
{
    const QString &text = before();
    return text.sliced(text.lastIndexOf(u'\n') + 1).trimmed().isEmpty();
}
