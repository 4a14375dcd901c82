#pragma once

#include <QString>
#include <memory>
#include <vector>

// A node of the syntax tree of a card's content. The root is a plain AstNode
// (empty text, range 0 to 0) holding the top-level nodes; every other node is
// one of the kinds derived from it. Offsets count UTF-16 code units of the
// content: `start` is the first character the node covers, `end` is just past
// its last one.
class AstNode {
public:
    enum class Kind { Root, Text, Bold, Italic, ListDot, Reference, Latex };
    using Children = std::vector<std::unique_ptr<AstNode>>;

    AstNode();
    virtual ~AstNode();
    AstNode(const AstNode &) = delete;
    AstNode &operator=(const AstNode &) = delete;

    Kind kind() const { return m_kind; }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    const QString &text() const { return m_text; }
    const Children &children() const { return m_children; }

    // Appends the child; a text node following a text node is merged into
    // it instead (the text joined, the first one's start, the second one's
    // end), so no two neighbouring children are ever both text nodes.
    // Returns the child as it now stands in the list.
    AstNode &addChild(std::unique_ptr<AstNode> child);

    // The markup this node was parsed from, character for character.
    QString markup() const;
    virtual void writeMarkup(QString &out) const;

    // Diagnostic form, e.g. BoldNode{text: "", children: [TextNode{text: "b"}]}.
    QString toString() const;

protected:
    AstNode(Kind kind, qsizetype start, qsizetype end, QString text);
    void writeChildrenMarkup(QString &out) const;

private:
    QString kindName() const;

    Kind m_kind;
    qsizetype m_start;
    qsizetype m_end;
    QString m_text;
    Children m_children;
};
