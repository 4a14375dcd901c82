/*
 * Builds the storage exceptions, whose texts are handed to std::runtime_error as UTF-8. A
 * ValidationError carries its problems twice: joined into the message and as a list for callers.
 */
#include "storage/database_error.h"

namespace {
QString describe(const QString &table, const QList<ValidationError::Problem> &problems)
{
    QStringList parts;
    for (const auto &problem : problems) {
        parts << problem.column + QStringLiteral(": ") + problem.reason;
    }
    // Problems a: empty and b: too long on table t give "Invalid row for t: a: empty; b: too
    // long".
    return QStringLiteral("Invalid row for %1: %2").arg(table, parts.join(QStringLiteral("; ")));
}
} // namespace

DatabaseError::DatabaseError(int extendedCode, const QString &message)
    : std::runtime_error(message.toStdString()), m_extendedCode(extendedCode)
{
}

ValidationError::ValidationError(const QString &table, const QList<Problem> &problems)
    : std::runtime_error(describe(table, problems).toStdString()), m_problems(problems)
{
}

QStringList ValidationError::columns() const
{
    // Keeps the order of the problems; a column with two problems appears twice.
    QStringList result;
    for (const auto &problem : m_problems) {
        result << problem.column;
    }
    return result;
}

NotFoundError::NotFoundError(const QString &message) : std::runtime_error(message.toStdString()) {}

TooManyRowsError::TooManyRowsError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
