#pragma once

#include <QString>
#include <QStringView>

// A new random identifier: 21 characters from the URL-safe alphabet, drawn by
// a cryptographically secure generator.
QString newRandomId();

// True when the text has the shape of such an identifier.
bool hasRandomIdShape(QStringView text);
