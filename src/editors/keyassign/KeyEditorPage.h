#pragma once

#include "store/ProfileRecords.h"

#include <functional>
#include <optional>

namespace holta::store {
class CMacroStore;
}

namespace holta::editors {

// Which kind of page the key editor serves. Keyboards offer no DPI switch
// and no recoil-data key.
enum class KeyEditorDeviceKind { Keyboard = 1, Mouse = 2 };

// Outcome of the page's save-and-download of its key assignments.
struct KeySaveResult {
    // Result of the device writes (1 success, else a command result code).
    int deviceResult = 0;
    // Above 0: the macros the keys use do not fit into the device by this
    // many; then nothing was downloaded and the profile was not committed.
    int macroSurplus = 0;
    // The page refused to send anything because it has not read the device
    // whole; the edits are kept in the profile and the window says why.
    bool notRead = false;
};

// What the key assignment editor needs from the keyboard or mouse page it
// sits on. All calls come on the user-interface thread.
class KeyEditorPage {
public:
    virtual ~KeyEditorPage() = default;

    [[nodiscard]] virtual KeyEditorDeviceKind DeviceKind() const = 0;

    // Current and default assignment of the key at a layout position, each
    // with keyIndex = position. Nothing when the page has no such key.
    [[nodiscard]] virtual std::optional<store::KeyMapEntry> KeyEntry(int position) const = 0;

    // Replaces the entry of key entry.current.keyIndex in the key list and in
    // the profile data, and redraws the key names on the page. Restoring a
    // key's default is storing an entry whose current equals its default.
    virtual void StoreKeyEntry(const store::KeyMapEntry& entry) = 0;

    // "key_butt_prosave": writes the macros the key list uses, then the key
    // table, then commits the profile file; stops after a macro surplus. The
    // device work runs off the user-interface thread: `done` is called on
    // it later (never for a page that has gone).
    virtual void SaveAndDownload(std::function<void(KeySaveResult)> done) = 0;

    // The page's macros; the macro combo lists MacroNames() in list order.
    [[nodiscard]] virtual const store::CMacroStore& MacroStore() const = 0;
};

} // namespace holta::editors
