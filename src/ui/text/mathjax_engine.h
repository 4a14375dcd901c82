#pragma once

#include <QJSValue>
#include <QString>
#include <memory>

class QJSEngine;

// MathJax's TeX-to-SVG conversion in a QJSEngine. The bundle is loaded on the
// first conversion (that takes a few tenths of a second); the engine belongs
// to the thread that made the first call, and every call must come from it.
class MathJaxEngine {
public:
    struct Result {
        bool ok = false;
        QString svg;   // the <svg> element when ok
        QString error; // MathJax's message (or why the bundle failed to load)
    };

    explicit MathJaxEngine(QString bundlePath = QStringLiteral(":/mathjax/mathjax.js"));
    ~MathJaxEngine();
    MathJaxEngine(const MathJaxEngine &) = delete;
    MathJaxEngine &operator=(const MathJaxEngine &) = delete;

    // TeX errors come back as a result with ok false; nothing throws.
    Result tex2svg(const QString &source, bool display);
    // Whether the bundle loaded, so that a failed result is a TeX error.
    bool isLoaded() const { return m_loadError.isEmpty(); }

private:
    void load();

    QString m_bundlePath;
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_convert;
    QString m_loadError;
};
