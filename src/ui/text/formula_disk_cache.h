#pragma once

#include "mathjax_engine.h"

#include <QString>
#include <optional>

// MathJax's answers kept on disk between runs, so formulas typeset once show
// typeset from the first frame of the next start. One small file a formula
// (its SVG, or the TeX error) in a folder of the cache directory, named by a
// hash of the formula, whether it is displayed, and the typesetter's version.
// The folder is bounded: past its size the least recently used files go.
// Deleting it only costs typesetting time. Safe to use from several threads.
class FormulaDiskCache {
public:
    static constexpr qint64 defaultMaximumBytes = 32 * 1024 * 1024;

    explicit FormulaDiskCache(QString folder, qint64 maximumBytes = defaultMaximumBytes);

    // The folder of the application's cache directory.
    static QString standardFolder();

    std::optional<MathJaxEngine::Result> find(const QString &source, bool display) const;
    // Keeps the answer; a failed write only means it is typeset again.
    void store(const QString &source, bool display, const MathJaxEngine::Result &result) const;
    // Removes the least recently used files until the folder fits.
    void trim() const;

private:
    QString pathFor(const QString &source, bool display) const;

    QString m_folder;
    qint64 m_maximumBytes;
};
