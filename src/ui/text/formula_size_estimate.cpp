#include "formula_size_estimate.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <utility>

namespace {

// TeX's proportions in em, as MathJax's fonts have them.
constexpr qreal exPerEm = 1 / 0.442; // MathJax's ex is its font's x-height
constexpr qreal scriptScale = 0.7;
constexpr qreal smallestScale = 0.5;
constexpr qreal ascenderHeight = 0.69;
constexpr qreal xHeight = 0.44;
constexpr qreal descenderDepth = 0.2;
constexpr qreal delimiterHeight = 0.75;
constexpr qreal delimiterDepth = 0.25;
constexpr qreal axis = 0.25;
constexpr qreal matrixRowPitch = 1.2;
constexpr qreal matrixColumnGap = 1.0;

// Operators whose limits stand above and below them in a displayed formula.
const QStringList bigOperators{QStringLiteral("sum"),    QStringLiteral("prod"),
                               QStringLiteral("bigcup"), QStringLiteral("bigcap"),
                               QStringLiteral("coprod"), QStringLiteral("bigoplus")};
// Commands that mark or restyle their argument without changing its width.
const QStringList accents{
    QStringLiteral("hat"),       QStringLiteral("bar"),       QStringLiteral("vec"),
    QStringLiteral("tilde"),     QStringLiteral("dot"),       QStringLiteral("ddot"),
    QStringLiteral("overline"),  QStringLiteral("widehat"),   QStringLiteral("mathbf"),
    QStringLiteral("mathit"),    QStringLiteral("mathcal"),   QStringLiteral("mathbb"),
    QStringLiteral("underline"), QStringLiteral("boldsymbol")};
// Functions set upright under their own names.
const QStringList functionNames{
    QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan"), QStringLiteral("log"),
    QStringLiteral("ln"),  QStringLiteral("exp"), QStringLiteral("lim"), QStringLiteral("max"),
    QStringLiteral("min"), QStringLiteral("det"), QStringLiteral("sup"), QStringLiteral("inf")};

void beside(FormulaBox &row, const FormulaBox &next)
{
    row.width += next.width;
    row.height = std::max(row.height, next.height);
    row.depth = std::max(row.depth, next.depth);
}

FormulaBox glyph(qreal width, qreal height = ascenderHeight, qreal depth = 0)
{
    return FormulaBox{width, height, depth};
}

FormulaBox character(QChar c)
{
    static const QString descenders = QStringLiteral("gjpqy");
    static const QString ascenders = QStringLiteral("bdfhklt");
    if (c.isLower()) {
        const qreal height = ascenders.contains(c) ? ascenderHeight : xHeight;
        return glyph(0.55, height, descenders.contains(c) ? descenderDepth : 0);
    }
    if (c.isLetterOrNumber()) {
        return glyph(c.isDigit() ? 0.5 : 0.72);
    }
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'*':
        return glyph(1.22, 0.58, 0.08); // with the spaces around a binary operator
    case u'=':
    case u'<':
    case u'>':
        return glyph(1.33, 0.54, 0.04); // and around a relation
    case u',':
    case u';':
    case u'.':
        return glyph(0.45, 0.12, 0.2);
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'|':
        return glyph(0.39, delimiterHeight, delimiterDepth);
    default:
        return glyph(0.6);
    }
}

// Reads a formula's source once, atom by atom, keeping the current size.
class Measurer {
public:
    Measurer(QStringView source, bool display) : m_source(source), m_display(display) {}

    FormulaBox formula() { return row(); }

private:
    // Atoms up to the end of the source or of the enclosing group.
    FormulaBox row()
    {
        FormulaBox box;
        while (skipSpaces() && !atRowEnd()) {
            beside(box, withScripts(atom()));
        }
        return box;
    }

    bool skipSpaces()
    {
        while (m_at < m_source.size() && m_source.at(m_at).isSpace()) {
            ++m_at;
        }
        return m_at < m_source.size();
    }

    bool atRowEnd() const
    {
        return peek(u'}') || peek(u'&') || startsWith(u"\\\\") || startsWith(u"\\end") ||
               startsWith(u"\\right");
    }

    FormulaBox atom()
    {
        const QChar c = m_source.at(m_at++);
        if (c == u'{') {
            FormulaBox inner = row();
            skip(u'}');
            return inner;
        }
        if (c == u'\\') {
            return command();
        }
        return scaled(character(c));
    }

    FormulaBox command()
    {
        const QString name = commandName();
        if (name == u"frac" || name == u"dfrac" || name == u"tfrac" || name == u"binom") {
            return fraction();
        }
        if (name == u"sqrt") {
            return root();
        }
        if (name == u"left") {
            return delimited();
        }
        if (name == u"begin") {
            return matrix();
        }
        if (name == u"text" || name == u"mathrm" || name == u"operatorname") {
            return text();
        }
        if (name == u"int" || name == u"oint" || name == u"iint") {
            return scaled(m_display ? glyph(0.94, 1.36, 0.86) : glyph(0.7, 0.8, 0.3));
        }
        if (bigOperators.contains(name)) {
            m_limits = m_display;
            return scaled(m_display ? glyph(1.44, 0.95, 0.47) : glyph(1.06, 0.75, 0.25));
        }
        if (accents.contains(name)) {
            FormulaBox accented = argument();
            accented.height += 0.25 * scale();
            return accented;
        }
        if (name == u"quad" || name == u"qquad") {
            return scaled(glyph(name == u"quad" ? 1.0 : 2.0, 0));
        }
        if (name.size() == 1 && !name.at(0).isLetter()) {
            return scaled(glyph(0.22, 0)); // a space, or an escaped character
        }
        if (functionNames.contains(name)) {
            return scaled(glyph(name.size() * 0.45 + 0.17));
        }
        return scaled(glyph(0.6));
    }

    QString commandName()
    {
        const qsizetype start = m_at;
        while (m_at < m_source.size() && m_source.at(m_at).isLetter()) {
            ++m_at;
        }
        if (m_at == start && m_at < m_source.size()) {
            ++m_at;
        }
        return m_source.mid(start, m_at - start).toString();
    }

    // One atom in the current style; nothing at the end of the source.
    FormulaBox argument() { return skipSpaces() && !atRowEnd() ? atom() : FormulaBox{}; }

    // What `read` reads in text style, `factor` times the current size.
    FormulaBox inTextStyle(FormulaBox (Measurer::*read)(), qreal factor)
    {
        const qreal outer = m_scale;
        const bool display = m_display;
        m_scale = std::max(smallestScale, m_scale * factor);
        m_display = false;
        const FormulaBox box = (this->*read)();
        m_scale = outer;
        m_display = display;
        return box;
    }

    FormulaBox smaller(FormulaBox (Measurer::*read)()) { return inTextStyle(read, scriptScale); }

    // A superscript rises, a subscript drops, at least as far as the base
    // reaches; after a big operator in a displayed formula they stand above
    // and below it.
    FormulaBox withScripts(FormulaBox base)
    {
        const bool limits = std::exchange(m_limits, false);
        const qreal gap = 0.3 * scale();
        qreal scriptsWidth = 0;
        while (skipSpaces() && (peek(u'^') || peek(u'_'))) {
            const bool above = m_source.at(m_at++) == u'^';
            const FormulaBox script = smaller(&Measurer::argument);
            scriptsWidth = std::max(scriptsWidth, script.width);
            if (limits) {
                (above ? base.height : base.depth) += gap + script.height + script.depth;
            } else if (above) {
                const qreal rise = std::max(0.41 * scale(), base.height - 0.386 * scale());
                base.height = std::max(base.height, rise + script.height);
            } else {
                const qreal drop = std::max(0.2 * scale(), base.depth + 0.05 * scale());
                base.depth = std::max(base.depth, drop + script.depth);
            }
        }
        base.width = limits ? std::max(base.width, scriptsWidth) : base.width + scriptsWidth;
        return base;
    }

    // The numerator's baseline above the main one, the denominator's below,
    // each at least the clearance away from the fraction line on the axis.
    FormulaBox fraction()
    {
        const bool display = m_display;
        // A displayed fraction's parts are in text style, a text one's smaller.
        const qreal factor = display ? 1 : scriptScale;
        const FormulaBox top = inTextStyle(&Measurer::argument, factor);
        const FormulaBox bottom = inTextStyle(&Measurer::argument, factor);
        const qreal clearance = (display ? 0.12 : 0.04) * scale();
        const qreal up =
            std::max((display ? 0.677 : 0.394) * scale(), axis + clearance + top.depth);
        const qreal down =
            std::max((display ? 0.686 : 0.345) * scale(), bottom.height - axis + clearance);
        return FormulaBox{std::max(top.width, bottom.width) + 0.24 * scale(), up + top.height,
                          down + bottom.depth};
    }

    FormulaBox root()
    {
        if (skipSpaces() && peek(u'[')) {
            m_at = std::max(m_at + 1, m_source.indexOf(u']', m_at) + 1);
        }
        FormulaBox radicand = argument();
        radicand.width += 0.85 * scale();
        radicand.height = std::max(radicand.height, ascenderHeight * scale()) + 0.1 * scale();
        radicand.depth = std::max(radicand.depth, 0.25 * scale());
        return radicand;
    }

    void delimiter()
    {
        if (skipSpaces() && m_source.at(m_at++) == u'\\') {
            commandName();
        }
    }

    // \left( ... \right): delimiters as tall as what they hold, centred on
    // the axis.
    FormulaBox delimited()
    {
        delimiter();
        const FormulaBox inner = row();
        if (startsWith(u"\\right")) {
            m_at += 6;
            delimiter();
        }
        const qreal reach = std::max({inner.height - axis * scale(), inner.depth + axis * scale(),
                                      (delimiterHeight - axis) * scale()}) +
                            0.05 * scale();
        return FormulaBox{inner.width + 0.92 * scale(), axis * scale() + reach,
                          reach - axis * scale()};
    }

    // An environment such as pmatrix: rows of cells centred on the axis.
    FormulaBox matrix()
    {
        argument(); // the environment's name
        int rows = 1;
        qreal widest = 0;
        qreal width = 0;
        while (skipSpaces()) {
            width += row().width;
            if (!skipSpaces()) {
                break;
            }
            if (startsWith(u"\\end")) {
                ++m_at; // the backslash
                commandName();
                argument();
                break;
            }
            if (peek(u'&')) {
                ++m_at;
                width += matrixColumnGap * scale();
            } else if (startsWith(u"\\\\")) {
                m_at += 2;
                ++rows;
                widest = std::max(widest, width);
                width = 0;
            } else {
                ++m_at; // a closing brace without its opening one
            }
        }
        const qreal half = rows * matrixRowPitch * scale() / 2;
        return FormulaBox{std::max(widest, width) + 1.6 * scale(), half + axis * scale(),
                          half - axis * scale()};
    }

    FormulaBox text()
    {
        FormulaBox box = scaled(glyph(0, ascenderHeight, descenderDepth));
        if (skipSpaces() && peek(u'{')) {
            const qsizetype close = m_source.indexOf(u'}', m_at);
            const qsizetype end = close < 0 ? m_source.size() : close;
            box.width = (end - m_at - 1) * 0.45 * scale();
            m_at = std::min(end + 1, m_source.size());
        }
        return box;
    }

    bool peek(char16_t c) const { return m_at < m_source.size() && m_source.at(m_at) == c; }
    bool startsWith(QStringView text) const { return m_source.mid(m_at).startsWith(text); }

    void skip(char16_t c)
    {
        if (peek(c)) {
            ++m_at;
        }
    }

    qreal scale() const { return m_scale; }

    FormulaBox scaled(FormulaBox box) const
    {
        box.width *= m_scale;
        box.height *= m_scale;
        box.depth *= m_scale;
        return box;
    }

    QStringView m_source;
    qsizetype m_at = 0;
    bool m_display;
    qreal m_scale = 1;
    bool m_limits = false; // the atom just read takes its scripts above and below
};

} // namespace

FormulaBox FormulaSizeEstimate::of(const QString &source, bool display)
{
    const FormulaBox box = Measurer(source, display).formula();
    // MathJax's struts make every formula at least a letter high.
    return FormulaBox{box.width * exPerEm, std::max(box.height, ascenderHeight) * exPerEm,
                      std::max(box.depth, 0.05) * exPerEm};
}
