/*
 * Builds the text by appending random picks from a fixed set of lines until the wanted size is
 * reached.
 */
#include "markup_notes.h"

#include <QRandomGenerator>
#include <QStringList>

QString markupNotes(qsizetype size, const QString &extraLine)
{
    const QStringList lines = {
        QStringLiteral("Energy $$E=mc^2$$ and momentum $$p=mv$$ are **conserved**; see "
                       "[[Mechanics]]."),
        QStringLiteral("* the series $$\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$$ and *its* proof"),
        QStringLiteral("$$\\int_0^\\infty e^{-x^2}\\,dx = \\frac{\\sqrt{\\pi}}{2}$$"),
        QStringLiteral("中文里的公式$$\\alpha+\\beta=\\gamma$$，以及[[卡片]]中的***重点***。"),
        QStringLiteral("Prose without markup, only words and spaces, as most of a card is."),
        extraLine,
    };
    // The seed does not depend on the size, so a shorter text is the beginning of a longer one
    // with the same extra line.
    QRandomGenerator random(2024);
    QString content;
    while (content.size() < size) {
        content += lines.at(random.bounded(int(lines.size())));
        content += u'\n';
    }
    return content;
}
