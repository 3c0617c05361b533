/*
 * Reads and writes the keyboard members of the profile entry that Entry() gives: the
 * "SystemStages" object, plus the "CustomLightMode" colour groups and group index. Each read and
 * each write also keeps its last record, colours or group in m_system, m_colours or m_customGroup.
 * Reading colours also writes to the entry: missing colours and a non-array group are filled in,
 * so a later save of the entry holds them.
 */
#include "store/KeyboardProfile.h"

#include "store/JsonAccess.h"
#include "store/ProfileValidation.h"

#include <algorithm>

namespace holta::store {

namespace {

using json::Get;
using json::ToByte;
using json::ToWord;

// Only the groups the keyboard has are read or created: a damaged group
// number must not grow the file by hundreds of groups. Colours per group are
// bounded by the largest key table.
constexpr int kMaxGroup = kCustomGroupCount - 1;
constexpr int kMaxColours = 512;

Json::Value ColourToJson(const CustomColour& colour) {
    Json::Value value(Json::objectValue);
    value["Red"] = colour.red;
    value["Green"] = colour.green;
    value["Blue"] = colour.blue;
    value["Alpha"] = colour.alpha;
    return value;
}

} // namespace

KeyboardSystemRecord CKeyboardProfiledata::ReadKeyboardSystem() {
    const Json::Value& stages = json::Touch(Entry(), "SystemStages");
    KeyboardSystemRecord record;
    // Without a "SystemStages" member the record stays default-constructed, and that default is
    // still cached in m_system.
    if (!stages.isNull()) {
        record.repeat = ToWord(Get(stages, "Repeat"));
        record.repeatDelay = ToWord(Get(stages, "RepeatDelay"));
        record.key6Flag = ToWord(Get(stages, "Key6Flag"));
        record.pollingRate = ToWord(Get(stages, "PollingRate"));
        record.wFlag = ToWord(Get(stages, "WFlag"));
        record.winFlag = ToWord(Get(stages, "WinFlag"));
    }
    m_system = record;
    return record;
}

void CKeyboardProfiledata::WriteKeyboardSystem(const KeyboardSystemRecord& record) {
    m_system = record;
    Json::Value& stages = json::MakeObject(json::Member(Entry(), "SystemStages"));
    stages["Repeat"] = record.repeat;
    stages["RepeatDelay"] = record.repeatDelay;
    stages["Key6Flag"] = record.key6Flag;
    stages["PollingRate"] = record.pollingRate;
    stages["WFlag"] = record.wFlag;
    stages["WinFlag"] = record.winFlag;
}

std::vector<CustomColour> CKeyboardProfiledata::ReadCustomColours(int group, int count) {
    // An out-of-range request leaves the entry untouched and returns default colours, with the
    // count held to 0..kMaxColours: group 99 with count 600 gives 512 colours, and count -1 gives
    // none.
    if (group < 0 || group > kMaxGroup || count < 0 || count > kMaxColours) {
        return std::vector<CustomColour>(static_cast<std::size_t>(std::max(0, std::min(count, kMaxColours))));
    }
    Json::Value& groups = json::Member(json::Member(Entry(), "CustomLightMode"), "LightColorInfo");
    Json::Value& colours = json::Element(groups, static_cast<Json::ArrayIndex>(group));
    // Anything other than an array in the group's slot, null included, is replaced by an empty
    // array, and what was there is dropped.
    if (!colours.isArray()) {
        colours = Json::Value(Json::arrayValue);
    }
    std::vector<CustomColour> result;
    result.reserve(static_cast<std::size_t>(count));
    for (Json::ArrayIndex j = 0; j < static_cast<Json::ArrayIndex>(count); ++j) {
        // Non-const operator[] extends the array, so asking for 4 colours of a 2-element group
        // leaves 4 elements; the new null ones become zero colours just below.
        Json::Value& element = colours[j];
        if (element.isNull()) {
            element = ColourToJson(CustomColour{});
        }
        result.push_back(CustomColour{ToByte(Get(element, "Red")), ToByte(Get(element, "Green")),
                                      ToByte(Get(element, "Blue")), ToByte(Get(element, "Alpha"))});
    }
    m_colours = result;
    return result;
}

void CKeyboardProfiledata::WriteCustomColours(int group, const std::vector<CustomColour>& colours) {
    // A rejected write changes neither the entry nor m_colours; an accepted one assigns only the
    // first colours.size() elements of the stored array.
    if (group < 0 || group > kMaxGroup || colours.size() > static_cast<std::size_t>(kMaxColours)) {
        return;
    }
    m_colours = colours;
    Json::Value& groups = json::Member(json::Member(Entry(), "CustomLightMode"), "LightColorInfo");
    Json::Value& stored = json::MakeArray(json::Element(groups, static_cast<Json::ArrayIndex>(group)));
    for (Json::ArrayIndex j = 0; j < colours.size(); ++j) {
        stored[j] = ColourToJson(colours[j]);
    }
}

int CKeyboardProfiledata::ReadCustomGroup() {
    const Json::Value& mode = json::Touch(Entry(), "CustomLightMode");
    // A stored index outside 0..kMaxGroup is clamped, so -3 reads as 0.
    m_customGroup = std::clamp(json::ToInt32(Get(mode, "CustomLightModeGroupIndex")), 0, kMaxGroup);
    return m_customGroup;
}

void CKeyboardProfiledata::WriteCustomGroup(int group) {
    // The group is stored as given; only the next ReadCustomGroup clamps it.
    m_customGroup = group;
    json::Member(json::Member(Entry(), "CustomLightMode"), "CustomLightModeGroupIndex") = group;
}

} // namespace holta::store
