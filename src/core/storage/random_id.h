#pragma once

#include <QString>

// A new random identifier: 21 characters from the URL-safe alphabet, drawn by
// a cryptographically secure generator.
QString newRandomId();
