/*
 * Holds the tree's shared behaviour: parents own their children, and both output forms are made by
 * walking them depth first. markup() starts an empty string that the virtual writeMarkup() calls
 * append to in turn, while toString() builds a nested description from the stored fields.
 */
#include "ast_node.h"

#include <QStringList>

AstNode::AstNode() : AstNode(Kind::Root, 0, 0, {}) {}

AstNode::AstNode(Kind kind, qsizetype start, qsizetype end, QString text)
    : m_kind(kind), m_start(start), m_end(end), m_text(std::move(text))
{
}

AstNode::~AstNode() = default;

AstNode &AstNode::addChild(std::unique_ptr<AstNode> child)
{
    // Joining "ab" (0 to 2) and "c" (2 to 3) leaves one node "abc" from 0 to 3. The passed child
    // is then destroyed, so callers must go on with the returned reference. The child has to
    // follow the last node directly for the joined range to fit its text.
    if (child->m_kind == Kind::Text && !m_children.empty() &&
        m_children.back()->m_kind == Kind::Text) {
        AstNode &last = *m_children.back();
        last.m_text += child->m_text;
        last.m_end = child->m_end;
        return last;
    }
    m_children.push_back(std::move(child));
    return *m_children.back();
}

QString AstNode::markup() const
{
    QString out;
    writeMarkup(out);
    return out;
}

void AstNode::writeMarkup(QString &out) const
{
    // A plain node has no markers of its own; derived kinds override this to add theirs.
    writeChildrenMarkup(out);
}

void AstNode::writeChildrenMarkup(QString &out) const
{
    for (const auto &child : m_children) {
        child->writeMarkup(out);
    }
}

QString AstNode::toString() const
{
    // The text goes in unescaped, quotes and line breaks included.
    QString result = kindName() + QStringLiteral("{text: \"") + m_text + u'"';
    if (!m_children.empty()) {
        QStringList children;
        for (const auto &child : m_children) {
            children << child->toString();
        }
        result += QStringLiteral(", children: [") + children.join(QStringLiteral(", ")) + u']';
    }
    return result + u'}';
}

QString AstNode::kindName() const
{
    switch (m_kind) {
    case Kind::Root:
        return QStringLiteral("AstNode");
    case Kind::Text:
        return QStringLiteral("TextNode");
    case Kind::Bold:
        return QStringLiteral("BoldNode");
    case Kind::Italic:
        return QStringLiteral("ItalicNode");
    case Kind::ListDot:
        return QStringLiteral("ListDotNode");
    case Kind::Reference:
        return QStringLiteral("ReferenceNode");
    case Kind::Latex:
        return QStringLiteral("LatexNode");
    }
    return {};
}
