#include "storage/random_id.h"

#include <QRandomGenerator>

QString newRandomId()
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    constexpr int length = 21;
    QString id(length, Qt::Uninitialized);
    auto *generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        id[i] = QLatin1Char(alphabet[generator->bounded(64)]);
    }
    return id;
}
