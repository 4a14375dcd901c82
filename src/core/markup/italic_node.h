#pragma once

#include "markup/ast_node.h"

// Italic text: "*", the parsed body (text and reference nodes), "*". Its end
// is where the italic pattern's match ended.
class ItalicNode : public AstNode {
public:
    ItalicNode(qsizetype start, qsizetype end) : AstNode(Kind::Italic, start, end, {}) {}

    void writeMarkup(QString &out) const override
    {
        out += u'*';
        writeChildrenMarkup(out);
        out += u'*';
    }
};
