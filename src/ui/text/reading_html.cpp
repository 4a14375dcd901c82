/*
 * Maps positions in the rendered document back to raw markup through a list with one offset per
 * position, and converts card titles to link targets and back.
 */
#include "reading_html.h"

#include <QUrl>
#include <algorithm>

namespace {

const QString referenceScheme = QStringLiteral("ref:");

} // namespace

// One offset even when empty, so that documentLength() is 0 and rawOffset() has an entry to
// return.
ReadingHtml::ReadingHtml() : m_rawOffsets{0} {}

ReadingHtml::ReadingHtml(QString content, QString html, QList<qsizetype> rawOffsets,
                         QStringList pendingFormulas, qreal widestFormula)
    : m_content(std::move(content)), m_html(std::move(html)), m_rawOffsets(std::move(rawOffsets)),
      m_pendingFormulas(std::move(pendingFormulas)), m_widestFormula(widestFormula)
{
}

qsizetype ReadingHtml::rawOffset(qsizetype position) const
{
    return m_rawOffsets.at(std::clamp<qsizetype>(position, 0, documentLength()));
}

QString ReadingHtml::rawText(qsizetype from, qsizetype to) const
{
    const qsizetype start = rawOffset(std::min(from, to));
    // With the offsets 0, 3, 4 over "# Hi", positions 2 and 1 give the raw range 3 to 4, "i".
    return m_content.mid(start, rawOffset(std::max(from, to)) - start);
}

QString ReadingHtml::referenceLink(const QString &title)
{
    return referenceScheme + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

QString ReadingHtml::referenceTitle(const QString &link)
{
    if (!link.startsWith(referenceScheme)) {
        return {};
    }
    return QUrl::fromPercentEncoding(QStringView(link).mid(referenceScheme.size()).toLatin1());
}
