/*
 * Prepares statements that take a list of values: chunks splits the list, expand writes the
 * placeholders, values converts the texts for binding.
 */
#include "storage/expanded_list.h"

namespace ExpandedList {

QString placeholders(qsizetype count, int firstNumber)
{
    QStringList result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        result << QStringLiteral("?%1").arg(firstNumber + i);
    }
    return result.join(QStringLiteral(", "));
}

QString expand(const QString &statement, qsizetype count, int fixedCount)
{
    QString result = statement;
    // With fixedCount 1 and count 3, "IN (…)" becomes "IN (?2, ?3, ?4)".
    return result.replace(QStringLiteral("…"), placeholders(count, fixedCount + 1));
}

QList<QStringList> chunks(const QStringList &values, int limit)
{
    QList<QStringList> result;
    // Five values with limit 2 give chunks of 2, 2 and 1; limit must be positive or the loop never
    // advances.
    for (qsizetype start = 0; start < values.size(); start += limit) {
        result.append(values.mid(start, limit));
    }
    if (result.isEmpty()) {
        result.append(QStringList());
    }
    return result;
}

SqlValues values(const QStringList &texts)
{
    SqlValues result;
    result.reserve(texts.size());
    for (const QString &text : texts) {
        result.append(text);
    }
    return result;
}

} // namespace ExpandedList
