#pragma once

#include "devicelink/channel/CommandChannel.h"

namespace holta::devices {

// A write sequence framed by BeginTransfer and EndTransfer. Nothing is
// written when the device does not accept the begin frame. After a refused
// data frame the end frame still closes the transfer, so the keyboard does
// not stay in transfer mode; after a lost link (no answer, failed write,
// receiver without device) it is not sent, since it could only wait for its
// own timeout. Returns the first failure, or kOk.
template <class Body> [[nodiscard]] int RunTransfer(link::CommandChannel& channel, Body&& body) {
    const int begin = channel.BeginTransfer();
    if (begin != link::kOk) {
        return begin;
    }
    const int result = body();
    const bool refused = result == link::kRejected || result == link::kDeviceError;
    if (result != link::kOk && !refused) {
        return result;
    }
    const int end = channel.EndTransfer();
    return result != link::kOk ? result : end;
}

} // namespace holta::devices
