/*
 * Gathers the name lists a device page shows: macro names always, and, for a non-negative model,
 * built-in effect and area names from the default data file plus custom effect names from the
 * kind's light catalogue, each chosen by model index.
 */
#include "store/LightNameLists.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/MacroStore.h"

namespace holta::store {

LightNameLists LoadLightNameLists(const DataFolders& folders, std::string_view kindFolder, int model) {
    LightNameLists lists;
    const auto deviceFolder = folders.UserDeviceFolder(kindFolder);
    // Keyboard and mouse folders read their own macro list; every other kind reads the read-only
    // list file.
    const bool ownsMacros = kindFolder == kKeyboardFolder || kindFolder == kMouseFolder;
    lists.macroNames =
        ReadMacroNames(deviceFolder / (ownsMacros ? kMacroListFileName : kReadOnlyMacroListFileName));
    if (model < 0) {
        return lists;
    }
    const auto index = static_cast<Json::ArrayIndex>(model);

    const Json::Value names = ReadJsonFile(folders.DefaultDataFile(kEffectNameFileName));
    const Json::Value& effects = json::At(json::Get(names, "DefaultLightName"), index);
    // Names, visibility and codes are pushed together, so the three effect lists have equal length
    // and share indexes; visibility is kept as 1 or 0.
    for (Json::ArrayIndex i = 0; i < json::Count(effects); ++i) {
        lists.effectNames.push_back(json::ToText(json::Get(effects[i], "LightName")));
        lists.effectVisible.push_back(json::ToBool(json::Get(effects[i], "visible")) ? 1 : 0);
        lists.effectCodes.push_back(json::ToInt32(json::Get(effects[i], "value")));
    }
    const Json::Value& areas = json::At(json::Get(names, "AreaLightName"), index);
    for (Json::ArrayIndex i = 0; i < json::Count(areas); ++i) {
        lists.areaNames.push_back(json::ToText(json::Get(areas[i], "LightName")));
    }

    const Json::Value catalogue = ReadJsonFile(deviceFolder / kLightCatalogueFileName);
    const Json::Value& custom = json::At(json::Get(catalogue, "LightInfo"), index);
    for (Json::ArrayIndex i = 0; i < json::Count(custom); ++i) {
        lists.customEffectNames.push_back(json::ToText(json::Get(custom[i], "LightName")));
    }
    return lists;
}

} // namespace holta::store
