#pragma once

#include "markup/ast_node.h"

// A list marker "* "; its text is the line breaks and indentation that stood
// before the marker (may be empty), and it covers them and the marker.
class ListDotNode : public AstNode {
public:
    ListDotNode(qsizetype start, qsizetype end, QString lead)
        : AstNode(Kind::ListDot, start, end, std::move(lead))
    {
    }

    void writeMarkup(QString &out) const override
    {
        out += text();
        out += u"* ";
    }
};
