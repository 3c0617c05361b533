// Readers and writers of the sections every device kind shares.
#include "store/BasicProfile.h"
#include "store/FileNames.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/ProfileValidation.h"

#include <algorithm>
#include <optional>

namespace holta::store {

namespace {

using json::Get;
using json::ToBool;
using json::ToByte;

constexpr auto kLastCustomGroup = static_cast<std::uint8_t>(kCustomGroupCount - 1);

constexpr std::int64_t kMaxAssignment = 0xFFFFFF;

// A missing or non-numeric member reads as 0 through ToInt, which is in range. So only a number
// below 0 or above 0xFFFFFF yields nothing here.
std::optional<std::uint32_t> StoredAssignment(const Json::Value& value) {
    const std::int64_t code = json::ToInt(value);
    if (code < 0 || code > kMaxAssignment) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(code);
}

// Makes one entry per array element; a non-array gives an empty list. The key index is the
// element's position cut to 16 bits, so position 65536 would get index 0.
std::vector<KeyMapEntry> ParseKeyList(const Json::Value& list) {
    std::vector<KeyMapEntry> entries;
    const Json::ArrayIndex count = json::Count(list);
    entries.reserve(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& element = list[i];
        const auto keyIndex = static_cast<std::uint16_t>(i & 0xFFFFU);
        // A value beyond 24 bits is damage, not a code: the key keeps its default.
        const auto defaults = StoredAssignment(Get(element, "DefaultAssignment")).value_or(0);
        // A bad Assignment falls back to the default, and a bad default to 0. For example
        // Assignment -5 with DefaultAssignment 32 gives a current code of 32.
        const auto assignment = StoredAssignment(Get(element, "Assignment")).value_or(defaults);
        entries.push_back(KeyMapEntry{KeyAssignment{keyIndex, KeyCode::FromStored(assignment), 0},
                                      KeyAssignment{keyIndex, KeyCode::FromStored(defaults), 0}});
    }
    return entries;
}

// Writes only "Assignment" for each position. DefaultAssignment and other members are left as they
// are, and stored elements beyond list.size() remain.
void StoreKeyList(Json::Value& entry, const std::vector<KeyMapEntry>& list) {
    Json::Value& keyList = json::Member(entry, "KeyList");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        json::Member(json::Element(keyList, i), "Assignment") = Json::UInt(list[i].current.code.ToStored());
    }
}

// Each byte field is clamped by ToByte, and Time and the member spelled "Cyle" are clamped to the
// 32-bit range.
LedEffectStep ParseEffectStep(const Json::Value& step) {
    LedEffectStep result;
    result.mode = ToByte(Get(step, "LEDREGMode"));
    result.brightness = ToByte(Get(step, "LEDBrightness"));
    result.speed = ToByte(Get(step, "LEDSpeed"));
    result.direction = ToByte(Get(step, "LEDDirection"));
    result.multiColor = ToByte(Get(step, "LEDMultiColor"));
    result.red = ToByte(Get(step, "red"));
    result.green = ToByte(Get(step, "green"));
    result.blue = ToByte(Get(step, "blue"));
    result.time = json::ToInt32(Get(step, "Time"));
    result.cycle = json::ToInt32(Get(step, "Cyle"));
    return result;
}

} // namespace

// An absent section, or an entry that is not an object, yields the default light info. A section
// of another type reads every field as 0, because Get then returns null.
LightInfoRecord CBasicProfiledata::ReadLightInfo() {
    const Json::Value& info = json::Touch(m_entry, "LightInfo");
    if (info.isNull()) {
        m_lightInfo = m_defaultLightInfo;
        return m_lightInfo;
    }
    LightInfoRecord record;
    record.selectItem = ToByte(Get(info, "SelectItem"));
    record.light = ToByte(Get(info, "Light"));
    record.speed = ToByte(Get(info, "Speed"));
    record.fx = ToByte(Get(info, "Fx"));
    record.multiColor = ToBool(Get(info, "MultiColor")) ? 1 : 0;
    record.red = ToByte(Get(info, "Red"));
    record.green = ToByte(Get(info, "Green"));
    record.blue = ToByte(Get(info, "Blue"));
    record.zzccLedMode = ToByte(Get(info, "ZZCCLedMode"));
    // A stored group past the last custom group reads as the last one.
    record.customGroup = std::min(ToByte(Get(info, "CustomGroup")), kLastCustomGroup);
    record.oldLedMode = ToByte(Get(info, "OldLedmode"));
    // ReadLedEffectSteps takes selectItem from this cache, so it needs ReadLightInfo or
    // WriteLightInfo to have run first.
    m_lightInfo = record;
    return m_lightInfo;
}

void CBasicProfiledata::WriteLightInfo(const LightInfoRecord& record) {
    m_lightInfo = record;
    Json::Value& info = json::Member(m_entry, "LightInfo");
    // MakeObject replaces only a non-object, so members of an existing LightInfo that are not
    // written below are kept.
    json::MakeObject(info);
    info["SelectItem"] = record.selectItem;
    info["Light"] = record.light;
    info["Speed"] = record.speed;
    info["Fx"] = record.fx;
    info["MultiColor"] = record.multiColor != 0 ? 1 : 0;
    info["Red"] = record.red;
    info["Green"] = record.green;
    info["Blue"] = record.blue;
    info["ZZCCLedMode"] = record.zzccLedMode;
    info["CustomGroup"] = record.customGroup;
    info["OldLedmode"] = record.oldLedMode;
}

AudioLightRecord CBasicProfiledata::ReadAudioLightInfo() {
    const Json::Value& info = json::Touch(m_entry, "AudioLightInfo");
    // Unlike ReadLightInfo, an absent section yields a default-constructed record, not a stored
    // default.
    AudioLightRecord record;
    if (!info.isNull()) {
        record.audioMode = ToByte(Get(info, "AudioMode"));
        record.bkRed = ToByte(Get(info, "BkColorR"));
        record.bkGreen = ToByte(Get(info, "BkColorG"));
        record.bkBlue = ToByte(Get(info, "BkColorB"));
        record.fgRed = ToByte(Get(info, "FgColorR"));
        record.fgGreen = ToByte(Get(info, "FgColorG"));
        record.fgBlue = ToByte(Get(info, "FgColorB"));
        record.sevenColor = ToBool(Get(info, "7ColorFlags")) ? 1 : 0;
        record.colorSelector = ToBool(Get(info, "ColorTypeFlags")) ? 1 : 0;
    }
    m_audioLight = record;
    return m_audioLight;
}

void CBasicProfiledata::WriteAudioLightInfo(const AudioLightRecord& record) {
    m_audioLight = record;
    Json::Value& info = json::MakeObject(json::Member(m_entry, "AudioLightInfo"));
    info["AudioMode"] = record.audioMode;
    info["BkColorR"] = record.bkRed;
    info["BkColorG"] = record.bkGreen;
    info["BkColorB"] = record.bkBlue;
    info["FgColorR"] = record.fgRed;
    info["FgColorG"] = record.fgGreen;
    info["FgColorB"] = record.fgBlue;
    info["7ColorFlags"] = record.sevenColor != 0 ? 1 : 0;
    info["ColorTypeFlags"] = record.colorSelector != 0 ? 1 : 0;
}

std::vector<LightListEntry> CBasicProfiledata::ReadLightList() {
    const Json::Value& list = json::Touch(m_entry, "LightList");
    std::vector<LightListEntry> entries;
    const Json::ArrayIndex count = json::Count(list);
    entries.reserve(count);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& element = list[i];
        LightListEntry entry;
        // A null element gives an entry left invalid with its default fields. Any other element,
        // even a non-object, counts as valid, with its missing fields read as 0 or false.
        if (!element.isNull()) {
            entry.mode = ToByte(Get(element, "LEDREGMode"));
            entry.brightness = ToByte(Get(element, "LEDBrightness"));
            entry.speed = ToByte(Get(element, "LEDSpeed"));
            entry.direction = ToBool(Get(element, "LEDDirection"));
            entry.multiColor = ToBool(Get(element, "LEDMultiColor"));
            entry.red = ToByte(Get(element, "red"));
            entry.green = ToByte(Get(element, "green"));
            entry.blue = ToByte(Get(element, "blue"));
            entry.valid = true;
        }
        entries.push_back(entry);
    }
    m_lightList = entries;
    return entries;
}

std::vector<LedEffectStep> CBasicProfiledata::ReadLedEffectSteps() {
    m_effectSteps.clear();
    // Items below m_builtInEffectCount are built-in and have no file. For example selectItem 12
    // with 10 built-in effects gives custom 2, which selects LightInfo[m_entryIndex][2] of the
    // catalogue.
    const int custom = static_cast<int>(m_lightInfo.selectItem) - m_builtInEffectCount;
    if (m_lightCatalogue.isNull() || custom < 0) {
        return m_effectSteps;
    }
    const Json::Value& effects = json::At(Get(m_lightCatalogue, "LightInfo"), m_entryIndex);
    // A missing "Guid" gives an empty string, which FileInFolder refuses, so the method returns no
    // steps.
    const std::string guid =
        json::ToText(Get(json::At(effects, static_cast<Json::ArrayIndex>(custom)), "Guid"));
    // The effect file lies beside the catalogue; a "Guid" that would lead
    // anywhere else is ignored.
    const auto effectFile = FileInFolder(m_lightCataloguePath.parent_path(), guid, ".light");
    if (!effectFile) {
        return m_effectSteps;
    }
    // A missing or damaged effect file reads as null, so Count gives 0 and the list stays empty.
    const Json::Value effect = ReadJsonFile(*effectFile);
    const Json::Value& steps = Get(effect, "LEDEffectList");
    for (Json::ArrayIndex i = 0; i < json::Count(steps); ++i) {
        m_effectSteps.push_back(ParseEffectStep(steps[i]));
    }
    return m_effectSteps;
}

std::vector<KeyMapEntry> CBasicProfiledata::ReadKeyList() {
    // Both key-list readers fill the one m_keyList cache, so whichever ran last decides its
    // contents.
    m_keyList = ParseKeyList(json::Touch(m_entry, "KeyList"));
    return m_keyList;
}

std::vector<KeyMapEntry> CBasicProfiledata::ReadScratchKeyList() {
    m_keyList = ParseKeyList(json::Touch(m_scratch, "KeyList"));
    return m_keyList;
}

void CBasicProfiledata::WriteKeyList(const std::vector<KeyMapEntry>& list) {
    m_keyList = list;
    StoreKeyList(m_entry, list);
}

void CBasicProfiledata::WriteScratchKeyList(const std::vector<KeyMapEntry>& list) {
    // Shares the m_keyList cache with WriteKeyList but stores into the scratch document, not the
    // entry.
    m_keyList = list;
    StoreKeyList(m_scratch, list);
}

} // namespace holta::store
