/*
 * Reads the XML in one pass, keeping the latest `name` text as the context for each `source` that
 * follows it.
 */
#include "ts_messages.h"

#include <QXmlStreamReader>

QList<TsMessage> readTsMessages(QIODevice &catalogue)
{
    QList<TsMessage> messages;
    QString context;
    QXmlStreamReader xml(&catalogue);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            // A child element inside the text counts as an error and empties the result.
            messages.append({context, xml.readElementText()});
        }
    }
    return xml.hasError() ? QList<TsMessage>() : messages;
}
