// Random and mutated inputs through the fuzz entry points, with fixed seeds
// so that every build runs the same cases.
#include "TempFolder.h"
#include "store/testing/FuzzEntries.h"

#include <gtest/gtest.h>
#include <random>

namespace holta::store {
namespace {

using test::TempFolder;

// Shipped data folder, baked in at build time, from which the real device and light files are
// taken as extra seeds.
const std::filesystem::path kShipped = HOLTA_DEFAULT_DATA_DIR;

// Seed documents: small hand-made ones and the shipped files.
std::vector<std::string> Seeds() {
    // The hand-made seeds carry large numbers, path-like UUID and Guid strings, an empty UUID, two
    // profile names differing only in case, delays given as text, deep array nesting and a
    // comment-only text.
    std::vector<std::string> seeds = {
        R"({"Device":[{"LightInfo":{"SelectItem":12,"MultiColor":7},"KeyList":[{"Assignment":66051}],
            "CustomLightMode":{"CustomLightModeGroupIndex":3,"LightColorInfo":[[{"Red":1}]]},
            "DPIStages":{"StageActive":9,"StageDPIs":[{"StageDPIX":70000}]},
            "SystemSetStages":{"EqType":13,"CustomEqSeletIndex":2000000000}}]})",
        R"({"profilelist":[{"profilename":"A","profileUUID":"../../x"},{"profilename":"a","profileUUID":""}],
            "profileselect":99,"MacroInfo":[{"MacroName":"m","Guid":"/etc/passwd"},{"Guid":".."}],
            "LightInfo":[[{"LightName":"L","Guid":"../up"}]],"Language":[{"Language_ID":"x"}]})",
        R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"50"},{"Type":200,"Delay":"99999999999"}]})",
        R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
        "// comment only\n",
    };
    // ReadText yields "<missing>" for an absent file, so a missing shipped file still becomes a
    // seed with that text instead of stopping the test.
    for (const char* name : {"keyboard.Json", "mouse.Json", "HD.Json", "default_light.json"}) {
        seeds.push_back(test::ReadText(kShipped / name));
    }
    return seeds;
}

// Flips, inserts, deletes or truncates a few bytes of `text`.
std::vector<std::uint8_t> Mutate(const std::string& text, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Between 1 and 8 edits per input.
    const int edits = 1 + static_cast<int>(random() % 8);
    // The loop stops once every byte is gone, since `random() % bytes.size()` would otherwise
    // divide by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = static_cast<std::uint8_t>(random());
            break;
        case 1:
            // Inserts one of the 12 characters of the literal, where "0-9" is three plain
            // characters and not a range; `% 12` never reaches the terminating zero.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<std::uint8_t>("{}[]\",:0-9e\\"[random() % 12]));
            break;
        case 2:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        default:
            // Keeps only the first `at` bytes; with `at` 0 the input becomes empty and ends the
            // edits.
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random) {
    // Length 0 to 255, so an empty input is among the cases.
    std::vector<std::uint8_t> bytes(random() % 256);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Inputs for one entry point: raw random bytes and mutated seeds.
std::vector<std::vector<std::uint8_t>> Inputs(unsigned seed, int count) {
    // A fixed seed gives the same inputs on every run, but any added or removed `random()` call
    // shifts every later input.
    std::mt19937 random(seed);
    const std::vector<std::string> seeds = Seeds();
    std::vector<std::vector<std::uint8_t>> inputs;
    // The unmutated seeds come first, so there are `seeds.size() + count` inputs in all.
    for (const std::string& text : seeds) {
        inputs.emplace_back(text.begin(), text.end());
    }
    for (int i = 0; i < count; ++i) {
        // Indices 0, 4, 8 and so on get raw bytes; the rest mutate a seed picked at random.
        inputs.push_back(i % 4 == 0 ? RandomBytes(random) : Mutate(seeds[random() % seeds.size()], random));
    }
    return inputs;
}

TEST(RandomInput, JsonDocumentsSurviveAReformat) {
    for (const auto& input : Inputs(1, 2000)) {
        // On failure the offending input is printed as text so it can be replayed.
        EXPECT_TRUE(testing::FuzzJsonDocument(input)) << std::string(input.begin(), input.end());
    }
}

TEST(RandomInput, ProfileFilesNeverBreakTheProfileClasses) {
    TempFolder folder;
    // One sandbox folder serves every input of this test.
    for (const auto& input : Inputs(2, 150)) {
        EXPECT_TRUE(testing::FuzzProfileFile(input, folder / "sandbox"))
            << std::string(input.begin(), input.end());
    }
}

TEST(RandomInput, MacroImagesKeepTheirLayout) {
    // A separate engine, apart from the one inside Inputs, supplies the two prefix bytes.
    std::mt19937 random(3);
    // Taken by value so the prefix is inserted into a copy.
    for (auto input : Inputs(3, 1000)) {
        // Prefix the area size and macro count the entry point takes first.
        input.insert(input.begin(),
                     {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())});
        EXPECT_TRUE(testing::FuzzMacroImage(input)) << std::string(input.begin(), input.end());
    }
}

TEST(RandomInput, ListFilesNeverLeadOutsideTheirFolder) {
    TempFolder folder;
    for (const auto& input : Inputs(4, 60)) {
        EXPECT_TRUE(testing::FuzzStoreLists(input, folder / "sandbox"))
            << std::string(input.begin(), input.end());
    }
}

} // namespace
} // namespace holta::store
