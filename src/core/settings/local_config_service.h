#pragma once

#include <QSizeF>

// Device-local window and list preferences kept in the settings store.
class LocalConfigService {
public:
    // The stored window size in logical pixels, 400 x 800 when nothing usable is
    // stored; prints it as "Window size, width: 400.0 height: 800.0".
    static QSizeF readWindowSize();
    // Stores the width, then the height.
    static void writeWindowSize(const QSizeF &size);
    // Whether the children list also shows referenced cards; false when unset.
    static bool readListChildrenWithReferences();
    static void writeListChildrenWithReferences(bool value);
};
