#pragma once

class QQmlEngine;

// Makes card text known to the engine: the "formula" image provider with a
// formula renderer owned by the engine, and the CardTextDocument type (module
// "Vintrel") that the CardText component builds on.
void registerCardText(QQmlEngine &engine);
