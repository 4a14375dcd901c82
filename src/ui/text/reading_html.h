#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A card's content as rich text for reading, with the way back to the raw
// markup: every document position (a rich-text cursor position, where each
// character, image and paragraph break counts one) has a raw offset, so a
// selection in the document copies as the markup it shows.
class ReadingHtml {
public:
    ReadingHtml();
    ReadingHtml(QString content, QString html, QList<qsizetype> rawOffsets,
                QStringList pendingFormulas, qreal widestFormula);

    // The href of a reference to a card title, and the title back from one
    // ("ref:" and the percent-encoded title); a link that is not a reference
    // gives an empty title.
    static QString referenceLink(const QString &title);
    static QString referenceTitle(const QString &link);

    const QString &content() const { return m_content; }
    const QString &html() const { return m_html; }
    // The number of document characters; positions run from 0 to this.
    qsizetype documentLength() const { return m_rawOffsets.size() - 1; }
    // The raw offset a document position stands for; positions out of range
    // are clamped. Hidden markers and dollar signs next to a position belong
    // to the text they enclose: a position before a span's first character
    // lies before its opening marker, one after its last character lies after
    // its closing marker.
    qsizetype rawOffset(qsizetype position) const;
    // The raw markup of the document range between two positions (in either
    // order): what copying that selection gives.
    QString rawText(qsizetype from, qsizetype to) const;
    // Ids of the formulas shown as source until they are typeset.
    const QStringList &pendingFormulas() const { return m_pendingFormulas; }
    // The natural width of the widest formula image (0 without any).
    qreal widestFormula() const { return m_widestFormula; }
    // The raw offset of every document position, from 0 to documentLength().
    const QList<qsizetype> &rawOffsets() const { return m_rawOffsets; }

private:
    QString m_content;
    QString m_html;
    QList<qsizetype> m_rawOffsets;
    QStringList m_pendingFormulas;
    qreal m_widestFormula = 0;
};
