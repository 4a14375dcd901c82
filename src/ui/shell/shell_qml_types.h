#pragma once

class QQmlEngine;

// Makes the router, the restart wrapper, the shell services and the card line
// settings known to QML as singletons of the module Vintrel, and lets the
// engine find that module in the resources.
void registerShellQmlTypes(QQmlEngine &engine);
