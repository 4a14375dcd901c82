#include "storage/random_id.h"

#include <QRandomGenerator>

QString newRandomId()
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    constexpr int length = 21;
    quint32 draws[length];
    QRandomGenerator::system()->fillRange(draws);
    QString id(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        // 64 divides 2^32, so the low six bits are uniform.
        id[i] = QLatin1Char(alphabet[draws[i] & 63]);
    }
    return id;
}
