#pragma once

class QQmlEngine;

// Installs the "formula" image provider, with a formula renderer owned by the
// engine, which the reading view's HTML refers to.
void installFormulaImages(QQmlEngine &engine);
