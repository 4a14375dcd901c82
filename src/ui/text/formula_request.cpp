/*
 * Hashes the fields of a request into one fixed-length hexadecimal name.
 */
#include "formula_request.h"

#include <QCryptographicHash>

QString FormulaRequest::id() const
{
    // The source comes last because it may contain the separator itself. Measures keep six
    // significant digits: 12.34567 and 12.34568 both give 12.3457.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|")
                            .arg(display ? 1 : 0)
                            .arg(pixelSize)
                            .arg(colour.name(QColor::HexArgb))
                            .arg(ascent, 0, 'g', 6)
                            .arg(descent, 0, 'g', 6)
                            .arg(xHeight, 0, 'g', 6)
                            .arg(devicePixelRatio, 0, 'g', 6) +
                        source;
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}
