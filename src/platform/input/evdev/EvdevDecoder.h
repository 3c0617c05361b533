#pragma once

#include "platform/input/evdev/EvdevEvent.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <linux/input.h>
#include <span>
#include <vector>

namespace holta::platform::evdev {

// Keys (and buttons) by evdev code, as EVIOCGKEY reports them.
using KeyBits = std::bitset<KEY_CNT>;

// Turns the byte stream of one evdev node into input events. Records may be
// split across reads. Events of a report come out when its SYN_REPORT does,
// so a report the kernel dropped (SYN_DROPPED) is discarded whole.
class EvdevDecoder {
public:
    [[nodiscard]] std::vector<InputEvent> Feed(std::span<const std::byte> bytes);

    // True once after reports were lost: some key releases may be missing, so
    // the owner should read which keys are down and call ReleaseKeysNotDown.
    [[nodiscard]] bool TakeResyncRequest();
    // Releases for keys and buttons this stream left down that `down` no
    // longer holds, so nothing stays pressed for a listener after a loss.
    [[nodiscard]] std::vector<InputEvent> ReleaseKeysNotDown(const KeyBits& down, std::int64_t timeUs);

private:
    void Decode(const input_event& record, std::vector<InputEvent>& out);
    void EndReport(std::int64_t timeUs, std::vector<InputEvent>& out);
    void DiscardReport();

    std::array<std::byte, sizeof(input_event)> m_partial{};
    std::size_t m_partialSize = 0;
    std::vector<InputEvent> m_report;
    MotionEvent m_motion;
    bool m_hasMotion = false;
    bool m_dropping = false;
    bool m_resyncWanted = false;
    KeyBits m_down;
    std::bitset<5> m_buttonsDown; // by MouseButton
};

} // namespace holta::platform::evdev
