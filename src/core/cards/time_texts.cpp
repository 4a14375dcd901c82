#include "cards/time_texts.h"

QString humanizedTime(const QDateTime &time, bool withYear)
{
    const QString iso = isoLocalDateTime(time);
    const qsizetype start = withYear ? 2 : 5;
    const qsizetype end = iso.lastIndexOf(QLatin1Char(':'));
    if (end < start) {
        return {};
    }
    QString text = iso.mid(start, end - start);
    const qsizetype separator = text.indexOf(QLatin1Char('T'));
    if (separator >= 0) {
        text[separator] = QLatin1Char(' ');
    }
    return text;
}

QString timestampString(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyMMddHHmmss"));
}

QString isoLocalDateTime(const QDateTime &time)
{
    if (!time.isValid()) {
        return {};
    }
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}
