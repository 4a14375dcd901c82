#pragma once

#include <QDateTime>
#include <QString>

// «05-06 12:34», or with the year «23-05-06 12:34».
QString humanizedTime(const QDateTime &time, bool withYear = false);
// "yyMMddHHmmss", for file names.
QString timestampString(const QDateTime &time = QDateTime::currentDateTime());
// ISO 8601 local date-time with milliseconds and no zone, as in the card JSON form.
QString isoLocalDateTime(const QDateTime &time);
