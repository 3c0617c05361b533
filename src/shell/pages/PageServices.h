#pragma once

#include "editors/capture/InputCapture.h"
#include "editors/keyassign/KeyEditorPrompts.h"
#include "editors/lighting/LightEditorPrompts.h"
#include "editors/macro/MacroPrompts.h"
#include "editors/profile/ProfilePrompts.h"
#include "store/DataFolders.h"

#include <QString>

#include <functional>

namespace holta::shell {

// What the window gives every device page view: texts, the dialogs behind
// the editors' questions, the input capture they share and the folders.
struct PageServices {
    std::function<QString(const QString& key)> text;
    editors::ProfilePrompts profilePrompts;
    editors::KeyEditorPrompts keyPrompts;
    editors::LightEditorPrompts lightPrompts;
    editors::MacroPrompts macroPrompts;
    editors::InputCapture* capture = nullptr;   // owned by the window
    store::DataFolders folders{{}, {}, {}};
};

} // namespace holta::shell
