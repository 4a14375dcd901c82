#pragma once

#include <QPointer>
#include <QQuickImageProvider>
#include <memory>

class FormulaCache;
class FormulaRenderer;
class QQmlEngine;

// The "formula" image provider: "image://formula/<id>" is a typeset formula
// from the renderer's cache. It never typesets; the reading view refers to
// formulas that are finished, and to placeholders for the others. Qt may call
// it from its loading thread.
class FormulaImageProvider : public QQuickImageProvider {
public:
    static const QString name;

    // "image://formula/<id>"
    static QString imageSource(const QString &id);
    // A faint box in the colour of the text, shown where a formula that is
    // still being typeset will go; the text scales it to the room it keeps.
    static QString placeholderSource(const QColor &textColour);

    explicit FormulaImageProvider(FormulaRenderer *renderer);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The renderer behind the engine's "formula" provider, or null when the
    // engine has none. Interface thread only.
    static FormulaRenderer *rendererOf(QQmlEngine *engine);

private:
    std::shared_ptr<const FormulaCache> m_cache;
    QPointer<FormulaRenderer> m_renderer;
};
