/*
 * Runs one sound request against SimMemory. Begin and end transfer, host light control and the
 * receiver link query are handled inline; any other code is looked up in kAreaCommands, which ties
 * it to one memory area and a direction. Transfer checks bounds and copies, and the status is
 * written into the answer last. A code absent from the table, or one whose area is empty on this
 * device, keeps the rejected status.
 */
#include "sim/SimCommands.h"

#include <algorithm>

namespace holta::sim {

namespace {

enum class Direction { Read, Write };

struct AreaCommand {
    std::uint8_t code;
    // A pointer to member, so one table entry can name any vector area of a SimMemory.
    std::vector<std::uint8_t> SimMemory::*area;
    Direction direction;
};

constexpr AreaCommand kAreaCommands[] = {
    {code::kReadDeviceInfo, &SimMemory::info, Direction::Read},
    {code::kReadSettings, &SimMemory::settings, Direction::Read},
    {code::kWriteSettings, &SimMemory::settings, Direction::Write},
    {code::kReadKeyTable, &SimMemory::keyTable, Direction::Read},
    {code::kWriteKeyTable, &SimMemory::keyTable, Direction::Write},
    {code::kWriteKeyColours, &SimMemory::keyColours, Direction::Write},
    {code::kStreamLightFrame, &SimMemory::lightFrame, Direction::Write},
    {code::kWriteMacroData, &SimMemory::macros, Direction::Write},
    {code::kWriteRecoilData, &SimMemory::recoil, Direction::Write},
    {code::kReadPowerStatus, &SimMemory::power, Direction::Read},
    {code::kReadKeyLedTable, &SimMemory::keyLeds, Direction::Read},
};

std::uint8_t Transfer(std::vector<std::uint8_t>& area, Direction direction, const Frame& request, Frame& answer) {
    const std::size_t length = request[frame::kLength];
    const std::size_t offset = FrameOffset(request);
    // offset is checked against the size first, then length against size minus offset, so offset
    // plus length cannot overflow. For example, area 100, offset 90, length 20 fails because 20 >
    // 10.
    if (length > frame::kMaxData || offset > area.size() || length > area.size() - offset) {
        return frame::kStatusDeviceError;
    }
    const auto at = area.begin() + static_cast<std::ptrdiff_t>(offset);
    if (direction == Direction::Read) {
        // A read fills only `length` data bytes; the rest of the answer stays as the caller built
        // it.
        std::copy_n(at, length, answer.begin() + frame::kData);
    } else {
        std::copy_n(request.begin() + frame::kData, length, at);
    }
    return frame::kStatusOk;
}

} // namespace

void ExecuteCommand(SimMemory& memory, const Frame& request, Frame& answer) {
    const std::uint8_t c = request[frame::kCode];
    std::uint8_t status = frame::kStatusRejected;
    switch (c) {
    case code::kBeginTransfer:
    case code::kEndTransfer:
        status = frame::kStatusOk;
        break;
    case code::kHostLightControl:
        // Only a device with per-key colours lets the host drive its lights.
        if (!memory.keyColours.empty()) {
            // The flag stays set; nothing here clears it.
            memory.hostLightControl = true;
            status = frame::kStatusOk;
        }
        break;
    case code::kQueryReceiverLink:
        answer[frame::kData] = frame::kPresent;
        status = frame::kStatusOk;
        break;
    default: {
        const auto* command = std::find_if(std::begin(kAreaCommands), std::end(kAreaCommands),
                                           [c](const AreaCommand& a) { return a.code == c; });
        if (command != std::end(kAreaCommands) && !(memory.*(command->area)).empty()) {
            status = Transfer(memory.*(command->area), command->direction, request, answer);
        }
        break;
    }
    }
    answer[frame::kStatus] = status;
}

} // namespace holta::sim
