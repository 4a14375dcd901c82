/*
 * Answers image requests from the renderer's cache, or paints a one-pixel placeholder when the id
 * carries the placeholder prefix. The static functions build the matching addresses, so the form
 * of an id is decided here at both ends.
 */
#include "formula_image_provider.h"

#include "formula_cache.h"
#include "formula_renderer.h"

#include <QQmlEngine>

const QString FormulaImageProvider::name = QStringLiteral("formula");

namespace {

const QString placeholderPrefix = QStringLiteral("placeholder_");
constexpr qreal placeholderOpacity = 0.08;

QImage placeholder(const QString &rgb)
{
    QColor colour = QColor::fromString(u'#' + rgb);
    colour.setAlphaF(placeholderOpacity);
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

QString FormulaImageProvider::imageSource(const QString &id)
{
    return QStringLiteral("image://%1/%2").arg(name, id);
}

QString FormulaImageProvider::placeholderSource(const QColor &textColour)
{
    // The "#" of the colour name is dropped, as it would start a fragment in a URL; placeholder()
    // puts it back.
    return imageSource(placeholderPrefix + textColour.name(QColor::HexRgb).mid(1));
}

// Sharing the cache keeps image requests working even after the renderer is gone, while the
// guarded pointer to the renderer then becomes null.
FormulaImageProvider::FormulaImageProvider(FormulaRenderer *renderer)
    : QQuickImageProvider(QQuickImageProvider::Image), m_cache(renderer->cache()),
      m_renderer(renderer)
{
}

// Formulas come in the one size they were typeset at, whatever size is asked.
QImage FormulaImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    // An unknown id leaves this image null, with a reported size of 0 by 0.
    QImage image;
    if (id.startsWith(placeholderPrefix)) {
        image = placeholder(id.mid(placeholderPrefix.size()));
    } else if (const std::optional<FormulaImage> formula = m_cache->find(id)) {
        image = formula->image;
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

FormulaRenderer *FormulaImageProvider::rendererOf(QQmlEngine *engine)
{
    auto *provider =
        engine ? dynamic_cast<FormulaImageProvider *>(engine->imageProvider(name)) : nullptr;
    return provider ? provider->m_renderer.data() : nullptr;
}
