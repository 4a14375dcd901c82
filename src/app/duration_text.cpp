/*
 * Splits a duration into hours, minutes, seconds and microseconds, each taken from what the larger
 * units leave.
 */
#include "duration_text.h"

QString durationText(std::chrono::microseconds duration)
{
    using namespace std::chrono;
    const auto hoursPart = duration_cast<hours>(duration);
    const auto minutesPart = duration_cast<minutes>(duration - hoursPart);
    const auto secondsPart = duration_cast<seconds>(duration - hoursPart - minutesPart);
    const auto microsPart = duration - hoursPart - minutesPart - secondsPart;
    // Zero padding keeps the fields after the hours at a fixed width: 3725000042 microseconds give
    // 1:02:05.000042.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hoursPart.count())
        .arg(minutesPart.count(), 2, 10, QLatin1Char('0'))
        .arg(secondsPart.count(), 2, 10, QLatin1Char('0'))
        .arg(microsPart.count(), 6, 10, QLatin1Char('0'));
}
