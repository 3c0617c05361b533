/*
 * Validates a profile JSON document against the ranges of the records it is read into, and stops
 * at the first problem. CheckProfileDocument checks the top-level members, then passes the first
 * element of "Device" to CheckEntry. CheckEntry picks helpers such as KeyList, DpiStages or
 * EqCurves according to the ProfileKind. All helpers share one Checker, and once it records a
 * problem every later check does nothing, so the message names only the earliest bad member and
 * its location. Each field table pairs a member key with its shape and an inclusive range, and
 * Checker::Fields applies one table to one object.
 */
#include "store/ProfileValidation.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

namespace holta::store {

namespace {

// Inclusive upper bounds used by the Field helpers below: a byte member accepts 0 to 255 and a
// word member accepts 0 to 65535.
constexpr std::int64_t kByte = 0xFF;
constexpr std::int64_t kWord = 0xFFFF;
constexpr std::int64_t kAssignment = 0xFFFFFF;
// Bounds of a signed 32-bit record member, used by Int32 for the headset settings.
constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;
constexpr std::int64_t kLevels = 4; // brightness and speed 0-4 in the keyboard's record
// Caps on list lengths; a longer list fails through Checker::List with a "holds N ..." message.
constexpr int kMaxLightListEntries = 256;
constexpr int kMaxDpiStages = 8;
constexpr int kMaxCorrectEntries = 64;
// The most bands one equaliser curve may hold; ObjectList refuses a curve with more.
constexpr int kEqBands = 10;
constexpr int kMaxEqCurves = 64;

// Integer members take only numbers. Flag members also take JSON true/false, and Fields lets those
// through without a range check.
enum class Shape { Integer, Flag };

// One row of a validation table: the member key, its shape, and the inclusive range [min, max]
// that Checker::Integer applies.
struct Field {
    const char* key;
    Shape shape;
    std::int64_t min;
    std::int64_t max;
};

// These helpers set the range from the member's width, so a table row reads as a key plus a width.
// Flag keeps the byte range for its numeric form.
constexpr Field Byte(const char* key) {
    return {key, Shape::Integer, 0, kByte};
}
constexpr Field Word(const char* key) {
    return {key, Shape::Integer, 0, kWord};
}
constexpr Field Flag(const char* key) {
    return {key, Shape::Flag, 0, kByte};
}
constexpr Field Int32(const char* key) {
    return {key, Shape::Integer, kInt32Min, kInt32Max};
}

// Names a JSON kind for messages. Integers and reals all read as "a number", so a message never
// tells them apart.
std::string KindName(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return "null";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return "a number";
    case Json::stringValue:
        return "text";
    case Json::booleanValue:
        return "true/false";
    case Json::arrayValue:
        return "a list";
    case Json::objectValue:
        return "an object";
    }
    return "something else";
}

std::string NumberText(const Json::Value& value) {
    if (value.isUInt64()) {
        return std::to_string(value.asUInt64());
    }
    if (value.isInt64()) {
        return std::to_string(value.asInt64());
    }
    return std::to_string(value.asDouble());
}

// Collects the first problem; every check after it does nothing.
class Checker {
public:
    [[nodiscard]] bool Failed() const { return !m_problem.empty(); }
    [[nodiscard]] const std::string& Problem() const { return m_problem; }

    // Keeps only the first message, prefixed with the location's text. Later calls are ignored, so
    // callers may call Fail without checking Failed first.
    void Fail(const JsonLocation& where, const std::string& what) {
        if (!Failed()) {
            m_problem = where.Text() + " " + what;
        }
    }

    // An integer in [min, max] (a whole-valued number written with a fraction counts).
    void Integer(const Json::Value& value, const JsonLocation& where, std::int64_t min, std::int64_t max) {
        if (Failed()) {
            return;
        }
        // The range text is built before the kind check so that both failure messages quote the
        // same bounds.
        const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        // Anything that is not a number, booleans included, fails here with its kind named, e.g.
        // "is text, not a whole number from 0 to 255".
        if (!value.isNumeric() || value.isBool()) {
            Fail(where, "is " + KindName(value) + ", not " + range);
            return;
        }
        bool inRange = false;
        // Exact integer comparison when the value fits int64. A value that fits uint64 but not
        // int64 lies above the signed maximum, so only max needs checking there; every minimum
        // used in this file is at most zero.
        if (value.isInt64()) {
            inRange = value.asInt64() >= min && value.asInt64() <= max;
        } else if (value.isUInt64()) {
            inRange = value.asUInt64() <= static_cast<std::uint64_t>(max);
        } else {
            // The numbers left here are fractions or lie outside the 64-bit range. They pass only
            // if finite and whole, e.g. 3.5 fails, and so does 1e30 against any range used here.
            const double d = value.asDouble();
            inRange = std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(min) &&
                      d <= static_cast<double>(max);
        }
        if (!inRange) {
            Fail(where, "is " + NumberText(value) + ", not " + range);
        }
    }

    // Null or absent members are skipped, and once a problem exists every remaining field is
    // skipped too. Each failure location is extended with the member's key.
    void Fields(const Json::Value& object, const JsonLocation& where, std::span<const Field> fields) {
        for (const Field& field : fields) {
            const Json::Value& value = json::Get(object, field.key);
            if (value.isNull() || Failed()) {
                continue; // absent members read as the record's default
            }
            // A flag written as true/false needs no range; a numeric flag falls through to the
            // byte-range check.
            if (field.shape == Shape::Flag && value.isBool()) {
                continue;
            }
            Integer(value, where.Member(field.key), field.min, field.max);
        }
    }

    // True when `value` is an object.
    bool Object(const Json::Value& value, const JsonLocation& where) {
        // Returns false both for a non-object and when an earlier problem exists, so callers use
        // it as the gate before looking inside the value.
        if (!Failed() && !value.isObject()) {
            Fail(where, "is " + KindName(value) + ", not an object");
        }
        return !Failed();
    }

    // True when `value` is a list of at most `limit` elements.
    bool List(const Json::Value& value, const JsonLocation& where, int limit, const char* unit) {
        if (Failed()) {
            return false;
        }
        if (!value.isArray()) {
            Fail(where, "is " + KindName(value) + ", not a list");
            return false;
        }
        // Example: a KeyList of 171 entries checked against kMaxKeyPositions (170) fails with
        // "holds 171 keys; the device has 170".
        if (value.size() > static_cast<Json::ArrayIndex>(limit)) {
            Fail(where, "holds " + std::to_string(value.size()) + " " + unit + "; the device has " +
                            std::to_string(limit));
            return false;
        }
        return true;
    }

private:
    // Empty until the first failure; an empty string is what Failed reads as "no problem".
    std::string m_problem;
};

// One range table per section. A member that appears in no table is not checked.
constexpr std::array kLightInfoFields{Byte("SelectItem"),  Byte("Light"),      Byte("Speed"),
                                      Byte("Fx"),          Flag("MultiColor"), Byte("Red"),
                                      Byte("Green"),       Byte("Blue"),       Byte("ZZCCLedMode"),
                                      Byte("CustomGroup"), Byte("OldLedmode")};
// Narrower keyboard ranges for LightInfo members that also appear in kLightInfoFields. CheckEntry
// applies both tables, so for example Light 7 passes the byte check and then fails against 0 to
// kLevels.
constexpr std::array kKeyboardLightFields{Field{"Light", Shape::Integer, 0, kLevels},
                                          Field{"Speed", Shape::Integer, 0, kLevels},
                                          Field{"CustomGroup", Shape::Integer, 0, kCustomGroupCount - 1}};
constexpr std::array kAudioLightFields{Byte("AudioMode"), Byte("BkColorR"),    Byte("BkColorG"),
                                       Byte("BkColorB"),  Byte("FgColorR"),    Byte("FgColorG"),
                                       Byte("FgColorB"),  Flag("7ColorFlags"), Flag("ColorTypeFlags")};
constexpr std::array kLightListFields{Byte("LEDREGMode"),   Byte("LEDBrightness"), Byte("LEDSpeed"),
                                      Flag("LEDDirection"), Flag("LEDMultiColor"), Byte("red"),
                                      Byte("green"),        Byte("blue")};
constexpr std::array kKeyFields{Field{"Assignment", Shape::Integer, 0, kAssignment},
                                Field{"DefaultAssignment", Shape::Integer, 0, kAssignment}};
constexpr std::array kKeyboardSystemFields{Word("Repeat"),      Word("RepeatDelay"), Word("Key6Flag"),
                                           Word("PollingRate"), Word("WFlag"),       Word("WinFlag")};
constexpr std::array kColourFields{Byte("Red"), Byte("Green"), Byte("Blue"), Byte("Alpha")};
constexpr std::array kDpiStageFields{Byte("StageActive"), Byte("StageXY"),     Word("StageDPIX"),
                                     Word("StageDPIY"),   Byte("StageColorR"), Byte("StageColorG"),
                                     Byte("StageColorB")};
constexpr std::array kMouseSystemFields{Word("DoubleClickTime"), Word("MouseSpeed"), Word("PointerPrecision"),
                                        Word("ScorllPage"), Word("WheelScorlllinse")};
constexpr std::array kReportFields{Word("StageActive")};
constexpr std::array kCorrectFields{Byte("CorrectPixThresh"), Byte("CorrectMinSq"), Byte("CorrectSelect")};
// Headset settings are checked as full signed 32-bit values rather than bytes.
constexpr std::array kHeadsetSystemFields{
    Int32("MagicEnable"), Int32("MagicType"),  Int32("EqType"),           Int32("CustomEqSeletIndex"),
    Int32("MicInSelect"), Int32("MicInValue"), Int32("MicMoniterSelect"), Int32("MicMoniterValue")};
constexpr std::array kBandFields{Int32("value")};

// A present, non-null member that must be an object; checks its fields.
void Section(Checker& c, const Json::Value& entry, const JsonLocation& at, const char* key,
             std::span<const Field> fields) {
    // An absent or null section passes here; the sections that must be present are enforced
    // separately by Required in CheckEntry.
    const Json::Value& section = json::Get(entry, key);
    if (section.isNull() || !c.Object(section, at.Member(key))) {
        return;
    }
    c.Fields(section, at.Member(key), fields);
}

// A list whose elements are objects (or null, where the reader allows it).
void ObjectList(Checker& c, const Json::Value& list, const JsonLocation& where, int limit, const char* unit,
                std::span<const Field> fields, bool nullElements) {
    // List checks the kind and the length first, and element checks stop at the first failure. A
    // null element passes only when nullElements is set; otherwise it fails as "is null, not an
    // object".
    if (!c.List(list, where, limit, unit)) {
        return;
    }
    for (Json::ArrayIndex i = 0; i < list.size() && !c.Failed(); ++i) {
        if (nullElements && list[i].isNull()) {
            continue;
        }
        if (c.Object(list[i], where.Element(i))) {
            c.Fields(list[i], where.Element(i), fields);
        }
    }
}

// Fails when the member reads as null, which covers an absent member and an explicit null alike.
void Required(Checker& c, const Json::Value& entry, const JsonLocation& at, const char* key) {
    if (!c.Failed() && json::Get(entry, key).isNull()) {
        c.Fail(at.Member(key), "is missing");
    }
}

void KeyList(Checker& c, const Json::Value& entry, const JsonLocation& at) {
    const Json::Value& keys = json::Get(entry, "KeyList");
    if (keys.isNull()) {
        return;
    }
    const JsonLocation where = at.Member("KeyList");
    ObjectList(c, keys, where, kMaxKeyPositions, "keys", kKeyFields, false);
    // This pass only does work if the structure check passed, so every element is an object here.
    // It requires Assignment in each key, while DefaultAssignment stays optional.
    for (Json::ArrayIndex i = 0; i < json::Count(keys) && !c.Failed(); ++i) {
        Required(c, keys[i], where.Element(i), "Assignment");
    }
}

void CustomLightMode(Checker& c, const Json::Value& entry, const JsonLocation& at) {
    const Json::Value& mode = json::Get(entry, "CustomLightMode");
    const JsonLocation where = at.Member("CustomLightMode");
    if (mode.isNull() || !c.Object(mode, where)) {
        return;
    }
    // The group index must address one of the kCustomGroupCount groups, i.e. 0 to 4 when there are
    // 5 groups.
    if (const Json::Value& index = json::Get(mode, "CustomLightModeGroupIndex"); !index.isNull()) {
        c.Integer(index, where.Member("CustomLightModeGroupIndex"), 0, kCustomGroupCount - 1);
    }
    const Json::Value& groups = json::Get(mode, "LightColorInfo");
    const JsonLocation groupsAt = where.Member("LightColorInfo");
    // At most kCustomGroupCount groups are allowed, and a null group is skipped. Each group is a
    // list of up to kMaxKeyPositions colour objects, and null colours are also allowed.
    if (groups.isNull() || !c.List(groups, groupsAt, kCustomGroupCount, "colour groups")) {
        return;
    }
    for (Json::ArrayIndex g = 0; g < groups.size() && !c.Failed(); ++g) {
        if (!groups[g].isNull()) {
            ObjectList(c, groups[g], groupsAt.Element(g), kMaxKeyPositions, "key colours", kColourFields,
                       true);
        }
    }
}

void DpiStages(Checker& c, const Json::Value& entry, const JsonLocation& at) {
    const Json::Value& dpi = json::Get(entry, "DPIStages");
    const JsonLocation where = at.Member("DPIStages");
    if (dpi.isNull() || !c.Object(dpi, where)) {
        return;
    }
    const Json::Value& stages = json::Get(dpi, "StageDPIs");
    if (!stages.isNull()) {
        ObjectList(c, stages, where.Member("StageDPIs"), kMaxDpiStages, "stages", kDpiStageFields, false);
    }
    // The active stage is an index below kMaxDpiStages, so 0 to 7. It is not compared with the
    // length of StageDPIs.
    if (const Json::Value& active = json::Get(dpi, "StageActive"); !active.isNull()) {
        c.Integer(active, where.Member("StageActive"), 0, kMaxDpiStages - 1);
    }
}

void CorrectInfo(Checker& c, const Json::Value& entry, const JsonLocation& at) {
    const Json::Value& list = json::Get(entry, "CorrectInfo");
    if (list.isNull()) {
        return;
    }
    const JsonLocation where = at.Member("CorrectInfo");
    ObjectList(c, list, where, kMaxCorrectEntries, "presets", kCorrectFields, false);
    // Names are checked after ObjectList, so the elements are known to be objects. A missing name
    // is allowed; any kind other than text fails.
    for (Json::ArrayIndex i = 0; i < json::Count(list) && !c.Failed(); ++i) {
        const Json::Value& name = json::Get(list[i], "CorrectName");
        if (!name.isNull() && !name.isString()) {
            c.Fail(where.Element(i).Member("CorrectName"), "is " + KindName(name) + ", not text");
        }
    }
}

// Curves of exactly ten bands each; null curves are allowed (read as zeros).
void EqCurves(Checker& c, const Json::Value& entry, const JsonLocation& at, const char* key) {
    const Json::Value& curves = json::Get(entry, key);
    const JsonLocation where = at.Member(key);
    if (curves.isNull() || !c.List(curves, where, kMaxEqCurves, "curves")) {
        return;
    }
    for (Json::ArrayIndex i = 0; i < curves.size() && !c.Failed(); ++i) {
        if (curves[i].isNull()) {
            continue;
        }
        // Each non-null curve is a list of up to kEqBands band objects, and a band may itself be
        // null.
        ObjectList(c, curves[i], where.Element(i), kEqBands, "bands", kBandFields, true);
    }
}

void EqNames(Checker& c, const Json::Value& entry, const JsonLocation& at) {
    const Json::Value& names = json::Get(entry, "CustomEQNameInfo");
    const JsonLocation where = at.Member("CustomEQNameInfo");
    if (names.isNull() || !c.List(names, where, kMaxEqCurves, "names")) {
        return;
    }
    for (Json::ArrayIndex i = 0; i < names.size() && !c.Failed(); ++i) {
        // Unlike curves, a null name entry is refused: it fails as not being an object.
        if (c.Object(names[i], where.Element(i))) {
            const Json::Value& name = json::Get(names[i], "Name");
            if (!name.isNull() && !name.isString()) {
                c.Fail(where.Element(i).Member("Name"), "is " + KindName(name) + ", not text");
            }
        }
    }
}

void CheckEntry(Checker& c, const Json::Value& entry, const JsonLocation& at, ProfileKind kind) {
    // A non-object entry ends the check. The required sections are checked next, so a missing
    // LightInfo is reported before any range problem.
    if (!c.Object(entry, at)) {
        return;
    }
    // What is downloaded must be there: an entry without it would send defaults or zeros.
    Required(c, entry, at, "LightInfo");
    if (kind == ProfileKind::Keyboard || kind == ProfileKind::Mouse) {
        Required(c, entry, at, "KeyList");
    }
    Section(c, entry, at, "LightInfo", kLightInfoFields);
    // The general table runs first, so a non-byte Light reports the byte range; only a byte value
    // reaches the narrower level check.
    if (kind == ProfileKind::Keyboard) {
        Section(c, entry, at, "LightInfo", kKeyboardLightFields);
    }
    if (const Json::Value& list = json::Get(entry, "LightList"); !list.isNull()) {
        ObjectList(c, list, at.Member("LightList"), kMaxLightListEntries, "entries", kLightListFields, true);
    }
    switch (kind) {
    case ProfileKind::Keyboard:
        Section(c, entry, at, "AudioLightInfo", kAudioLightFields);
        KeyList(c, entry, at);
        Section(c, entry, at, "SystemStages", kKeyboardSystemFields);
        CustomLightMode(c, entry, at);
        break;
    case ProfileKind::Mouse:
        KeyList(c, entry, at);
        DpiStages(c, entry, at);
        Section(c, entry, at, "SystemStages", kMouseSystemFields);
        Section(c, entry, at, "ReportStages", kReportFields);
        CorrectInfo(c, entry, at);
        break;
    // A mouse pad entry gets only the common checks above.
    case ProfileKind::MousePad:
        break;
    case ProfileKind::Headset:
        Section(c, entry, at, "SystemSetStages", kHeadsetSystemFields);
        EqCurves(c, entry, at, "EQHzValueInfo");
        EqCurves(c, entry, at, "CustomEQHzValueInfo");
        EqNames(c, entry, at);
        break;
    }
}

} // namespace

std::optional<ProfileKind> ProfileKindOfDevice(int deviceKind) {
    switch (deviceKind) {
    case 1:
    case 9:
        return ProfileKind::Keyboard;
    case 2:
    case 6:
        return ProfileKind::Mouse;
    case 3:
        return ProfileKind::MousePad;
    case 7:
        return ProfileKind::Headset;
    default:
        return std::nullopt;
    }
}

FileCheck CheckProfileDocument(const Json::Value& document, ProfileKind kind, ProfileUse use,
                               const std::filesystem::path& file) {
    FileCheck result;
    // A non-object document is refused before any member is looked at.
    if (!document.isObject()) {
        result.problem = AboutFile(file, "is not a profile file (no JSON object could be read)");
        return result;
    }
    Checker c;
    const JsonLocation top;
    // Apply skips the name and UUID check. Import requires both as text and reports a null one as
    // missing.
    if (use == ProfileUse::Import) {
        for (const char* key : {"profilename", "profileUUID"}) {
            const Json::Value& value = json::Get(document, key);
            if (!c.Failed() && !value.isString()) {
                c.Fail(top.Member(key),
                       value.isNull() ? "is missing" : "is " + KindName(value) + ", not text");
            }
        }
    }
    const Json::Value& devices = json::Get(document, "Device");
    if (!c.Failed()) {
        if (devices.isNull()) {
            c.Fail(top.Member("Device"), "is missing");
        } else if (!devices.isArray()) {
            c.Fail(top.Member("Device"), "is " + KindName(devices) + ", not a list of device entries");
        } else if (devices.empty()) {
            c.Fail(top.Member("Device"), "holds no device entry");
        }
    }
    if (!c.Failed()) {
        // Only the first device entry is checked; any later entries in Device are not examined.
        CheckEntry(c, devices[0], top.Member("Device").Element(0), kind);
    }
    // The result carries a problem only on failure; on success it is returned default-constructed.
    if (c.Failed()) {
        result.problem = AboutFile(file, c.Problem());
    }
    return result;
}

FileCheck CheckProfileFile(const std::filesystem::path& file, ProfileKind kind, ProfileUse use) {
    // Whatever ReadJsonFile yields is passed straight on, and the object test at the start of
    // CheckProfileDocument is what refuses a non-document.
    return CheckProfileDocument(ReadJsonFile(file), kind, use, file);
}

} // namespace holta::store
