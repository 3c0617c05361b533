#pragma once

#include "store/ProfileRecords.h"

#include <filesystem>
#include <json/value.h>
#include <vector>

namespace holta::store {

// A device profile: one element ("device entry") of the "Device" array of a
// profile file, held as a JSON tree, plus the records the device page reads
// from it. Write operations change only the tree in memory; nothing reaches
// the disk before SaveProfile or SaveScratchTo. Readers never throw: a missing
// section or a member of the wrong type reads as that reader's default.
//
// Used on the thread that owns the device page; no locking of its own.
class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = default;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = default;
    CBasicProfiledata(CBasicProfiledata&&) = default;
    CBasicProfiledata& operator=(CBasicProfiledata&&) = default;

    // Writes the current entry into the profile file. False when the file
    // could not be written (it is then unchanged).
    [[nodiscard]] virtual bool SaveProfile();
    // Sets element `entry index` of "Device" in `file` to `entry`, keeping
    // every other element and top-level member. A file that exists but cannot
    // be parsed is kept aside rather than replaced.
    [[nodiscard]] virtual bool WriteEntryToFile(const Json::Value& entry, const std::filesystem::path& file);
    [[nodiscard]] virtual bool SaveScratchTo(const std::filesystem::path& file);
    [[nodiscard]] virtual bool WriteWholeFile(const Json::Value& value, const std::filesystem::path& file);

    void SetProfilePath(const std::filesystem::path& path);
    [[nodiscard]] const std::filesystem::path& GetProfilePath() const { return m_profilePath; }
    void SetDefaultProfilePath(const std::filesystem::path& path);
    [[nodiscard]] const std::filesystem::path& GetDefaultProfilePath() const { return m_defaultProfilePath; }
    void SetEntryIndex(int index);
    [[nodiscard]] int GetEntryIndex() const { return static_cast<int>(m_entryIndex); }
    // Number of effects numbered before the custom effects of the catalogue.
    void SetBuiltInEffectCount(int count) { m_builtInEffectCount = count; }

    void SetLightCataloguePath(const std::filesystem::path& path);
    [[nodiscard]] const std::filesystem::path& GetLightCataloguePath() const { return m_lightCataloguePath; }
    Json::Value LoadLightCatalogue(const std::filesystem::path& path);

    // Loads the device entry from `path`. When the file has no such entry it
    // starts as a copy of the default profile's entry and is written at once.
    // Returns a copy of the entry (null when neither file has one).
    Json::Value LoadProfile(const std::filesystem::path& path);
    // The same into the scratch profile, leaving the current entry alone.
    Json::Value LoadScratchProfile(const std::filesystem::path& path);

    [[nodiscard]] const Json::Value& CurrentEntry() const { return m_entry; }
    [[nodiscard]] const Json::Value& ScratchEntry() const { return m_scratch; }

    LightInfoRecord ReadLightInfo();
    void WriteLightInfo(const LightInfoRecord& record);
    AudioLightRecord ReadAudioLightInfo();
    void WriteAudioLightInfo(const AudioLightRecord& record);
    std::vector<LightListEntry> ReadLightList();
    std::vector<LedEffectStep> ReadLedEffectSteps();

    std::vector<KeyMapEntry> ReadKeyList();
    std::vector<KeyMapEntry> ReadScratchKeyList();
    void WriteKeyList(const std::vector<KeyMapEntry>& list);
    void WriteScratchKeyList(const std::vector<KeyMapEntry>& list);

protected:
    // The entry the readers and writers of the subclasses work on.
    [[nodiscard]] Json::Value& Entry() { return m_entry; }
    [[nodiscard]] Json::ArrayIndex EntryIndex() const { return m_entryIndex; }

private:
    Json::Value LoadEntryInto(Json::Value& target, const std::filesystem::path& path);

    std::filesystem::path m_profilePath;
    std::filesystem::path m_defaultProfilePath;
    int m_builtInEffectCount = 0;
    LightInfoRecord m_lightInfo;
    LightInfoRecord m_defaultLightInfo;
    AudioLightRecord m_audioLight;
    std::vector<LightListEntry> m_lightList;
    Json::Value m_entry;
    Json::Value m_scratch;
    std::filesystem::path m_lightCataloguePath;
    std::vector<LedEffectStep> m_effectSteps;
    Json::Value m_lightCatalogue;
    std::vector<KeyMapEntry> m_keyList;
    Json::ArrayIndex m_entryIndex = 0;
};

} // namespace holta::store
