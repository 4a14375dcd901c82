#pragma once

#include "ui/text/formula_cache.h"
#include "ui/text/formula_lookup.h"

#include <functional>

// A formula look-up that finishes every formula at once: it makes the image
// with the function it is given and puts it into the cache, as the renderer
// does once a formula is typeset.
class FillingFormulaLookup : public FormulaLookup {
public:
    using ImageMaker = std::function<FormulaImage(const FormulaRequest &)>;

    FillingFormulaLookup(FormulaCache &cache, ImageMaker makeImage)
        : m_cache(cache), m_makeImage(std::move(makeImage))
    {
    }

    std::optional<FormulaImage> lookup(const FormulaRequest &request) override
    {
        const FormulaImage image = m_makeImage(request);
        m_cache.insert(request.id(), image);
        return image;
    }

private:
    FormulaCache &m_cache;
    ImageMaker m_makeImage;
};
