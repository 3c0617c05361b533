/*
 * Manages the named profiles of one device kind. The list document holds "profilelist" entries
 * (name, identifier and link members) and a "profileselect" index, and each profile lives in its
 * own file named after its identifier. InitProfileList must run first: it creates, repairs,
 * rebuilds or trims the list and sets m_selected, which CopyProfile, DeleteProfile, RenameProfile,
 * ResetProfile and ExportProfile act on. ReadList caps an over-long list in memory only, while
 * ReadListForRewrite also trims it on disk. Every change re-reads the list, edits it and writes it
 * back whole.
 */
#include "store/ProfileList.h"

#include "store/JsonAccess.h"
#include "store/AtomicFile.h"
#include "store/JsonFileHelper.h"
#include "store/ListRebuild.h"
#include "store/StoreNotice.h"
#include "store/ProfileValidation.h"

#include <system_error>
#include <utility>

namespace holta::store {

namespace fs = std::filesystem;

namespace {

// The device kind for which ResetProfile carries the custom equaliser members over into the reset
// profile.
constexpr int kHeadsetKind = 7;

// New entries are never linked: "profileislink" 0 and an empty "profilelinkmame".
Json::Value NewListEntry(const std::string& name, const std::string& uuid) {
    Json::Value entry(Json::objectValue);
    entry["profilename"] = name;
    entry["profileUUID"] = uuid;
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    return entry;
}

const Json::Value& Entries(const Json::Value& list) {
    return json::Get(list, "profilelist");
}

std::string NameAt(const Json::Value& list, Json::ArrayIndex i) {
    return json::ToText(json::Get(json::At(Entries(list), i), "profilename"));
}

std::string UuidAt(const Json::Value& list, Json::ArrayIndex i) {
    return json::ToText(json::Get(json::At(Entries(list), i), "profileUUID"));
}

int EntryCount(const Json::Value& list) {
    return static_cast<int>(json::Count(Entries(list)));
}

// True when a profile other than `except` already has `name`, letter case ignored.
bool NameTaken(const Json::Value& list, const std::string& name, int except = -1) {
    for (int i = 0; i < EntryCount(list); ++i) {
        if (i != except && SameNameIgnoringCase(NameAt(list, static_cast<Json::ArrayIndex>(i)), name)) {
            return true;
        }
    }
    return false;
}

// True for "" and for text made only of the listed white-space characters, such as "  \t".
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

void SetNames(Json::Value& document, const std::string& name, const std::string& uuid) {
    // The document is made an object first so that the two names can be set even when what was
    // read was not one.
    json::MakeObject(document);
    document["profilename"] = name;
    document["profileUUID"] = uuid;
}

} // namespace

CProfileList::CProfileList(int deviceKind, fs::path userDeviceFolder, fs::path defaultProfilePath,
                           StoreClock clock)
    : m_deviceKind(deviceKind), m_folder(std::move(userDeviceFolder)),
      m_defaultProfilePath(std::move(defaultProfilePath)), m_clock(std::move(clock)) {}

fs::path CProfileList::ListFilePath() const {
    return m_folder / kProfileListFileName;
}

namespace {

// Only the first kMaxProfiles entries are ever used; a longer list (hand-made
// or damaged) must not make every operation slow.
void CapEntries(Json::Value& list) {
    // Only the copy in memory is cut; the file keeps its entries, unlike TrimList.
    if (EntryCount(list) > kMaxProfiles) {
        list["profilelist"].resize(static_cast<Json::ArrayIndex>(kMaxProfiles));
    }
}

} // namespace

// For reading only: the result is never written back, so capping here leaves the file as it is.
Json::Value CProfileList::ReadList() const {
    Json::Value list = ReadJsonFile(ListFilePath());
    CapEntries(list);
    return list;
}

// On the path to a write: an over-long list is trimmed on disk here too, with the full list kept
// aside.
Json::Value CProfileList::ReadListForRewrite() const {
    Json::Value list = ReadJsonFileForRewrite(ListFilePath());
    if (EntryCount(list) > kMaxProfiles) {
        TrimList(list);
    }
    return list;
}

void CProfileList::TrimList(Json::Value& list) const {
    const int count = EntryCount(list);
    // The whole list stays aside; the profile files beyond the limit stay too.
    const std::optional<fs::path> kept = MoveFileAside(ListFilePath(), "full");
    const auto stored = json::ToInt(json::Get(list, "profileselect"));
    Json::Value& entries = list["profilelist"];
    // With 60 entries and "profileselect" 55, entry 55 is copied over slot 49 and the selection
    // becomes 49, then entries 50 to 59 are dropped. A selection below 50 is left as it is; one
    // beyond the list is clamped later by InitProfileList.
    if (stored >= kMaxProfiles && stored < count) {
        // The selected profile stays in the list, as its last entry.
        entries[static_cast<Json::ArrayIndex>(kMaxProfiles - 1)] = entries[static_cast<Json::ArrayIndex>(stored)];
        list["profileselect"] = kMaxProfiles - 1;
    }
    entries.resize(static_cast<Json::ArrayIndex>(kMaxProfiles));
    (void)WriteList(list); // a failed write is reported; the next start trims again
    StoreNotice notice;
    notice.problem = StoreProblem::ListTrimmed;
    notice.file = ListFilePath();
    notice.keptAs = kept.value_or(fs::path());
    notice.count = kMaxProfiles;
    ReportStoreNotice(notice);
}

std::optional<Json::Value> CProfileList::RebuildFromFolder(const JsonReadResult& read) const {
    // The search is limited to kMaxProfiles files, so a rebuilt list never needs trimming.
    const FoundProfiles found = FindProfileFiles(m_folder, static_cast<std::size_t>(kMaxProfiles));
    if (found.profiles.empty()) {
        return std::nullopt;
    }
    std::optional<fs::path> kept;
    // A missing list file has nothing to keep aside; only one that exists but is unusable is
    // moved.
    if (read.status != JsonReadStatus::Missing) {
        kept = MoveFileAside(ListFilePath(), "unreadable");
    }
    Json::Value list(Json::objectValue);
    list["profilelist"] = Json::Value(Json::arrayValue);
    for (const FoundFile& profile : found.profiles) {
        list["profilelist"].append(NewListEntry(profile.name, profile.id));
    }
    // The profile written last is most likely the one that was in use.
    list["profileselect"] = found.newest;
    (void)WriteList(list); // a failed write is reported; the next start rebuilds again
    StoreNotice notice;
    notice.problem = StoreProblem::ListRebuilt;
    notice.file = ListFilePath();
    notice.keptAs = kept.value_or(fs::path());
    notice.count = static_cast<int>(found.profiles.size());
    ReportStoreNotice(notice);
    return list;
}

bool CProfileList::WriteList(const Json::Value& list) const {
    return WriteJsonFile(ListFilePath(), list);
}

std::optional<fs::path> CProfileList::ProfileFile(const std::string& uuid) const {
    return FileInFolder(m_folder, uuid, ".Json");
}

std::string CProfileList::NewIdentifier(const Json::Value& list) const {
    // The predicate rejects a time-stamped candidate that an entry of the list already uses, in
    // addition to whatever the folder check refuses.
    return MakeUniqueTimeStampName(m_clock, m_folder, ".Json", [&list](const std::string& candidate) {
        for (int i = 0; i < EntryCount(list); ++i) {
            if (UuidAt(list, static_cast<Json::ArrayIndex>(i)) == candidate) {
                return true;
            }
        }
        return false;
    });
}

bool CProfileList::InitProfileList() {
    std::error_code error;
    fs::create_directories(m_folder, error); // a failure shows up as failed writes below
    JsonReadResult read = ReadJsonFileWithStatus(ListFilePath());
    Json::Value list;
    // A readable list with entries is used. Otherwise profile files in the folder are listed
    // again, and failing that the list is read on the rewrite path, which may still yield no
    // entries.
    if (read.status == JsonReadStatus::Ok && EntryCount(read.value) > 0) {
        list = std::move(read.value);
        if (EntryCount(list) > kMaxProfiles) {
            TrimList(list);
        }
    } else if (std::optional<Json::Value> rebuilt = RebuildFromFolder(read)) {
        // The list is lost but the profiles are not: they are listed again.
        list = std::move(*rebuilt);
    } else {
        list = ReadListForRewrite(); // keeps a damaged list aside and reports it
    }
    bool changed = false;
    // First run, or nothing recoverable: one "profile1" entry is made from the default profile and
    // selected.
    if (EntryCount(list) == 0) {
        const std::string uuid = NewIdentifier(list);
        json::MakeObject(list);
        list["profilelist"] = Json::Value(Json::arrayValue);
        list["profilelist"].append(NewListEntry("profile1", uuid));
        list["profileselect"] = 0;
        changed = true;
        Json::Value document = ReadJsonFile(m_defaultProfilePath);
        SetNames(document, "profile1", uuid);
        // A failure to write the default copy is ignored here, since the file is recreated from
        // the defaults on load.
        if (const auto file = ProfileFile(uuid)) {
            (void)WriteJsonFile(*file, document); // a missing file is recreated from defaults on load
        }
    }
    // An identifier that cannot name a file in this folder (damaged or
    // hand-edited list) gets a fresh one; the profile then starts from the
    // defaults instead of reading or writing outside the folder.
    Json::Value& entries = json::MakeArray(json::Member(list, "profilelist"));
    // entries refers into list, so every fresh identifier is checked against those already
    // assigned earlier in this loop.
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        if (!ProfileFile(UuidAt(list, i))) {
            json::Member(entries[i], "profileUUID") = NewIdentifier(list);
            changed = true;
        }
    }
    if (changed) {
        (void)WriteList(list); // the list is rebuilt the same way at the next start if this fails
    }
    const auto stored = json::ToInt(json::Get(list, "profileselect"));
    const int count = EntryCount(list);
    // A "profileselect" of 7 with three entries selects 0 instead.
    return SelectProfile(stored >= 0 && stored < count ? static_cast<int>(stored) : 0);
}

std::vector<ProfileListEntry> CProfileList::Profiles() const {
    const Json::Value list = ReadList();
    std::vector<ProfileListEntry> result;
    for (int i = 0; i < EntryCount(list); ++i) {
        const auto index = static_cast<Json::ArrayIndex>(i);
        result.push_back(ProfileListEntry{NameAt(list, index), UuidAt(list, index)});
    }
    return result;
}

std::optional<fs::path> CProfileList::SelectedProfilePath() const {
    if (m_selected < 0) {
        return std::nullopt;
    }
    return ProfileFile(m_selectedUuid);
}

bool CProfileList::SelectProfile(int index) {
    // The index is checked against the list as stored on disk, not against m_selected.
    Json::Value list = ReadListForRewrite();
    if (index < 0 || index >= EntryCount(list)) {
        return false;
    }
    m_selected = index;
    m_selectedUuid = UuidAt(list, static_cast<Json::ArrayIndex>(index));
    list["profileselect"] = index;
    (void)WriteList(list); // the selection is still made in memory; it is stored again next time
    return true;
}

std::optional<int> CProfileList::AppendProfile(const std::string& name, Json::Value document) {
    Json::Value list = ReadListForRewrite();
    const std::string uuid = NewIdentifier(list);
    const auto file = ProfileFile(uuid);
    SetNames(document, name, uuid);
    // The profile file is written before the list entry, so the list never names a file whose
    // write failed.
    if (!file || !WriteJsonFile(*file, document)) {
        return std::nullopt;
    }
    json::MakeArray(json::Member(list, "profilelist")).append(NewListEntry(name, uuid));
    // When the list cannot be stored, the new file is removed so that no unlisted profile file is
    // left behind.
    if (!WriteList(list)) {
        std::error_code ignored;
        fs::remove(*file, ignored);
        return std::nullopt;
    }
    return EntryCount(list) - 1;
}

std::optional<int> CProfileList::AddProfile() {
    const Json::Value list = ReadList();
    // Checked on the capped list, so a full list refuses before any name search or write.
    if (EntryCount(list) >= kMaxProfiles) {
        return std::nullopt;
    }
    int n = 1;
    // Picks the lowest unused "profileN": with "profile1" and "profile3" present, "profile2" is
    // made.
    while (NameTaken(list, "profile" + std::to_string(n))) {
        ++n;
    }
    const std::optional<int> added =
        AppendProfile("profile" + std::to_string(n), ReadJsonFile(m_defaultProfilePath));
    // Only the stored "profileselect" changes here; m_selected stays as it is until the caller
    // selects.
    if (added) {
        // The new profile is the one stored as selected; the caller selects it.
        Json::Value updated = ReadListForRewrite();
        json::Member(updated, "profileselect") = *added;
        (void)WriteList(updated); // only the stored selection is lost on failure
    }
    return added;
}

std::optional<int> CProfileList::CopyProfile() {
    const Json::Value list = ReadList();
    if (m_selected < 0 || m_selected >= EntryCount(list)) {
        return std::nullopt;
    }
    const auto source = static_cast<Json::ArrayIndex>(m_selected);
    std::string name = NameAt(list, source) + " copy";
    // Suffixes pile up: when "A copy" is taken, "A copy copy" is tried next.
    while (NameTaken(list, name)) {
        name += " copy";
    }
    const auto sourceFile = ProfileFile(UuidAt(list, source));
    // When the source identifier cannot name a file, the copy starts from a null document that
    // ends up holding only the two names.
    return AppendProfile(name, sourceFile ? ReadJsonFile(*sourceFile) : Json::Value());
}

std::optional<int> CProfileList::ImportProfile(const fs::path& file, FileCheck* check) {
    Json::Value document = ReadJsonFile(file);
    FileCheck verdict;
    // Device kinds that ProfileKindOfDevice knows get the full document check; any other kind only
    // needs an object holding both name members.
    if (const auto kind = ProfileKindOfDevice(m_deviceKind)) {
        verdict = CheckProfileDocument(document, *kind, ProfileUse::Import, file);
    } else if (!document.isObject() || !document.isMember("profilename") || !document.isMember("profileUUID")) {
        verdict.problem = AboutFile(file, "is not a profile file");
    }
    const bool accepted = verdict.Accepted();
    if (check != nullptr) {
        *check = std::move(verdict);
    }
    if (!accepted) {
        return std::nullopt;
    }
    const Json::Value list = ReadList();
    std::string name = GetFileTitle(file);
    // Suffixes accumulate: "Gaming" taken gives "Gaming(1)", and if that is taken too,
    // "Gaming(1)(2)".
    for (int k = 1; NameTaken(list, name); ++k) {
        name += "(" + std::to_string(k) + ")";
    }
    return AppendProfile(name, std::move(document));
}

bool CProfileList::DeleteProfile() {
    Json::Value list = ReadListForRewrite();
    const int count = EntryCount(list);
    // Refusing when only one profile is left keeps the list from ever becoming empty.
    if (m_selected < 0 || m_selected >= count || count <= 1) {
        return false;
    }
    const int removed = m_selected;
    // Deleting index 3 selects 2; deleting index 0 selects the new index 0, which was the second
    // profile.
    const int next = removed == 0 ? 0 : removed - 1;
    Json::Value& entries = list["profilelist"];
    const std::string uuid = UuidAt(list, static_cast<Json::ArrayIndex>(removed));
    Json::Value gone;
    entries.removeIndex(static_cast<Json::ArrayIndex>(removed), &gone);
    list["profileselect"] = next;
    // The list is stored before the file is removed, so a failed write leaves both the entry and
    // its file.
    if (!WriteList(list)) {
        return false;
    }
    if (const auto file = ProfileFile(uuid)) {
        std::error_code ignored;
        fs::remove(*file, ignored);
    }
    // The selection is cleared first, so it stays at -1 if SelectProfile fails.
    m_selected = -1;
    return SelectProfile(next);
}

RenameResult CProfileList::RenameProfile(const std::string& newName) {
    if (IsBlank(newName)) {
        return RenameResult::NameBlank;
    }
    Json::Value list = ReadListForRewrite();
    // Having no selected profile is reported as NameUsed, as there is no blank-name case to
    // report.
    if (m_selected < 0 || m_selected >= EntryCount(list)) {
        return RenameResult::NameUsed;
    }
    // The selected profile itself is excluded, so changing only the letter case of its own name is
    // allowed.
    if (NameTaken(list, newName, m_selected)) {
        return RenameResult::NameUsed;
    }
    const auto index = static_cast<Json::ArrayIndex>(m_selected);
    json::Member(list["profilelist"][index], "profilename") = newName;
    (void)WriteList(list); // the name shows at once; a failed store is retried at the next change
    if (const auto file = ProfileFile(UuidAt(list, index))) {
        Json::Value document = ReadJsonFileForRewrite(*file);
        // The profile file is rewritten only when it read as an object; otherwise only the list
        // carries the new name.
        if (document.isObject()) {
            document["profilename"] = newName;
            (void)WriteJsonFile(*file, document); // the list holds the name that counts
        }
    }
    return RenameResult::Renamed;
}

bool CProfileList::ResetProfile() {
    const auto file = SelectedProfilePath();
    if (!file) {
        return false;
    }
    const Json::Value list = ReadList();
    if (m_selected >= EntryCount(list)) {
        return false;
    }
    Json::Value document = ReadJsonFile(m_defaultProfilePath);
    SetNames(document, NameAt(list, static_cast<Json::ArrayIndex>(m_selected)), m_selectedUuid);
    // Only "CustomEQNameInfo" and "CustomEQHzValueInfo" that exist in the first "Device" element
    // of the current file are copied into the defaults.
    if (m_deviceKind == kHeadsetKind) {
        const Json::Value current = ReadJsonFile(*file);
        const Json::Value& entry = json::At(json::Get(current, "Device"), 0);
        Json::Value& target = json::Element(json::Member(document, "Device"), 0);
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (entry.isObject() && entry.isMember(key)) {
                json::Member(target, key) = entry[key];
            }
        }
    }
    return WriteJsonFile(*file, document);
}

bool CProfileList::ExportProfile(const fs::path& file) const {
    const auto source = SelectedProfilePath();
    if (!source) {
        return false;
    }
    const Json::Value document = ReadJsonFile(*source);
    // A source that reads as null is not exported and false is returned.
    return !document.isNull() && WriteJsonFile(file, document);
}

int CProfileList::GetProfileCount() const {
    return EntryCount(ReadList());
}

std::optional<fs::path> CProfileList::GetProfileFilePath(int index) const {
    const Json::Value list = ReadList();
    // Checked against the capped list, so indexes at or past kMaxProfiles give nothing.
    if (index < 0 || index >= EntryCount(list)) {
        return std::nullopt;
    }
    return ProfileFile(UuidAt(list, static_cast<Json::ArrayIndex>(index)));
}

} // namespace holta::store
