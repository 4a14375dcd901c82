/*
 * Writes times as local-time text. humanizedTime cuts its short form out of the text of
 * isoLocalDateTime by position, so the layout of the one must not change without the other.
 * timestampString uses a pattern of its own.
 */
#include "cards/time_texts.h"

QString humanizedTime(const QDateTime &time, bool withYear)
{
    const QString iso = isoLocalDateTime(time);
    // In "2023-05-06T12:34:56.789" offset 2 skips the century and offset 5 the year with its dash.
    // The last colon ends the cut, so the seconds go: "05-06 12:34".
    const qsizetype start = withYear ? 2 : 5;
    const qsizetype end = iso.lastIndexOf(QLatin1Char(':'));
    // An invalid time has an empty ISO text, so the colon is not found and end is -1.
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

// Written digit by digit: listings write two for every card, and the general
// formatter parses its pattern each time. Years of other than four digits
// take the general way.
QString isoLocalDateTime(const QDateTime &time)
{
    if (!time.isValid()) {
        return {};
    }
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    if (date.year() < 1000 || date.year() > 9999) {
        return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    }
    const QTime clock = local.time();
    char text[] = "yyyy-MM-ddTHH:mm:ss.zzz";
    // Writes from the last digit back and pads with zeros: put(5, 7, 2) sets "07" at offsets 5 and
    // 6. The separators of the template stay untouched.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) {
            text[at + i] = char('0' + value % 10);
        }
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    put(11, clock.hour(), 2);
    put(14, clock.minute(), 2);
    put(17, clock.second(), 2);
    put(20, clock.msec(), 3);
    // sizeof also counts the closing null character, which must stay out of the string.
    return QString::fromLatin1(text, sizeof(text) - 1);
}
