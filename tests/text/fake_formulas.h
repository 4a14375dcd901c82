#pragma once

#include "ui/text/formula_lookup.h"

#include <QHash>
#include <QList>
#include <QString>

// Formulas without MathJax: a source containing "pending" is still being
// typeset, "\frac{a" (an unclosed brace) and sources containing "bad" fail,
// every other one is ready as an image as wide as ten pixels per character
// and 20 high (60 when the source contains "tall"). Remembers the requests it was asked for.
class FakeFormulas : public FormulaLookup {
public:
    std::optional<FormulaImage> lookup(const FormulaRequest &request) override
    {
        requests.append(request);
        sources.insert(request.id(), request.source);
        if (request.source.contains(QStringLiteral("pending"))) {
            return std::nullopt;
        }
        FormulaImage image;
        if (request.source == QStringLiteral("\\frac{a") ||
            request.source.contains(QStringLiteral("bad"))) {
            image.error = QStringLiteral("Missing close brace");
            return image;
        }
        image.ok = true;
        const bool tall = request.source.contains(QStringLiteral("tall"));
        image.size = QSize(10 * int(request.source.size()) + 1, tall ? 60 : 20);
        image.image = QImage(image.size, QImage::Format_ARGB32_Premultiplied);
        return image;
    }

    QList<FormulaRequest> requests;
    QHash<QString, QString> sources; // id -> source
};
