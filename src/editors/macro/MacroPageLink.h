#pragma once

#include "store/ProfileRecords.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace holta::editors {

// What the macro editor needs from the device page that hosts it. Macro
// numbers in key assignments are positions in the macro list, so the page
// hears about every change of the list. Missing callbacks do nothing (a page
// without keys, such as a test, leaves the key callbacks empty).
struct MacroPageLink {
    // The page's current (open profile's) key list.
    std::function<std::vector<store::KeyMapEntry>()> currentKeys;
    // Stores a changed key list in the page's profile object.
    std::function<void(const std::vector<store::KeyMapEntry>&)> storeKeys;
    // The stored key list changed: redraw the key labels and write keys and
    // macros to the device as the key editor's save does.
    std::function<void()> keysChanged;
    // The macro names in list order, after add, rename, delete and import:
    // the key editor's macro combo box shows these.
    std::function<void(const QStringList& names)> macroNamesChanged;
    // Recording started (true) or ended (false): the window turns device
    // switching off while it runs.
    std::function<void(bool recording)> recordingChanged;
    // Element of a profile file's "Device" array that holds this page's entry.
    int profileEntryIndex = 0;
};

} // namespace holta::editors
