#pragma once

// Loads the embedded fonts and picks the control density of the platform;
// runs once per process, before any QML is loaded.
void prepareTheme();
