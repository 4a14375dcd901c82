#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Raised when the parser expects a pattern at its offset and it is not there.
class ParseException : public std::exception {
public:
    ParseException(QString remained, QString pattern);

    const QString &remained() const { return m_remained; }
    const QString &pattern() const { return m_pattern; }

    // "Expect [<pattern>], found [<first 100 characters of the rest>...]"
    QString toString() const;
    const char *what() const noexcept override;

private:
    QString m_remained;
    QString m_pattern;
    QByteArray m_message;
};
