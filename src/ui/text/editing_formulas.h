#pragma once

#include "editing_formula.h"
#include "editing_style.h"
#include "formula_request.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <optional>
#include <utility>

class FormulaLookup;
struct DisplayRun;

// The typeset formulas of the styled editor: looks a formula run up in the
// formula renderer (which starts typesetting it when new) and places the
// image: a block formula centred in the text's width, any formula wider than
// the text shown smaller. Remembers the ink rows of each image and the
// request id of each formula source until the style changes.
class EditingFormulas {
public:
    void setStyle(const EditingStyle &style);
    // Null: every formula shows its source.
    void setLookup(FormulaLookup *lookup);
    // The width the text is laid out in; 0 or less when unlimited.
    void setTextWidth(qreal width);
    qreal textWidth() const { return m_textWidth; }

    // The formula of a formula run whose `typeset` is set; nothing otherwise,
    // while it is still being typeset and when it cannot be typeset.
    std::optional<EditingFormula> find(const DisplayRun &run);
    // The id under which the renderer announces the run's formula.
    QString id(const DisplayRun &run);

private:
    FormulaRequest request(const DisplayRun &run) const;
    std::pair<qreal, qreal> inkRows(const QString &id, const QImage &image, qreal baseline);
    void place(EditingFormula &formula) const;

    FormulaLookup *m_lookup = nullptr;
    FormulaRequest m_requestStyle;
    qreal m_textWidth = 0;
    QHash<QString, QString> m_ids;                     // by display flag and source
    QHash<QString, std::pair<qreal, qreal>> m_inkRows; // by id, in the image's logical pixels
};
