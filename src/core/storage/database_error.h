#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// An error reported by SQLite, with its extended result code.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int extendedCode, const QString &message);
    int extendedCode() const { return m_extendedCode; }
    int primaryCode() const { return m_extendedCode & 0xff; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_extendedCode;
};

// A write refused before it reached SQLite; lists every offending column.
class ValidationError : public std::runtime_error {
public:
    struct Problem {
        QString column;
        QString reason;
    };
    ValidationError(const QString &table, const QList<Problem> &problems);
    const QList<Problem> &problems() const { return m_problems; }
    QStringList columns() const;

private:
    QList<Problem> m_problems;
};

// A read that expects exactly one row found none, or a lookup found nothing.
class NotFoundError : public std::runtime_error {
public:
    explicit NotFoundError(const QString &message);
};

// A single-row read found more than one row.
class TooManyRowsError : public std::runtime_error {
public:
    explicit TooManyRowsError(const QString &message);
};
