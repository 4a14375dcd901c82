#include "ui/i18n/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

QString Messages::translate(const char *key, const QVariantMap &parameters)
{
    return fill(QCoreApplication::translate(context, key), parameters);
}

QString Messages::fill(const QString &text, const QVariantMap &parameters)
{
    if (parameters.isEmpty()) {
        return text;
    }
    QStringList names = parameters.keys();
    std::ranges::sort(names,
                      [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (QString &name : names) {
        name = QRegularExpression::escape(name);
    }
    // One pass over the text, so a filled-in value is never filled in again.
    const QRegularExpression placeholder(QStringLiteral("@(%1)").arg(names.join(u'|')));
    QString filled;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        filled += QStringView(text).sliced(copied, match.capturedStart() - copied);
        filled += parameters.value(match.captured(1)).toString();
        copied = match.capturedEnd();
    }
    filled += QStringView(text).sliced(copied);
    return filled;
}
