/*
 * Builds the message once at construction, because what() may not throw and its pointer must stay
 * valid as long as the exception does.
 */
#include "parse_exception.h"

ParseException::ParseException(QString remained, QString pattern)
    : m_remained(std::move(remained)), m_pattern(std::move(pattern)), m_message(toString().toUtf8())
{
}

QString ParseException::toString() const
{
    return QStringLiteral("Expect [") + m_pattern + QStringLiteral("], found [") +
           m_remained.left(100) + QStringLiteral("...]");
}

const char *ParseException::what() const noexcept
{
    return m_message.constData();
}
