#pragma once

class QQmlEngine;

// Makes the root state, the home controller, the card list model and the
// GlobalState singleton known to QML (module Vintrel).
void registerHomeQmlTypes(QQmlEngine &engine);
