/*
 * Tests the markup parser from three sides. Hand-written rows compare the parsed tree, flattened
 * to a string by describe(), or the text of the ParseException, with what is expected. A generated
 * corpus is parsed and each tree is walked by checkChildren() and checkNode(), which pass a
 * running offset along to prove that nodes cover the content without gaps. The patterns beneath
 * the parser are compared with std::wregex, used as an independent reference, at each offset of
 * another corpus. Offsets count UTF-16 code units throughout.
 */
#include "markup/ast_node.h"
#include "markup/bold_italic_text.h"
#include "markup/bold_text.h"
#include "markup/italic_text.h"
#include "markup/latex_node.h"
#include "markup/list_text.h"
#include "markup/parse_exception.h"
#include "markup/reference_text.h"
#include "markup/text_parser.h"
#include "markup_test_support.h"

#include <QRandomGenerator>
#include <QTest>
#include <regex>
#include <string>

namespace {

// Declared ahead because describe() and describeChildren() call each other.
QString describe(const AstNode &node);

QString describeChildren(const AstNode &node)
{
    QStringList parts;
    for (const auto &child : node.children()) {
        parts << describe(*child);
    }
    return parts.join(u' ');
}

// T"text"[s,e], B[s,e]{...}, I[s,e]{...}, L"lead"[s,e], R"title"[s,e],
// X"formula"[s,e]block|inline.
QString describe(const AstNode &node)
{
    // The end is exclusive: in "a **b** c" the bold is [2,7], covering offsets 2 to 6, and the
    // next text starts at 7.
    const QString range = QStringLiteral("[%1,%2]").arg(node.start()).arg(node.end());
    const QString text = u'"' + escaped(node.text()) + u'"';
    // With no default branch, a compiler that warns about unhandled enum values can point out a
    // kind added later; such a kind would otherwise come out as an empty string.
    switch (node.kind()) {
    case AstNode::Kind::Root:
        return describeChildren(node);
    case AstNode::Kind::Text:
        return u'T' + text + range;
    case AstNode::Kind::Bold:
        return u'B' + range + u'{' + describeChildren(node) + u'}';
    case AstNode::Kind::Italic:
        return u'I' + range + u'{' + describeChildren(node) + u'}';
    case AstNode::Kind::ListDot:
        return u'L' + text + range;
    case AstNode::Kind::Reference:
        return u'R' + text + range;
    case AstNode::Kind::Latex:
        // The cast is unchecked and relies on the kind: a node that reports Latex must be a
        // LatexNode.
        return u'X' + text + range +
               (static_cast<const LatexNode &>(node).isBlock() ? QStringLiteral("block")
                                                               : QStringLiteral("inline"));
    }
    return {};
}

// Declared ahead because checkChildren() and checkNode() recurse into each other, handing the
// offset back and forth.
qsizetype checkNode(const AstNode &node, const AstNode &parent, qsizetype offset);

// Checks a node's children in order, starting at the offset of the first one;
// returns the offset after the last one.
qsizetype checkChildren(const AstNode &node, qsizetype offset)
{
    bool previousWasText = false;
    for (const auto &child : node.children()) {
        const bool isText = child->kind() == AstNode::Kind::Text;
        if (isText && previousWasText) {
            // Faults are thrown because the QtTest macros leave with a plain return, which a
            // function with a result cannot use. The corpus test catches them and adds the content
            // that caused them.
            throw std::runtime_error("neighbouring text nodes");
        }
        previousWasText = isText;
        offset = checkNode(*child, node, offset);
    }
    return offset;
}

// Checks the shape rules of a parsed node and that it starts where the markup
// before it ends. Returns the offset after its markup.
qsizetype checkNode(const AstNode &node, const AstNode &parent, qsizetype offset)
{
    const auto kind = node.kind();
    const auto parentKind = parent.kind();
    if (node.start() != offset) {
        throw std::runtime_error("node starts away from its markup");
    }
    if (kind == AstNode::Kind::Text && node.text().isEmpty()) {
        throw std::runtime_error("empty text node");
    }
    // Text and references may stand inside bold or italic, and italic inside bold. Bold inside
    // italic, and lists or formulas inside any span, are faults; directly under the root every
    // kind is allowed.
    const bool nestable = kind == AstNode::Kind::Text || kind == AstNode::Kind::Reference ||
                          (parentKind == AstNode::Kind::Bold && kind == AstNode::Kind::Italic);
    if (parentKind != AstNode::Kind::Root && !nestable) {
        throw std::runtime_error("node kind out of place");
    }
    const qsizetype end = offset + node.markup().size();
    // For these two kinds the check below only demands that the recorded end is not past the
    // markup. In "*[[a*]]*" the italic records 5 while its markup is 8 long; for all other kinds
    // both must be equal.
    const bool emphasis = kind == AstNode::Kind::Bold || kind == AstNode::Kind::Italic;
    // A span's recorded end is where its pattern matched; a reference in its
    // body can carry the markup further.
    if (emphasis ? node.end() > end : node.end() != end) {
        throw std::runtime_error("node end away from its markup");
    }
    // Children begin after the opening marker, and the closing one must fill the rest: for "**b**"
    // at 0 the child runs from 2 to 3, and 3 + 2 gives the end, 5. The width of 1 means nothing
    // for kinds that are not emphasis, as the test below skips them.
    const qsizetype marker = kind == AstNode::Kind::Bold ? 2 : 1;
    if (emphasis && checkChildren(node, offset + marker) + marker != end) {
        throw std::runtime_error("children away from their markup");
    }
    // The end of the markup, not node.end(), is where the next sibling has to start, so a span
    // carried further by a reference does not upset the siblings after it.
    return end;
}

// Makes one wchar_t of each UTF-16 unit, even where wchar_t has 32 bits. A surrogate pair stays
// two elements, so regex positions can be compared with QString offsets directly.
std::wstring codeUnits(const QString &text)
{
    std::wstring units;
    for (const QChar c : text) {
        units.push_back(wchar_t(c.unicode()));
    }
    return units;
}

// The pattern as a std::wregex in ECMAScript mode, over UTF-16 code units.
// ECMAScript's `\s` is spelled out because std::regex takes it from the
// locale; dot-matches-all becomes "[\s\S]".
std::wregex ecmaScriptRegex(const MarkupPattern &pattern)
{
    // This is a bracket class of its own, so it can only replace a \s that stands outside brackets
    // in the pattern.
    static const std::wstring whitespace =
        L"[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]";
    std::wstring source = codeUnits(pattern.source());
    for (auto at = source.find(L"\\s"); at != std::wstring::npos; at = source.find(L"\\s", at)) {
        source.replace(at, 2, whitespace);
        // Resumes the search behind the inserted class, so replaced text is not scanned again.
        at += whitespace.size();
    }
    // Has to come after the loop above, which would otherwise rewrite the \s inside the inserted
    // "[\s\S]". Only the dot of the first ".*?" is replaced and its quantifier stays; a dot-all
    // pattern without ".*?" would make replace throw.
    if (pattern.dotAll()) {
        source.replace(source.find(L".*?"), 1, L"[\\s\\S]");
    }
    return std::wregex(source, std::regex_constants::ECMAScript);
}

// One pattern under comparison. The name only labels failures; capturesBody says whether the
// regex's group 1 must agree with the match's body range.
struct PatternCase {
    const char *name;
    const MarkupPattern &pattern;
    bool capturesBody;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending. A renamed test must take its _data slot along.
class TestTextParser : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void diagnosticText();
    void parseExceptionText_data();
    void parseExceptionText();
    void emphasisRecognisers_data();
    void emphasisRecognisers();
    void consumeMovesPastTheMatch();
    void patternsMatchLikeEcmaScript();
    void parsedTreesWriteBackTheirContent();
};

// A row expects either a tree or an error. An empty error means that parsing must succeed; in rows
// with an error the nodes column is left empty and not looked at.
void TestTextParser::parse_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("error");

    const QString noError;
    // The start of the message only: rows append the text that is expected to remain, then "...]".
    const QString boldPair = QStringLiteral("Expect [\\*\\*], found [");
    const QString italicOne = QStringLiteral("Expect [\\*], found [");
    // Longer than the 100 characters a message quotes, so the row using it sees the cut.
    const QString longTail(150, u'x');

    // Worked examples.
    QTest::newRow("bold") << "a **b** c"
                          << R"(T"a "[0,2] B[2,7]{T"b"[4,5]} T" c"[7,9])" << noError;
    QTest::newRow("italic and bold italic")
        << "*it* and ***both***"
        << R"(I[0,4]{T"it"[1,3]} T" and "[4,9] B[9,19]{I[11,17]{T"both"[12,16]}})" << noError;
    QTest::newRow("italic inside bold")
        << "**a *b* c**"
        << R"(B[0,11]{T"a "[2,4] I[4,7]{T"b"[5,6]} T" c"[7,9]})" << noError;
    // The only star that could close "*b" is at offset 6 and belongs to the bold's closing pair,
    // outside the body [2,6], so it stays text.
    QTest::newRow("italic needing the closing pair") << "**a *b**"
                                                     << R"(B[0,8]{T"a *b"[2,6]})" << noError;
    // The three closing stars are at 6, 7 and 8. The bold takes the last two, and the first is
    // left in the body as text, since the inner italic already closed at offset 4.
    QTest::newRow("bold italic with trailing star")
        << "***a*b***"
        << R"(B[0,9]{I[2,5]{T"a"[3,4]} T"b*"[5,7]})" << noError;
    QTest::newRow("spaced body is no span") << "** b **"
                                            << R"(T"** b **"[0,7])" << noError;
    QTest::newRow("italic inside a word") << "a*b*c"
                                          << R"(T"a"[0,1] I[1,4]{T"b"[2,3]} T"c"[4,5])" << noError;
    QTest::newRow("unclosed bold") << "**unclosed"
                                   << R"(T"**unclosed"[0,10])" << noError;
    QTest::newRow("reference") << "see [[Card A]]"
                               << R"(T"see "[0,4] R"Card A"[4,14])" << noError;
    // A list node's text is the white space before the star, while its range also covers the star
    // and the space after it: "\n" gives [5,8], three units. Expected trees are raw literals, so
    // \n in them is a backslash and an n, as escaped() writes it.
    QTest::newRow("list") << "* one\n* two"
                          << R"(L""[0,2] T"one"[2,5] L"\n"[5,8] T"two"[8,11])" << noError;
    QTest::newRow("indented list after blank line")
        << "x\n\n  * y"
        << R"(T"x"[0,1] L"\n\n  "[1,7] T"y"[7,8])" << noError;
    QTest::newRow("block formula") << "$$E=mc^2$$"
                                   << R"(X"E=mc^2"[0,10]block)" << noError;
    QTest::newRow("inline formula") << "a $$x$$ b"
                                    << R"(T"a "[0,2] X"x"[2,7]inline T" b"[7,9])" << noError;
    QTest::newRow("formula followed on its line") << "$$x$$ b"
                                                  << R"(X"x"[0,5]inline T" b"[5,7])" << noError;

    // Failures, and the overrun that happens to find a marker.
    QTest::newRow("reference past bold") << "**a [[b**]]" << QString() << boldPair + "...]";
    // The bold matches up to offset 9, inside the reference. The reference is then consumed whole
    // up to 11, so the parser looks for the closing pair in the tail and fails there.
    QTest::newRow("reference past bold, long rest")
        << "**a [[b**]]" + longTail << QString() << boldPair + longTail.left(100) + "...]";
    QTest::newRow("reference past italic") << "*a [[b*]]x" << QString() << italicOne + "x...]";
    // The inner italic is still open when the reference runs past its end, so the single star is
    // missed first. In the next row the italic has closed before the reference, and the missing
    // marker is the bold's pair.
    QTest::newRow("reference past bold italic's italic")
        << "***a [[b***]]" << QString() << italicOne + "...]";
    QTest::newRow("reference past bold italic")
        << "***a* [[b***]]" << QString() << boldPair + "...]";
    // The pattern closes at the star inside the title, giving the end 5. The reference is read
    // whole up to 7, and the star found there serves as the closing marker, so parsing succeeds
    // although the recorded end stays 5.
    QTest::newRow("italic overrun meets a star") << "*[[a*]]*"
                                                 << R"(I[0,5]{R"a*"[1,7]})" << noError;
    QTest::newRow("bold overrun meets a pair") << "**[[a**]]**"
                                               << R"(B[0,7]{R"a**"[2,9]})" << noError;

    // Edge cases.
    QTest::newRow("empty") << ""
                           << "" << noError;
    QTest::newRow("star mid-line is no list") << "a * b"
                                              << R"(T"a * b"[0,5])" << noError;
    QTest::newRow("italic at start is no list") << "*italic*"
                                                << R"(I[0,8]{T"italic"[1,7]})" << noError;
    QTest::newRow("list marker after white space at start") << " * x"
                                                            << R"(L" "[0,3] T"x"[3,4])" << noError;
    QTest::newRow("list marker needs its space") << "a\n*x"
                                                 << R"(T"a\n*x"[0,4])" << noError;
    // The lead may span several lines: the line break, the space and the second line break all
    // belong to the list node.
    QTest::newRow("list marker after a blank-looking line")
        << "a\n \n* x"
        << R"(T"a"[0,1] L"\n \n"[1,6] T"x"[6,7])" << noError;
    QTest::newRow("list only text before it") << "* a*"
                                              << R"(L""[0,2] T"a*"[2,4])" << noError;
    // A formula is a block when nothing else shares its lines: a line break or an edge of the
    // content must stand on both sides. The two rows after this one break the rule on one side
    // each.
    QTest::newRow("formula on whole lines")
        << "x\n$$a$$\ny"
        << R"(T"x\n"[0,2] X"a"[2,7]block T"\ny"[7,9])" << noError;
    QTest::newRow("formula with text before on its line")
        << "x $$a$$\ny"
        << R"(T"x "[0,2] X"a"[2,7]inline T"\ny"[7,9])" << noError;
    QTest::newRow("formula with text after on its line")
        << "x\n$$a$$ y"
        << R"(T"x\n"[0,2] X"a"[2,7]inline T" y"[7,9])" << noError;
    // Emphasis does not look at word boundaries or digits, so the stars at 1 and 13 pair up.
    QTest::newRow("multiplication signs")
        << "2*3 = 6 and 4*5"
        << R"(T"2"[0,1] I[1,14]{T"3 = 6 and 4"[2,13]} T"5"[14,15])" << noError;
    QTest::newRow("empty reference") << "[[]]"
                                     << R"(R""[0,4])" << noError;
    // Formulas and references may be empty, so four dollars are enough but three are not.
    QTest::newRow("empty formula") << "$$$$"
                                   << R"(X""[0,4]block)" << noError;
    QTest::newRow("three dollars") << "$$$"
                                   << R"(T"$$$"[0,3])" << noError;
    // The first two dollars open the formula and the third falls into the body, which ends at the
    // next pair, at offset 4.
    QTest::newRow("formula ends at the first pair") << "$$$x$$"
                                                    << R"(X"$x"[0,6]block)" << noError;
    QTest::newRow("bold italic") << "***a***"
                                 << R"(B[0,7]{I[2,5]{T"a"[3,4]}})" << noError;
    QTest::newRow("neighbouring bolds")
        << "**b** **c**"
        << R"(B[0,5]{T"b"[2,3]} T" "[5,6] B[6,11]{T"c"[8,9]})" << noError;
    // The bold closes at the first pair, offsets 6 and 7, so the third star is left behind as
    // text.
    QTest::newRow("italic cut at the bold's closing pair")
        << "**a *b***"
        << R"(B[0,8]{T"a *b"[2,6]} T"*"[8,9])" << noError;
    // A bold body may not start with a space, but an italic one may start with a star: the italic
    // opens at 0, its body is "* a", and it closes at 4.
    QTest::newRow("italic body starting with a star")
        << "** a**"
        << R"(I[0,5]{T"* a"[1,4]} T"*"[5,6])" << noError;
    // The first star after the opening one follows a space, so it cannot close the italic, and no
    // later star is tried. The opening star becomes text and the bold is parsed on its own.
    QTest::newRow("italic ending in a space, bold after")
        << "*a **b** c*"
        << R"(T"*a "[0,3] B[3,8]{T"b"[5,6]} T" c*"[8,11])" << noError;
    QTest::newRow("reference in italic") << "*see [[A]]*"
                                         << R"(I[0,11]{T"see "[1,5] R"A"[5,10]})" << noError;
    QTest::newRow("no formula inside bold") << "**$$x$$**"
                                            << R"(B[0,9]{T"$$x$$"[2,7]})" << noError;
    // A body needs at least one character, so there is no empty bold. The italic takes the second
    // star as its body and the fourth is left over.
    QTest::newRow("four stars") << "****"
                                << R"(I[0,3]{T"*"[1,2]} T"*"[3,4])" << noError;

    // What "." and "\s" match.
    QTest::newRow("carriage return ends bold") << "**a\rb**"
                                               << R"(T"**a\rb**"[0,7])" << noError;
    // Outside formulas the dot stops at ECMAScript's line terminators, which include the carriage
    // return and U+2028 as well as the line feed.
    QTest::newRow("line separator ends reference") << "[[a\u2028b]]"
                                                   << R"(T"[[a\u{2028}b]]"[0,7])" << noError;
    QTest::newRow("formula spans line breaks") << "$$a\rb\u2028c\nd$$"
                                               << R"(X"a\rb\u{2028}c\nd"[0,11]block)" << noError;
    QTest::newRow("ideographic space before list marker")
        << "\u3000* x"
        << R"(L"\u{3000}"[0,3] T"x"[3,4])" << noError;
    QTest::newRow("no-break space and tab before list marker")
        << "a\n\u00a0\t* x"
        << R"(T"a"[0,1] L"\n\u{00a0}\t"[1,6] T"x"[6,7])" << noError;
    QTest::newRow("byte order mark is white space")
        << "a\n\ufeff* x"
        << R"(T"a"[0,1] L"\n\u{feff}"[1,5] T"x"[5,6])" << noError;
    // U+0085 is not in ECMAScript's \s, so the star after it does not start a list item.
    QTest::newRow("next line is not white space") << "a\n\u0085* x"
                                                  << R"(T"a\n\u{0085}* x"[0,6])" << noError;
    // The lead begins at the line feed, so the carriage return stays in the text before it even
    // though it counts as white space.
    QTest::newRow("list marker after carriage return and line feed")
        << "a\r\n* x"
        << R"(T"a\r"[0,2] L"\n"[2,5] T"x"[5,6])" << noError;
    QTest::newRow("surrogate pair counts two")
        << "\U0001F600**b**"
        << R"(T"\u{d83d}\u{de00}"[0,2] B[2,7]{T"b"[4,5]})" << noError;
    QTest::newRow("lone surrogate in italic") << "*" + QString(QChar(0xD800)) + "*"
                                              << R"(I[0,3]{T"\u{d800}"[1,2]})" << noError;
    QTest::newRow("CJK in bold") << "卡片**笔记**"
                                 << R"(T"卡片"[0,2] B[2,8]{T"笔记"[4,6]})" << noError;
}

void TestTextParser::parse()
{
    QFETCH(QString, content);
    QFETCH(QString, nodes);
    QFETCH(QString, error);

    try {
        const auto root = TextParser(content).parse();
        // Reached only if nothing was thrown, so a row that expects an error fails here.
        QVERIFY2(error.isEmpty(), "expected a ParseException");
        QCOMPARE(describe(*root), nodes);
        QCOMPARE(root->markup(), content);
    } catch (const ParseException &exception) {
        // Also catches an exception in a row that expects a tree: its message then differs from
        // the empty error and the row fails.
        QCOMPARE(exception.toString(), error);
        QCOMPARE(QString::fromUtf8(exception.what()), error);
    }
}

void TestTextParser::diagnosticText()
{
    // Leaf nodes print only their text, while the root and the bold print an empty text and their
    // children.
    const auto root = TextParser(QStringLiteral("a **b** $$x$$")).parse();
    QCOMPARE(root->toString(),
             QStringLiteral(R"(AstNode{text: "", children: [TextNode{text: "a "}, )"
                            R"(BoldNode{text: "", children: [TextNode{text: "b"}]}, )"
                            R"(TextNode{text: " "}, LatexNode{text: "x"}]})"));
}

void TestTextParser::parseExceptionText_data()
{
    QTest::addColumn<QString>("remained");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "Expect [\\*\\*], found [...]";
    QTest::newRow("short") << "ab"
                           << "Expect [\\*\\*], found [ab...]";
    // The dots are added even when nothing was cut off, so 100 and 101 characters give the same
    // message.
    QTest::newRow("exactly 100") << QString(100, u'y')
                                 << "Expect [\\*\\*], found [" + QString(100, u'y') + "...]";
    QTest::newRow("longer") << QString(100, u'y') + "z"
                            << "Expect [\\*\\*], found [" + QString(100, u'y') + "...]";
}

void TestTextParser::parseExceptionText()
{
    QFETCH(QString, remained);
    QFETCH(QString, message);

    const ParseException exception(remained, QStringLiteral("\\*\\*"));
    // The exception keeps the whole rest; only the message is shortened, as the row with 101
    // characters shows.
    QCOMPARE(exception.remained(), remained);
    QCOMPARE(exception.pattern(), QStringLiteral("\\*\\*"));
    QCOMPARE(exception.toString(), message);
}

void TestTextParser::emphasisRecognisers_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("endOffset"); // -1: the whole content
    QTest::addColumn<bool>("boldItalic");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("bold") << "**ab**" << -1 << false << true << true;
    // Cut at 5, "**ab*" has lost its closing pair, but it still reads as an italic with the body
    // "*ab".
    QTest::newRow("bold cut before its close") << "**ab**" << 5 << false << false << true;
    QTest::newRow("bold cut after its close") << "**ab**x" << 6 << false << true << true;
    // The end offset is exclusive: 3 leaves out the star at offset 3, while 4 in the next row
    // takes it in.
    QTest::newRow("italic cut at its close") << "*ab*" << 3 << false << false << false;
    QTest::newRow("italic cut after its close") << "*ab*" << 4 << false << false << true;
    QTest::newRow("bold italic") << "***ab***" << -1 << true << true << true;
    QTest::newRow("leading space") << "** ab**" << -1 << false << false << true;
    // The first closing star, at 5, follows a space. That rules out the bold and also the italic
    // that would start at the first star.
    QTest::newRow("trailing space") << "**ab **" << -1 << false << false << false;
    // Only the plain space is refused at the edges of a body; other white space is accepted there.
    QTest::newRow("tab is not a space") << "**\tab\t**" << -1 << false << true << true;
    QTest::newRow("ideographic space is not a space")
        << "*\u3000a\u3000*" << -1 << false << false << true;
    // The star at 3 comes first and follows a space, so there is no match, though the star at 5
    // would fit.
    QTest::newRow("lazy body with a space before the first close")
        << "*a *b*" << -1 << false << false << false;
}

void TestTextParser::emphasisRecognisers()
{
    QFETCH(QString, content);
    QFETCH(int, endOffset);
    QFETCH(bool, boldItalic);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    const TextParser parser(content);
    // Passing nullopt lets the recognisers look at the whole content.
    const auto cut = endOffset < 0 ? std::nullopt : std::optional<qsizetype>(endOffset);
    QCOMPARE(parser.isBoldItalic(), boldItalic);
    QCOMPARE(parser.isBold(cut), bold);
    QCOMPARE(parser.isItalic(cut), italic);
}

void TestTextParser::consumeMovesPastTheMatch()
{
    TextParser parser(QStringLiteral("* [[a]]b"));
    QVERIFY(parser.isList());
    QCOMPARE(parser.consume(ListText::pattern()), QStringLiteral("* "));
    QVERIFY(parser.isReference());
    QVERIFY(!parser.isList());
    QCOMPARE(parser.consume(ReferenceText::pattern()), QStringLiteral("[[a]]"));
    QCOMPARE(parser.remained(), QStringLiteral("b"));
    try {
        // The formula pattern does not match "b", so consume throws. The position must not move:
        // consumeOne below still gets the "b".
        parser.consume(TextParser::latexPattern());
        QFAIL("expected a ParseException");
    } catch (const ParseException &exception) {
        QCOMPARE(exception.remained(), QStringLiteral("b"));
        QCOMPARE(exception.pattern(), TextParser::latexPattern().source());
    }
    QCOMPARE(parser.consumeOne(), QStringLiteral("b"));
    QCOMPARE(parser.remained(), QString());
}

// Every pattern, at every offset of every corpus content and cut at a random
// place after it, matches exactly where ECMAScript's sticky match of its
// source does. One scanner serves each content, asked from ascending and then
// descending offsets, as the parser's remembered searches must not go stale.
void TestTextParser::patternsMatchLikeEcmaScript()
{
    // The order matters only in that regexes is filled in step with it, as both are read with the
    // same index.
    const PatternCase cases[] = {
        {"list", ListText::pattern(), false},
        {"bold italic", BoldItalicText::pattern(), true},
        {"bold", BoldText::pattern(), true},
        {"italic", ItalicText::pattern(), true},
        {"reference", ReferenceText::pattern(), false},
        {"formula", TextParser::latexPattern(), false},
        {"text run", TextParser::textPattern(), false},
    };
    std::vector<std::wregex> regexes;
    for (const PatternCase &patternCase : cases) {
        regexes.push_back(ecmaScriptRegex(patternCase.pattern));
    }
    // A fixed seed gives the same cuts on each run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (const QString &content : markupCorpus(1500, 16, 7)) {
        const std::wstring units = codeUnits(content);
        MarkupScanner scanner(content);
        QList<qsizetype> offsets;
        for (qsizetype offset = 0; offset <= content.size(); ++offset) {
            offsets << offset;
        }
        // The reversed copy is complete before it is appended. Content of length 2 gives 0, 1, 2,
        // 2, 1, 0.
        offsets += QList<qsizetype>(offsets.rbegin(), offsets.rend());
        for (const qsizetype offset : offsets) {
            // The upper bound of bounded() is exclusive, hence the + 1: the cut may fall anywhere
            // from offset itself, leaving nothing to match, up to the end of the content.
            const qsizetype cut = offset + random.bounded(int(content.size() - offset) + 1);
            for (const qsizetype limit : {content.size(), cut}) {
                // Cuts the end off but keeps everything before offset, so positions stay the same
                // and the regex cannot see past the limit. It is const so that begin() returns the
                // iterator type wsmatch needs.
                const std::wstring target = units.substr(0, limit);
                for (size_t i = 0; i < std::size(cases); ++i) {
                    std::wsmatch expected;
                    // The match has to begin exactly at offset; without this flag regex_search
                    // would go on to look for a later one.
                    auto flags = std::regex_constants::match_continuous;
                    // Tells the regex that a character precedes offset, so offset is not taken for
                    // the start of the text. At 0 there is none, and the flag must stay off.
                    if (offset > 0) {
                        flags |= std::regex_constants::match_prev_avail;
                    }
                    const bool found = std::regex_search(target.begin() + offset, target.end(),
                                                         expected, regexes[i], flags);
                    const auto actual = cases[i].pattern.matchAt(scanner, offset, limit);
                    const QByteArray where = QByteArray(cases[i].name) + " at " +
                                             QByteArray::number(offset) + " cut at " +
                                             QByteArray::number(limit) + " of \"" +
                                             escaped(content).toUtf8() + '"';
                    QVERIFY2(actual.matched() == found, where.constData());
                    if (!found) {
                        continue;
                    }
                    QVERIFY2(actual.length == expected.length(0), where.constData());
                    if (cases[i].capturesBody) {
                        // The regex counts positions from where its search began, so offset is
                        // added to get a position in the content.
                        QVERIFY2(actual.bodyStart == offset + expected.position(1),
                                 where.constData());
                        QVERIFY2(actual.bodyEnd - actual.bodyStart == expected.length(1),
                                 where.constData());
                    }
                }
            }
        }
    }
}

// Every parse that succeeds reproduces its content and keeps the tree's shape
// rules; every failure is a closing marker that was not found.
void TestTextParser::parsedTreesWriteBackTheirContent()
{
    int parsed = 0;
    int failed = 0;
    for (const QString &content : markupCorpus(20000, 40, 42)) {
        const QByteArray where = '"' + escaped(content).toUtf8() + '"';
        try {
            const auto root = TextParser(content).parse();
            QVERIFY2(root->markup() == content, where.constData());
            // The root has no parent to be checked against, so the walk starts with its children.
            // Ending at the content's size proves that no markup is left uncovered.
            QVERIFY2(checkChildren(*root, 0) == content.size(), where.constData());
            ++parsed;
        } catch (const ParseException &exception) {
            QVERIFY2(exception.pattern() == QStringLiteral("\\*\\*") ||
                         exception.pattern() == QStringLiteral("\\*"),
                     where);
            // What remained must be a tail of the content; an empty rest passes too, when the
            // parser ran out of text.
            QVERIFY2(content.endsWith(exception.remained()), where.constData());
            ++failed;
        } catch (const std::runtime_error &fault) {
            QFAIL((QByteArray(fault.what()) + " in " + where).constData());
        }
    }
    // The corpus must exercise both outcomes to mean anything.
    QVERIFY(parsed > 0);
    // Without a failed parse, the checks on the exception's pattern and remaining text would not
    // have run at all.
    QVERIFY(failed > 0);
}

QTEST_GUILESS_MAIN(TestTextParser)
#include "test_text_parser.moc"
