#pragma once

class QQmlEngine;

// Prepares an engine for the application's QML: the fonts and control
// density, the interface language, the formula images and the routes of the
// screens. The C++ types reach QML through the modules imported here.
void prepareEngine(QQmlEngine &engine);

// The style of the controls and the renderer that draws them, chosen as the
// application chooses them: before the first window is made.
void chooseStyleAndRenderer();
