/*
 * Makes random card contents for the markup tests and turns such text into a readable form.
 * Contents are strung together from a fixed list of pieces by a seeded generator, so the same
 * arguments give the same list on each run, and a failure can be repeated.
 */
#include "markup_test_support.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

// Whole and half markers are both in the list, so joining them gives valid as well as broken
// markup: "[" twice makes "[[", and "**" before "*" makes "***". The lone surrogate is built from
// a QChar because it is no valid character for a literal.
const QStringList &pieces()
{
    static const QStringList list = {
        QStringLiteral("*"),      QStringLiteral("**"),     QStringLiteral("***"),
        QStringLiteral("* "),     QStringLiteral(" "),      QStringLiteral("  "),
        QStringLiteral("[["),     QStringLiteral("]]"),     QStringLiteral("["),
        QStringLiteral("]"),      QStringLiteral("$$"),     QStringLiteral("$"),
        QStringLiteral("\n"),     QStringLiteral("\n\n"),   QStringLiteral("\r"),
        QStringLiteral("\t"),     QStringLiteral("a"),      QStringLiteral("bc"),
        QStringLiteral("x^2"),    QStringLiteral("\\"),     QStringLiteral("卡片"),
        QStringLiteral("\u3000"), QStringLiteral("\u00a0"), QStringLiteral("\u2028"),
        QStringLiteral("\u0085"), QStringLiteral("\ufeff"), QStringLiteral("\U0001F600"),
        QString(QChar(0xD800)),
    };
    return list;
}

} // namespace

QList<QString> markupCorpus(int count, int maxPieces, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<QString> corpus;
    corpus.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString content;
        // bounded() excludes its upper limit, hence the + 1. A length of 0 is possible and gives
        // an empty content. The limit counts pieces, not characters.
        const int length = random.bounded(maxPieces + 1);
        for (int piece = 0; piece < length; ++piece) {
            content += pieces().at(random.bounded(int(pieces().size())));
        }
        corpus << content;
    }
    return corpus;
}

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (!c.isPrint() || (c.isSpace() && c != u' ')) {
            out += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    return out;
}
