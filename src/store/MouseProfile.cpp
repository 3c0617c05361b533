/*
 * Maps a mouse profile's JSON entry to DPI stages, system settings and correction entries, keeping
 * copies in the class members. Read methods fetch sub-objects of Entry() through json::Touch and
 * convert each field with json::ToByte, json::ToWord or json::ToText. Write methods first update
 * the member and then rewrite the matching JSON members through json::Member. Key names are used
 * exactly as the stored format spells them.
 */
#include "store/MouseProfile.h"

#include "store/JsonAccess.h"

namespace holta::store {

namespace {

using json::Get;
using json::ToByte;
using json::ToWord;

// Each colour and flag field goes through ToByte, and each DPI axis through ToWord.
DpiStage ParseStage(const Json::Value& value) {
    DpiStage stage;
    stage.active = ToByte(Get(value, "StageActive"));
    stage.xy = ToByte(Get(value, "StageXY"));
    stage.dpiX = ToWord(Get(value, "StageDPIX"));
    stage.dpiY = ToWord(Get(value, "StageDPIY"));
    stage.red = ToByte(Get(value, "StageColorR"));
    stage.green = ToByte(Get(value, "StageColorG"));
    stage.blue = ToByte(Get(value, "StageColorB"));
    return stage;
}

Json::Value StageToJson(const DpiStage& stage) {
    Json::Value value(Json::objectValue);
    value["StageActive"] = stage.active;
    value["StageXY"] = stage.xy;
    value["StageDPIX"] = stage.dpiX;
    value["StageDPIY"] = stage.dpiY;
    value["StageColorR"] = stage.red;
    value["StageColorG"] = stage.green;
    value["StageColorB"] = stage.blue;
    return value;
}

} // namespace

// Overwrites existing stages in place and appends extra ones, but never shrinks the list. For
// example, with 5 cached stages and 3 in JSON, it returns 5 stages, of which the first 3 are
// refreshed.
std::vector<DpiStage> CMouseProfiledata::ReadDpiStages() {
    const Json::Value& dpi = json::Touch(Entry(), "DPIStages");
    const Json::Value& stages = Get(dpi, "StageDPIs");
    for (Json::ArrayIndex i = 0; i < json::Count(stages); ++i) {
        const DpiStage stage = ParseStage(stages[i]);
        if (i < m_stages.size()) {
            m_stages[i] = stage;
        } else {
            m_stages.push_back(stage);
        }
    }
    // The active index is stored as read, without a check against the number of stages.
    m_activeStage = json::ToInt32(Get(dpi, "StageActive"));
    return m_stages;
}

// Replaces both the cached stages and the whole JSON "StageDPIs" array with `stages`.
void CMouseProfiledata::WriteDpiStages(const std::vector<DpiStage>& stages) {
    m_stages = stages;
    Json::Value list(Json::arrayValue);
    for (const DpiStage& stage : stages) {
        list.append(StageToJson(stage));
    }
    json::Member(json::Member(Entry(), "DPIStages"), "StageDPIs") = std::move(list);
}

void CMouseProfiledata::SetActiveStage(int index) {
    m_activeStage = index;
    json::Member(json::Member(Entry(), "DPIStages"), "StageActive") = index;
}

MouseSystemRecord CMouseProfiledata::ReadMouseSystem() {
    const Json::Value& system = json::Touch(Entry(), "SystemStages");
    MouseSystemRecord record;
    // With no "SystemStages", the record stays at its defaults and still replaces m_system.
    if (!system.isNull()) {
        record.doubleClickTime = ToWord(Get(system, "DoubleClickTime"));
        record.mouseSpeed = ToWord(Get(system, "MouseSpeed"));
        record.pointerPrecision = ToWord(Get(system, "PointerPrecision"));
        // "ScorllPage" and "WheelScorlllinse" are the stored key names. WriteMouseSystem uses the
        // same spelling, so the two must change together.
        record.scrollPage = ToWord(Get(system, "ScorllPage"));
        record.wheelScrollLines = ToWord(Get(system, "WheelScorlllinse"));
        // The report rate lives under "ReportStages" and is read only when "SystemStages" exists.
        record.reportRate = ToWord(Get(json::Touch(Entry(), "ReportStages"), "StageActive"));
    }
    m_system = record;
    return record;
}

void CMouseProfiledata::WriteMouseSystem(const MouseSystemRecord& record) {
    m_system = record;
    Json::Value& system = json::MakeObject(json::Member(Entry(), "SystemStages"));
    system["DoubleClickTime"] = record.doubleClickTime;
    system["MouseSpeed"] = record.mouseSpeed;
    system["PointerPrecision"] = record.pointerPrecision;
    system["ScorllPage"] = record.scrollPage;
    system["WheelScorlllinse"] = record.wheelScrollLines;
    // Written on every call, independently of the "SystemStages" object.
    json::Member(json::Member(Entry(), "ReportStages"), "StageActive") = record.reportRate;
}

std::vector<CorrectEntry> CMouseProfiledata::ReadCorrectInfo() {
    const Json::Value& list = json::Touch(Entry(), "CorrectInfo");
    // Unlike the DPI stages, the cached entries are cleared and rebuilt from JSON on each read.
    m_correct.clear();
    for (Json::ArrayIndex i = 0; i < json::Count(list); ++i) {
        const Json::Value& element = list[i];
        m_correct.push_back(
            CorrectEntry{ToByte(Get(element, "CorrectPixThresh")), ToByte(Get(element, "CorrectMinSq")),
                         ToByte(Get(element, "CorrectSelect")), json::ToText(Get(element, "CorrectName"))});
    }
    return m_correct;
}

} // namespace holta::store
