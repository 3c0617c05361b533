#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace holta::store::testing {

// Entry points shared by the libFuzzer targets and the deterministic
// random-input tests. Each feeds outside data through the real readers and
// returns false when an invariant is broken (a crash is caught by the
// sanitizers or the fuzzer itself). `sandbox` is an empty folder owned by the
// caller; the entries create and clear what they need below it.

// Parse, re-format and re-parse a JSON document.
[[nodiscard]] bool FuzzJsonDocument(std::span<const std::uint8_t> bytes);

// The bytes as a profile file, read and rewritten by every profile class.
[[nodiscard]] bool FuzzProfileFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& sandbox);

// The first bytes choose the area size and macro count; the rest is a macro
// file whose "Events" fill every macro. Checks the image layout.
[[nodiscard]] bool FuzzMacroImage(std::span<const std::uint8_t> bytes);

// The bytes as every list and settings file of a user folder; runs the
// operations on them and checks that nothing is written outside the sandbox.
[[nodiscard]] bool FuzzStoreLists(std::span<const std::uint8_t> bytes, const std::filesystem::path& sandbox);

} // namespace holta::store::testing
