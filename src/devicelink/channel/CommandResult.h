#pragma once

namespace holta::link {

// Results of every device command. Callers test for kOk; nothing is retried.
inline constexpr int kOk = 1;                 // answer received, status accepted
inline constexpr int kNoAnswer = 0;           // not connected, no (matching) answer in time, or record closed
inline constexpr int kWriteFailed = -1;       // the request could not be written
inline constexpr int kUnreachable = -101;     // the receiver answered that its device is not reachable
inline constexpr int kRejected = -102;        // answer status 0xFF
inline constexpr int kDeviceError = -103;     // answer status 0xFE
inline constexpr int kInvalidArgument = -201; // key-table bank other than 0

// Short English description of a result, for diagnostics and the CLI.
const char* ResultText(int result);

} // namespace holta::link
