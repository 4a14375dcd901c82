#pragma once

#include <QSizeF>
#include <QString>

// Texts of numbers and sizes for the console lines: a whole number keeps one
// decimal ("400.0"), any other number has its shortest exact digits ("1024.5").
QString doubleText(double value);
// "Size(1024.0, 700.0)".
QString sizeText(const QSizeF &size);
