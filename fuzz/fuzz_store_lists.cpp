// libFuzzer target: list and settings files through the profile list, macro store and settings readers.
#include "store/AtomicFile.h"
#include "store/testing/FuzzEntries.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace {

// One private folder per fuzzing process, reused for every input.
const std::filesystem::path& Sandbox() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "holta-fuzz-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        holta::store::testing::SetFlushToDisk(false); // a throw-away sandbox
        return std::filesystem::path(pattern) / "sandbox";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!holta::store::testing::FuzzStoreLists(std::span(data, size), Sandbox())) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
