/*
 * Formats numbers in fixed notation without an exponent; a value equal to its own truncation gets
 * ".0", so -2 gives "-2.0" and 0.25 stays "0.25".
 */
#include "settings/number_text.h"

#include <QLocale>
#include <cmath>

QString doubleText(double value)
{
    if (value == std::trunc(value)) {
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    }
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString sizeText(const QSizeF &size)
{
    return QStringLiteral("Size(%1, %2)").arg(doubleText(size.width()), doubleText(size.height()));
}
