/*
 * Turns card markup into a tree of nodes in one pass from left to right. The recognisers only look
 * ahead from the current offset; the parse steps consume text, move that offset on and append
 * nodes to the current parent. Emphasis makes its own node the parent while its body is parsed and
 * then restores the previous one. Lists and formulas are looked for only outside emphasis, while
 * references are also found inside it.
 */
#include "text_parser.h"

#include "markup/bold_italic_text.h"
#include "markup/bold_node.h"
#include "markup/bold_text.h"
#include "markup/italic_node.h"
#include "markup/italic_text.h"
#include "markup/latex_node.h"
#include "markup/list_dot_node.h"
#include "markup/list_text.h"
#include "markup/parse_exception.h"
#include "markup/reference_node.h"
#include "markup/reference_text.h"
#include "markup/text_node.h"

namespace {

const MarkupPattern &boldMarker()
{
    static const MarkupPattern pattern = MarkupPattern::literal(QStringLiteral("**"));
    return pattern;
}

const MarkupPattern &italicMarker()
{
    static const MarkupPattern pattern = MarkupPattern::literal(QStringLiteral("*"));
    return pattern;
}

bool isSpaceAt(QStringView content, qsizetype offset)
{
    return content[offset] == u' ';
}

} // namespace

// The scanner views m_content, so that member must be initialised first and stay unchanged while
// parsing.
TextParser::TextParser(QString content)
    : m_content(std::move(content)), m_scanner(m_content), m_root(std::make_unique<AstNode>()),
      m_parent(m_root.get())
{
}

const MarkupPattern &TextParser::latexPattern()
{
    static const MarkupPattern pattern = MarkupPattern::formula();
    return pattern;
}

const MarkupPattern &TextParser::textPattern()
{
    static const MarkupPattern pattern = MarkupPattern::textRun();
    return pattern;
}

std::unique_ptr<AstNode> TextParser::parse()
{
    // Each element consumes at least one character, so the loop ends. The tree is then handed to
    // the caller, which makes a parser good for one parse.
    while (m_offset < m_content.size()) {
        parseElement();
    }
    return std::move(m_root);
}

MarkupPattern::Match TextParser::matchHere(const MarkupPattern &pattern,
                                           std::optional<qsizetype> endOffset) const
{
    return pattern.matchAt(m_scanner, m_offset, endOffset.value_or(m_content.size()));
}

bool TextParser::isEmphasis(const MarkupPattern &pattern, std::optional<qsizetype> endOffset) const
{
    // The pattern must guarantee a non-empty body, or these two reads would miss it. Only the
    // first closing marker counts: in "*a *b*" the body "a " ends in a space, so the first
    // asterisk becomes text and "*b*" is recognised later.
    const MarkupPattern::Match match = matchHere(pattern, endOffset);
    return match.matched() && !isSpaceAt(m_content, match.bodyStart) &&
           !isSpaceAt(m_content, match.bodyEnd - 1);
}

bool TextParser::isList() const
{
    return matchHere(ListText::pattern()).matched();
}

bool TextParser::isBoldItalic() const
{
    return isEmphasis(BoldItalicText::pattern(), std::nullopt);
}

bool TextParser::isBold(std::optional<qsizetype> endOffset) const
{
    return isEmphasis(BoldText::pattern(), endOffset);
}

bool TextParser::isItalic(std::optional<qsizetype> endOffset) const
{
    return isEmphasis(ItalicText::pattern(), endOffset);
}

bool TextParser::isReference() const
{
    return matchHere(ReferenceText::pattern()).matched();
}

bool TextParser::isLatex() const
{
    return matchHere(latexPattern()).matched();
}

QString TextParser::consume(const MarkupPattern &pattern)
{
    const MarkupPattern::Match match = matchHere(pattern);
    if (!match.matched()) {
        throw ParseException(remained(), pattern.source());
    }
    return advance(match.length);
}

QString TextParser::consumeOne()
{
    return advance(1);
}

QString TextParser::advance(qsizetype length)
{
    const QString passed = m_content.mid(m_offset, length);
    m_offset += length;
    return passed;
}

QString TextParser::remained() const
{
    return m_content.mid(m_offset);
}

AstNode &TextParser::addNode(std::unique_ptr<AstNode> node)
{
    return m_parent->addChild(std::move(node));
}

// Appends the node and makes it the current parent; returns the previous one.
AstNode *TextParser::openNode(std::unique_ptr<AstNode> node)
{
    AstNode *previous = m_parent;
    m_parent = &addNode(std::move(node));
    return previous;
}

void TextParser::parseElement()
{
    // The order decides between overlapping patterns. A list marker comes first, so "* a*" at the
    // start is a list item. Longer markers come before shorter ones, since the italic pattern also
    // matches "**a*" in "**a**".
    if (isList()) {
        parseList();
    } else if (isBoldItalic()) {
        parseBoldItalic();
    } else if (isBold()) {
        parseBold();
    } else if (isItalic()) {
        parseItalic();
    } else if (isReference()) {
        parseReference();
    } else if (isLatex()) {
        parseLatex();
    } else {
        parseText();
    }
}

void TextParser::parseList()
{
    const qsizetype start = m_offset;
    const QString matched = consume(ListText::pattern());
    // Dropping the "* " leaves the lead: "\n\n  * " gives two line feeds and two spaces.
    addNode(std::make_unique<ListDotNode>(start, m_offset, matched.chopped(2)));
}

// A bold node whose body starts with an italic span that begins at the third
// asterisk; after it only references and text are looked for.
void TextParser::parseBoldItalic()
{
    const qsizetype end = m_offset + matchHere(BoldItalicText::pattern()).length;
    AstNode *previous = openNode(std::make_unique<BoldNode>(m_offset, end));
    const qsizetype close = end - consume(boldMarker()).size();
    parseItalic();
    while (m_offset < close) {
        if (isReference()) {
            parseReference();
        } else {
            parseText();
        }
    }
    consume(boldMarker());
    m_parent = previous;
}

void TextParser::parseBold()
{
    parseEmphasis<BoldNode>(BoldText::pattern(), boldMarker(), &TextParser::isItalic,
                            &TextParser::parseItalic);
}

void TextParser::parseItalic()
{
    parseEmphasis<ItalicNode>(ItalicText::pattern(), italicMarker(), &TextParser::isBold,
                              &TextParser::parseBold);
}

// The node's recorded end is where the pattern's match ends. The body is
// parsed up to the closing marker of that match, but a reference in it may run
// further; the closing marker is then consumed wherever the body stopped.
template<typename Node>
void TextParser::parseEmphasis(const MarkupPattern &pattern, const MarkupPattern &marker,
                               Recogniser isNested, Step parseNested)
{
    // Both the match and the node's start need the offset before the marker is consumed. For
    // "**a**" at 0, end is 5 and close is 3.
    const qsizetype end = m_offset + matchHere(pattern).length;
    AstNode *previous = openNode(std::make_unique<Node>(m_offset, end));
    const qsizetype close = end - consume(marker).size();
    // The nested test is cut at close, so an inner span cannot borrow this span's closing marker:
    // in "**a *b**" close is 6, the italic match would end at 7, and the inner asterisk becomes
    // text. References are tried first and have no such limit.
    while (m_offset < close) {
        if (isReference()) {
            parseReference();
        } else if ((this->*isNested)(close)) {
            (this->*parseNested)();
        } else {
            parseText();
        }
    }
    // In "*a[[b*c]]*" the match ends at 6, but the reference runs to 9 and the marker is taken
    // there. Without that last asterisk, consume throws a ParseException.
    consume(marker);
    m_parent = previous;
}

void TextParser::parseReference()
{
    const qsizetype start = m_offset;
    const QString matched = consume(ReferenceText::pattern());
    addNode(std::make_unique<ReferenceNode>(start, m_offset, matched.sliced(2).chopped(2)));
}

// A formula is a block when it starts a line and nothing follows it on its
// last line.
void TextParser::parseLatex()
{
    const qsizetype start = m_offset;
    bool isBlock = start == 0 || m_content[start - 1] == u'\n';
    const QString matched = consume(latexPattern());
    // The character after the formula is known only once it is consumed. Even a space there makes
    // it inline; the end of the content does not.
    if (m_offset < m_content.size() && m_content[m_offset] != u'\n') {
        isBlock = false;
    }
    addNode(std::make_unique<LatexNode>(start, m_offset, matched.sliced(2).chopped(2), isBlock));
}

// A run of ordinary characters, or else the one character at the offset.
void TextParser::parseText()
{
    const qsizetype start = m_offset;
    // Runs stop at spaces, line feeds, asterisks, brackets and dollars, so markup is tested again
    // at each of them. "a b" therefore becomes three text nodes, and an unmatched "[[" becomes
    // two.
    const MarkupPattern::Match run = matchHere(textPattern());
    const QString text = run.matched() ? advance(run.length) : consumeOne();
    addNode(std::make_unique<TextNode>(start, m_offset, text));
}
