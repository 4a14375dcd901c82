#pragma once

class QQmlEngine;

// Makes card text known to the engine: the "formula" image provider with a
// formula renderer owned by the engine, and the types (module "Vintrel") the
// CardText and StyledTextEdit components build on: CardTextDocument for
// reading, CardEditingDocument for styled editing.
void registerCardText(QQmlEngine &engine);
