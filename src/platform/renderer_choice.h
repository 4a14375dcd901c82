#pragma once

#include <QString>

// Where the screens are drawn. Without a graphics processor (on Linux, no DRI
// render node: a virtual machine, a remote desktop, a container), OpenGL is
// emulated on the processor, and Qt Quick's own software renderer shows the
// same screens sooner and with far less memory. A renderer chosen through
// Qt's variables (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left as chosen.
namespace RendererChoice {
// devices: the folder of the render nodes (/dev/dri on Linux).
bool prefersSoftware(const QString &devices = QStringLiteral("/dev/dri"));
} // namespace RendererChoice
