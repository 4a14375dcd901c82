#pragma once

#include "formula_lookup.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class FormulaCache;
class FormulaDiskCache;
class FormulaQueue;
class FormulaTypesetter;
class QThread;

// Typesets card formulas with MathJax without blocking the interface: the
// JavaScript engine runs on a low-priority worker thread started at the first
// formula, requests queue up for it newest first, and finished formulas go
// into a cache that views and the "formula" image provider read. Lives on the
// interface thread.
class FormulaRenderer : public QObject, public FormulaLookup {
    Q_OBJECT

public:
    // With a disk cache, formulas typeset in an earlier run are drawn at
    // once from their kept SVG, and new ones are kept there.
    explicit FormulaRenderer(QObject *parent = nullptr,
                             std::shared_ptr<FormulaCache> cache = nullptr,
                             std::shared_ptr<const FormulaDiskCache> diskCache = nullptr);
    ~FormulaRenderer() override;

    // A cached formula at once; otherwise nothing, and the formula is queued
    // (once) for typesetting, announced by formulaFinished.
    std::optional<FormulaImage> lookup(const FormulaRequest &request) override;

    std::shared_ptr<const FormulaCache> cache() const;

    // While held, formulas queue up without starting the worker: start-up
    // keeps the JavaScript engine's load out of its own way. Releasing
    // typesets what queued meanwhile.
    void holdWorker();
    void releaseWorker();

signals:
    void formulaFinished(const QString &id);

private:
    void startWorker();
    void typesetNewestQueued();
    void onFinished(const QString &id);

    std::optional<FormulaImage> fromDisk(const FormulaRequest &request);

    std::shared_ptr<FormulaCache> m_cache;
    std::shared_ptr<const FormulaDiskCache> m_diskCache;
    std::shared_ptr<FormulaQueue> m_queue;
    QThread *m_thread = nullptr;
    FormulaTypesetter *m_typesetter = nullptr;
    QSet<QString> m_queued;
    bool m_held = false;
};
