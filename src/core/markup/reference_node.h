#pragma once

#include "markup/ast_node.h"

// A reference to another card: "[[", the title (its text), "]]".
class ReferenceNode : public AstNode {
public:
    ReferenceNode(qsizetype start, qsizetype end, QString title)
        : AstNode(Kind::Reference, start, end, std::move(title))
    {
    }

    void writeMarkup(QString &out) const override
    {
        out += u"[[";
        out += text();
        out += u"]]";
    }
};
