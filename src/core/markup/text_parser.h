#pragma once

#include "markup/ast_node.h"
#include "markup/markup_pattern.h"
#include "markup/markup_scanner.h"

#include <QString>
#include <memory>
#include <optional>

// Parses a card's content into a syntax tree. A parser serves one parse: it
// walks the content once from offset 0, appending nodes to the current parent.
class TextParser {
public:
    explicit TextParser(QString content);
    TextParser(const TextParser &) = delete;
    TextParser &operator=(const TextParser &) = delete;

    // The root node. Throws ParseException when a reference inside a bold or
    // italic span runs past the span's closing marker and no marker stands
    // where the span's body ended.
    std::unique_ptr<AstNode> parse();

    // Recognisers for the current offset; none of them moves it. The bold,
    // italic and bold-italic ones also need a body that neither begins nor
    // ends with a space. `endOffset` cuts the content there before matching.
    bool isList() const;
    bool isBoldItalic() const;
    bool isBold(std::optional<qsizetype> endOffset = std::nullopt) const;
    bool isItalic(std::optional<qsizetype> endOffset = std::nullopt) const;
    bool isReference() const;
    bool isLatex() const;

    // Matches the pattern at the offset and moves past the match, returning
    // the matched text; throws ParseException when it does not match.
    QString consume(const MarkupPattern &pattern);
    // The character at the offset, moving past it.
    QString consumeOne();
    // The content from the offset to its end.
    QString remained() const;
    // Appends the node to the current parent, merging neighbouring text nodes.
    AstNode &addNode(std::unique_ptr<AstNode> node);

    static const MarkupPattern &latexPattern();
    static const MarkupPattern &textPattern();

private:
    using Recogniser = bool (TextParser::*)(std::optional<qsizetype>) const;
    using Step = void (TextParser::*)();

    QString advance(qsizetype length);
    MarkupPattern::Match matchHere(const MarkupPattern &pattern,
                                   std::optional<qsizetype> endOffset = std::nullopt) const;
    bool isEmphasis(const MarkupPattern &pattern, std::optional<qsizetype> endOffset) const;
    AstNode *openNode(std::unique_ptr<AstNode> node);

    void parseElement();
    void parseList();
    void parseBoldItalic();
    void parseBold();
    void parseItalic();
    template<typename Node>
    void parseEmphasis(const MarkupPattern &pattern, const MarkupPattern &marker,
                       Recogniser isNested, Step parseNested);
    void parseReference();
    void parseLatex();
    void parseText();

    QString m_content;
    // Remembers searches across recognisers, which do not move the offset.
    mutable MarkupScanner m_scanner;
    qsizetype m_offset = 0;
    std::unique_ptr<AstNode> m_root;
    AstNode *m_parent;
};
