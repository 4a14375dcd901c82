#pragma once

#include "markup/ast_node.h"

// Bold text: "**", the parsed body (text, italic and reference nodes), "**".
// Bold italic is a bold node whose first child is an italic node. Its end is
// where the bold pattern's match ended.
class BoldNode : public AstNode {
public:
    BoldNode(qsizetype start, qsizetype end) : AstNode(Kind::Bold, start, end, {}) {}

    void writeMarkup(QString &out) const override
    {
        out += u"**";
        writeChildrenMarkup(out);
        out += u"**";
    }
};
