/*
 * Reads and writes the headset sections of a profile entry: the system settings, the ten-band
 * equaliser presets, the indexed custom curves and their names. Band readers fetch their curve
 * through json::Element, which grows the array and creates a missing curve as ten zero bands, so
 * reading alters the entry. PresetIndex maps every preset number before use, and the custom preset
 * is skipped by both preset accessors. Index checks keep a stray custom index from growing the
 * curve array without bound.
 */
#include "store/HeadsetProfile.h"

#include "store/JsonAccess.h"

namespace holta::store {

namespace {

using json::Get;
using json::ToInt32;

// Custom curves are limited to a handful by the editor; an index beyond this
// comes only from a damaged file and must not grow the array without bound.
constexpr int kMaxCustomCurve = 255;

// Zero, negative numbers and numbers above 13 map to 1; others pass through. For example 20 gives
// 1, 5 gives 5 and 13 gives 13.
int PresetIndex(int preset) {
    return (preset <= 0 || preset > kCustomEqPreset) ? 1 : preset;
}

// Reads the ten bands of `curve` (an element of a preset array). A missing
// curve is filled with ten zero bands in the tree.
std::vector<std::int32_t> ReadBands(Json::Value& curve) {
    // A curve that is not an array is replaced in the tree, whether it is a null just added by
    // json::Element or an object from a damaged file.
    if (!curve.isArray()) {
        curve = Json::Value(Json::arrayValue);
        for (Json::ArrayIndex b = 0; b < 10; ++b) {
            curve[b]["value"] = 0;
        }
    }
    std::vector<std::int32_t> bands;
    // Always yields ten values. In a shorter existing array the missing bands read as 0 through At
    // without being added, and bands past the tenth are ignored.
    for (Json::ArrayIndex b = 0; b < 10; ++b) {
        bands.push_back(ToInt32(Get(json::At(curve, b), "value")));
    }
    return bands;
}

void WriteBands(Json::Value& curve, const EqBands& bands) {
    // An existing array is kept, so elements past bands.size() survive. Each written band is a
    // fresh object, so other members of the old band are dropped.
    json::MakeArray(curve);
    for (Json::ArrayIndex b = 0; b < bands.size(); ++b) {
        Json::Value band(Json::objectValue);
        band["value"] = bands[b];
        curve[b] = std::move(band);
    }
}

} // namespace

HeadsetSystemRecord CHs6533Profiledata::ReadHeadsetSystem() {
    const Json::Value& stages = json::Touch(Entry(), "SystemSetStages");
    // When the section is absent, a default-constructed record is returned, and Touch leaves a
    // null member behind.
    HeadsetSystemRecord record;
    if (!stages.isNull()) {
        record.magicEnable = ToInt32(Get(stages, "MagicEnable"));
        record.magicType = ToInt32(Get(stages, "MagicType"));
        record.eqType = ToInt32(Get(stages, "EqType"));
        // The member names keep their stored spelling; changing them would stop reading existing
        // profiles.
        record.customEqSelectIndex = ToInt32(Get(stages, "CustomEqSeletIndex"));
        record.micInSelect = ToInt32(Get(stages, "MicInSelect"));
        record.micInValue = ToInt32(Get(stages, "MicInValue"));
        record.micMonitorSelect = ToInt32(Get(stages, "MicMoniterSelect"));
        record.micMonitorValue = ToInt32(Get(stages, "MicMoniterValue"));
    }
    m_system = record;
    return record;
}

void CHs6533Profiledata::WriteHeadsetSystem(const HeadsetSystemRecord& record) {
    m_system = record;
    Json::Value& stages = json::MakeObject(json::Member(Entry(), "SystemSetStages"));
    stages["MagicEnable"] = record.magicEnable;
    stages["MagicType"] = record.magicType;
    stages["EqType"] = record.eqType;
    stages["CustomEqSeletIndex"] = record.customEqSelectIndex;
    stages["MicInSelect"] = record.micInSelect;
    stages["MicInValue"] = record.micInValue;
    stages["MicMoniterSelect"] = record.micMonitorSelect;
    stages["MicMoniterValue"] = record.micMonitorValue;
}

std::vector<std::int32_t> CHs6533Profiledata::ReadEqBands(int preset) {
    const int index = PresetIndex(preset);
    if (index == kCustomEqPreset) {
        return {};
    }
    Json::Value& presets = json::Member(Entry(), "EQHzValueInfo");
    // Element pads the preset array with nulls up to `index`. Reading preset 5 from an empty array
    // adds elements 0-4 as nulls and fills element 5 with ten zero bands.
    return ReadBands(json::Element(presets, static_cast<Json::ArrayIndex>(index)));
}

void CHs6533Profiledata::WriteEqBands(int preset, const EqBands& bands) {
    const int index = PresetIndex(preset);
    if (index == kCustomEqPreset) {
        return;
    }
    WriteBands(json::Element(json::Member(Entry(), "EQHzValueInfo"), static_cast<Json::ArrayIndex>(index)),
               bands);
}

std::vector<std::int32_t> CHs6533Profiledata::ReadCustomEqBands(int index) {
    // An index outside 0-255 gives ten zeros and leaves the tree untouched.
    if (index < 0 || index > kMaxCustomCurve) {
        return std::vector<std::int32_t>(10, 0);
    }
    Json::Value& curves = json::Member(Entry(), "CustomEQHzValueInfo");
    return ReadBands(json::Element(curves, static_cast<Json::ArrayIndex>(index)));
}

void CHs6533Profiledata::WriteCustomEqBands(int index, const EqBands& bands) {
    if (index < 0 || index > kMaxCustomCurve) {
        return;
    }
    WriteBands(
        json::Element(json::Member(Entry(), "CustomEQHzValueInfo"), static_cast<Json::ArrayIndex>(index)),
        bands);
}

std::vector<std::string> CHs6533Profiledata::ReadCustomEqNames() {
    // This reader does not refresh m_names. An element without a string "Name" gives an empty
    // string in its position.
    const Json::Value& list = json::Touch(Entry(), "CustomEQNameInfo");
    std::vector<std::string> names;
    for (Json::ArrayIndex i = 0; i < json::Count(list); ++i) {
        names.push_back(json::ToText(Get(list[i], "Name")));
    }
    return names;
}

void CHs6533Profiledata::WriteCustomEqNames(const std::vector<std::string>& names) {
    m_names = names;
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value element(Json::objectValue);
        element["Name"] = name;
        list.append(std::move(element));
    }
    // Replaces the whole list, so names beyond `names.size()` are removed.
    json::Member(Entry(), "CustomEQNameInfo") = std::move(list);
}

} // namespace holta::store
