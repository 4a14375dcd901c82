#pragma once

#include "markup/ast_node.h"

// Literal characters (never empty), covering exactly those characters.
class TextNode : public AstNode {
public:
    TextNode(qsizetype start, qsizetype end, QString text)
        : AstNode(Kind::Text, start, end, std::move(text))
    {
    }

    void writeMarkup(QString &out) const override { out += text(); }
};
