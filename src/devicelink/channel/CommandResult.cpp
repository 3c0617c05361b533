/*
 * Maps each result code to a short English text for diagnostics. Any value outside the listed
 * constants, including positive values other than kOk, falls through to "unknown result".
 */
#include "devicelink/channel/CommandResult.h"

namespace holta::link {

const char* ResultText(int result) {
    switch (result) {
    case kOk:
        return "success";
    case kNoAnswer:
        return "no answer from the device (not connected or timed out)";
    case kWriteFailed:
        return "the request could not be written";
    case kUnreachable:
        return "the receiver cannot reach its device";
    case kRejected:
        return "the device rejected the command";
    case kDeviceError:
        return "the device reported an error";
    case kInvalidArgument:
        return "invalid argument";
    default:
        return "unknown result";
    }
}

} // namespace holta::link
