/*
 * Looks up the requested source text in the Messages table while its Chinese flag is set;
 * otherwise it returns a null text, which lets Qt go on to the key itself.
 */
#include "ui/i18n/table_translator.h"

#include "ui/i18n/messages.h"

void TableTranslator::setChinese(bool chinese)
{
    m_chinese = chinese;
}

bool TableTranslator::isChinese() const
{
    return m_chinese;
}

QString TableTranslator::translate(const char *context, const char *sourceText,
                                   const char *disambiguation, int n) const
{
    Q_UNUSED(context)
    Q_UNUSED(disambiguation)
    Q_UNUSED(n)
    if (!m_chinese || !sourceText) {
        return QString();
    }
    return Messages::chinese(QString::fromUtf8(sourceText));
}

bool TableTranslator::isEmpty() const
{
    return false;
}
