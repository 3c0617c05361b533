#include "store/BasicProfile.h"

#include "store/AtomicFile.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/StoreLog.h"

namespace holta::store {

namespace fs = std::filesystem;

namespace {

// Entries beyond this index are not supported; it keeps a damaged or hostile
// index from growing the "Device" array without bound.
constexpr int kMaxEntryIndex = 255;

// Reads a file that is about to receive a new entry. Anything that cannot
// hold the entry without losing data (a damaged or unreadable file, a
// document that is not an object) is kept aside and reported, and the file
// starts again from an empty document.
Json::Value ReadDocumentForEntryUpdate(const fs::path& file) {
    JsonReadResult result = ReadJsonFileWithStatus(file);
    if (result.status == JsonReadStatus::Ok && !result.value.isObject()) {
        result.status = JsonReadStatus::Unparsable; // valid JSON, but not a profile document
    }
    if (IsDamaged(result.status)) {
        (void)KeepDamagedFile(file, result); // the program goes on either way
        return Json::Value();
    }
    return std::move(result.value);
}

} // namespace

bool CBasicProfiledata::SaveProfile() {
    return WriteEntryToFile(m_entry, m_profilePath);
}

bool CBasicProfiledata::WriteEntryToFile(const Json::Value& entry, const fs::path& file) {
    if (file.empty()) {
        return false;
    }
    Json::Value document = ReadDocumentForEntryUpdate(file);
    json::Element(json::Member(document, "Device"), m_entryIndex) = entry;
    return WriteWholeFile(document, file);
}

bool CBasicProfiledata::SaveScratchTo(const fs::path& file) {
    return WriteEntryToFile(m_scratch, file);
}

bool CBasicProfiledata::WriteWholeFile(const Json::Value& value, const fs::path& file) {
    return WriteJsonFile(file, value);
}

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    if (!path.empty()) {
        m_profilePath = path;
    }
}

void CBasicProfiledata::SetDefaultProfilePath(const fs::path& path) {
    if (!path.empty()) {
        m_defaultProfilePath = path;
    }
}

void CBasicProfiledata::SetEntryIndex(int index) {
    if (index >= 0 && index <= kMaxEntryIndex) {
        m_entryIndex = static_cast<Json::ArrayIndex>(index);
    }
}

void CBasicProfiledata::SetLightCataloguePath(const fs::path& path) {
    if (!path.empty()) {
        m_lightCataloguePath = path;
    }
}

Json::Value CBasicProfiledata::LoadLightCatalogue(const fs::path& path) {
    m_lightCatalogue = ReadJsonFile(path);
    return m_lightCatalogue;
}

Json::Value CBasicProfiledata::LoadEntryInto(Json::Value& target, const fs::path& path) {
    JsonReadResult read = ReadJsonFileWithStatus(path);
    target = json::At(json::Get(read.value, "Device"), m_entryIndex);
    if (target.isNull()) {
        // The file is missing, damaged or lacks this entry: start from the
        // shipped default entry and store it, keeping whatever else the file
        // held and never overwriting a file that could not be read.
        Json::Value document = read.status == JsonReadStatus::Ok && read.value.isObject()
                                   ? std::move(read.value)
                                   : ReadDocumentForEntryUpdate(path);
        const Json::Value defaults = ReadJsonFile(m_defaultProfilePath);
        target = json::At(json::Get(defaults, "Device"), m_entryIndex);
        json::Element(json::Member(document, "Device"), m_entryIndex) = target;
        if (!WriteJsonFile(path, document)) {
            StoreLog("could not create profile file " + path.string());
        }
    }
    return target;
}

Json::Value CBasicProfiledata::LoadProfile(const fs::path& path) {
    return LoadEntryInto(m_entry, path);
}

Json::Value CBasicProfiledata::LoadScratchProfile(const fs::path& path) {
    return LoadEntryInto(m_scratch, path);
}

} // namespace holta::store
