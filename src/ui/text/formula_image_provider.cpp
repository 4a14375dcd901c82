#include "formula_image_provider.h"

#include "formula_cache.h"
#include "formula_renderer.h"

#include <QQmlEngine>

const QString FormulaImageProvider::name = QStringLiteral("formula");

QString FormulaImageProvider::imageSource(const QString &id)
{
    return QStringLiteral("image://%1/%2").arg(name, id);
}

FormulaImageProvider::FormulaImageProvider(FormulaRenderer *renderer)
    : QQuickImageProvider(QQuickImageProvider::Image), m_cache(renderer->cache()),
      m_renderer(renderer)
{
}

// Formulas come in the one size they were typeset at, whatever size is asked.
QImage FormulaImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const std::optional<FormulaImage> formula = m_cache->find(id);
    const QImage image = formula ? formula->image : QImage();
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
