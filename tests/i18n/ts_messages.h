#pragma once

#include <QIODevice>
#include <QList>
#include <QString>

// One message of a Qt Linguist catalogue (.ts): its context and source text.
struct TsMessage {
    QString context;
    QString source;
};

// The messages of a .ts catalogue in file order; an empty list when it is not
// well-formed XML.
QList<TsMessage> readTsMessages(QIODevice &catalogue);
