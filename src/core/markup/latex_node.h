#pragma once

#include "markup/ast_node.h"

// A formula: "$$", the LaTeX source (its text), "$$". A block formula stands
// on lines of its own and is shown in display style.
class LatexNode : public AstNode {
public:
    LatexNode(qsizetype start, qsizetype end, QString formula, bool isBlock)
        : AstNode(Kind::Latex, start, end, std::move(formula)), m_isBlock(isBlock)
    {
    }

    bool isBlock() const { return m_isBlock; }

    void writeMarkup(QString &out) const override
    {
        out += u"$$";
        out += text();
        out += u"$$";
    }

private:
    bool m_isBlock;
};
