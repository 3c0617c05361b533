/*
 * Manages one folder's macro list file (a "MacroInfo" array of name and Guid) plus one ".mac" file
 * per macro, addressing macros by list position. Every operation rereads the list through
 * ReadList, which rebuilds it from the macro files found when the list cannot be read. Changes go
 * through ReadListForChange, are edited in memory, and the whole list is written back. Macro files
 * are written by SaveMacro, copied by ImportMacro and ExportMacro, and read by ReadMacroEvents and
 * BuildMacroImage. BuildMacroImage validates each file with CheckMacroDocument before its events
 * reach the device image.
 */
#include "store/MacroStore.h"

#include "store/AtomicFile.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/ListRebuild.h"
#include "store/StoreNotice.h"
#include "store/MacroFileValidation.h"
#include "store/StoreLog.h"

#include <system_error>
#include <utility>

namespace holta::store {

namespace fs = std::filesystem;

namespace {

const Json::Value& Entries(const Json::Value& list) {
    return json::Get(list, "MacroInfo");
}

int EntryCount(const Json::Value& list) {
    return static_cast<int>(json::Count(Entries(list)));
}

std::string FieldAt(const Json::Value& list, int index, const char* key) {
    return json::ToText(json::Get(json::At(Entries(list), static_cast<Json::ArrayIndex>(index)), key));
}

// Every index from a caller passes this test before it is used with At or operator[].
bool InList(const Json::Value& list, int index) {
    return index >= 0 && index < EntryCount(list);
}

} // namespace

// Reads any list file directly, without the rebuild that CMacroStore::ReadList performs.
std::vector<std::string> ReadMacroNames(const fs::path& listFile) {
    const Json::Value list = ReadJsonFile(listFile);
    std::vector<std::string> names;
    for (int i = 0; i < EntryCount(list); ++i) {
        names.push_back(FieldAt(list, i, "MacroName"));
    }
    return names;
}

CMacroStore::CMacroStore(fs::path userDeviceFolder, StoreClock clock)
    : m_folder(std::move(userDeviceFolder)), m_clock(std::move(clock)) {}

fs::path CMacroStore::ListFilePath() const {
    return m_folder / kMacroListFileName;
}

// Returns the list as read when it parses. Otherwise it rebuilds from the macro files found, keeps
// an unreadable list aside, writes the new list and reports it.
Json::Value CMacroStore::ReadList() const {
    JsonReadResult read = ReadJsonFileWithStatus(ListFilePath());
    if (read.status == JsonReadStatus::Ok) {
        return std::move(read.value);
    }
    // The list is missing, empty or damaged. Macro files in the folder mean
    // it was lost, not that there never were macros: list them again.
    const std::vector<FoundFile> found = FindMacroFiles(m_folder);
    // With no macro files there is nothing to rebuild from, so the damage is reported and null is
    // returned; callers treat null as no list.
    if (found.empty()) {
        ReportDamagedFile(ListFilePath(), read);
        return Json::Value();
    }
    std::optional<fs::path> kept;
    // A missing list has nothing to move aside; only an unreadable one is kept.
    if (read.status != JsonReadStatus::Missing) {
        kept = MoveFileAside(ListFilePath(), "unreadable");
    }
    Json::Value list(Json::objectValue);
    list["MacroInfo"] = Json::Value(Json::arrayValue);
    // Rebuilt entries follow FindMacroFiles' order, so positions may not match the lost list.
    for (const FoundFile& macro : found) {
        Json::Value entry(Json::objectValue);
        entry["MacroName"] = macro.name;
        entry["Guid"] = macro.id;
        list["MacroInfo"].append(std::move(entry));
    }
    (void)WriteJsonFile(ListFilePath(), list); // a failed write is reported; the next read rebuilds again
    StoreNotice notice;
    notice.problem = StoreProblem::ListRebuilt;
    notice.file = ListFilePath();
    notice.keptAs = kept.value_or(fs::path());
    notice.count = static_cast<int>(found.size());
    ReportStoreNotice(notice);
    return list;
}

// Falls back to ReadJsonFileForRewrite only when ReadList gave null.
Json::Value CMacroStore::ReadListForChange() const {
    Json::Value list = ReadList();
    if (list.isNull()) {
        list = ReadJsonFileForRewrite(ListFilePath()); // keeps a damaged list aside
    }
    return list;
}

std::optional<fs::path> CMacroStore::FileOf(const std::string& guid) const {
    return FileInFolder(m_folder, guid, ".mac");
}

std::vector<MacroListEntry> CMacroStore::Macros() const {
    const Json::Value list = ReadList();
    std::vector<MacroListEntry> macros;
    for (int i = 0; i < EntryCount(list); ++i) {
        macros.push_back(MacroListEntry{FieldAt(list, i, "MacroName"), FieldAt(list, i, "Guid")});
    }
    return macros;
}

std::vector<std::string> CMacroStore::MacroNames() const {
    std::vector<std::string> names;
    for (MacroListEntry& macro : Macros()) {
        names.push_back(std::move(macro.name));
    }
    return names;
}

std::optional<fs::path> CMacroStore::MacroFilePath(int index) const {
    const Json::Value list = ReadList();
    if (!InList(list, index)) {
        return std::nullopt;
    }
    return FileOf(FieldAt(list, index, "Guid"));
}

// Picks the lowest n whose "macro_<n>" is not taken, ignoring case. For example, with "macro_1"
// and "MACRO_2" present the new name is macro_3. The identifier comes from
// MakeUniqueTimeStampName, with a predicate that rejects any Guid already in the list.
std::string CMacroStore::AppendMacro(Json::Value& list) const {
    int n = 1;
    const auto taken = [&list](const std::string& name) {
        for (int i = 0; i < EntryCount(list); ++i) {
            if (SameNameIgnoringCase(FieldAt(list, i, "MacroName"), name)) {
                return true;
            }
        }
        return false;
    };
    while (taken("macro_" + std::to_string(n))) {
        ++n;
    }
    std::string guid =
        MakeUniqueTimeStampName(m_clock, m_folder, ".mac", [&list](const std::string& candidate) {
            for (int i = 0; i < EntryCount(list); ++i) {
                if (FieldAt(list, i, "Guid") == candidate) {
                    return true;
                }
            }
            return false;
        });
    Json::Value entry(Json::objectValue);
    entry["MacroName"] = "macro_" + std::to_string(n);
    entry["Guid"] = guid;
    json::MakeArray(json::Member(list, "MacroInfo")).append(std::move(entry));
    return guid;
}

std::optional<int> CMacroStore::NewMacro() {
    Json::Value list = ReadListForChange();
    (void)AppendMacro(list);
    if (!WriteJsonFile(ListFilePath(), list)) {
        return std::nullopt;
    }
    // The new entry was appended, so it is the last index.
    return EntryCount(list) - 1;
}

// Reads the list but never rewrites it. The entry's current name and Guid are copied into the
// macro file.
bool CMacroStore::SaveMacro(int index, const std::vector<MacroEvent>& events) {
    const Json::Value list = ReadList();
    if (!InList(list, index)) {
        return false;
    }
    const std::string guid = FieldAt(list, index, "Guid");
    const auto file = FileOf(guid);
    if (!file) {
        return false;
    }
    Json::Value document(Json::objectValue);
    document["MacroName"] = FieldAt(list, index, "MacroName");
    document["Guid"] = guid;
    document["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& event : events) {
        document["Events"].append(MacroEventToJson(event));
    }
    document["Version"] = kMacroFileVersion;
    return WriteJsonFile(*file, document);
}

std::vector<MacroEvent> CMacroStore::ReadMacroEvents(int index) const {
    std::vector<MacroEvent> events;
    const auto file = MacroFilePath(index);
    // An index outside the list, or a Guid naming no file, gives an empty list of events.
    if (!file) {
        return events;
    }
    const Json::Value document = ReadJsonFile(*file);
    const Json::Value& list = json::Get(document, "Events");
    for (Json::ArrayIndex i = 0; i < json::Count(list); ++i) {
        events.push_back(MacroEventFromJson(list[i]));
    }
    return events;
}

bool CMacroStore::RenameMacro(int index, const std::string& name) {
    Json::Value list = ReadListForChange();
    if (!InList(list, index)) {
        return false;
    }
    // Only the list changes. The macro file keeps its old "MacroName" until SaveMacro runs again.
    json::Member(list["MacroInfo"][static_cast<Json::ArrayIndex>(index)], "MacroName") = name;
    return WriteJsonFile(ListFilePath(), list);
}

bool CMacroStore::DeleteMacro(int index) {
    Json::Value list = ReadListForChange();
    if (!InList(list, index)) {
        return false;
    }
    // The file path is taken before removeIndex drops the entry it comes from.
    const auto file = FileOf(FieldAt(list, index, "Guid"));
    Json::Value removed;
    list["MacroInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    // The list goes first: a macro file without a list entry is harmless,
    // a list entry whose file is gone would silently play nothing.
    if (!WriteJsonFile(ListFilePath(), list)) {
        return false;
    }
    if (file) {
        std::error_code ignored;
        // A failed removal is ignored; per the comment above, an unlisted file is harmless.
        fs::remove(*file, ignored);
    }
    return true;
}

bool CMacroStore::ExportMacro(int index, const fs::path& destination) const {
    const auto file = MacroFilePath(index);
    return file && CopyFileAtomically(*file, destination);
}

// Order: check the source, append the entry in memory, copy the file, then write the list. If the
// list write fails, the copied file is removed so the list and the folder stay in step.
std::optional<int> CMacroStore::ImportMacro(const fs::path& source, FileCheck* check) {
    FileCheck verdict = CheckMacroFile(source);
    const bool accepted = verdict.Accepted();
    if (check != nullptr) {
        *check = std::move(verdict);
    }
    // A refused file returns before the list is read, so it changes nothing.
    if (!accepted) {
        return std::nullopt;
    }
    Json::Value list = ReadListForChange();
    const auto file = FileOf(AppendMacro(list));
    if (!file || !CopyFileAtomically(source, *file)) {
        return std::nullopt;
    }
    if (!WriteJsonFile(ListFilePath(), list)) {
        std::error_code ignored;
        fs::remove(*file, ignored);
        return std::nullopt;
    }
    return EntryCount(list) - 1;
}

// Produces one block per requested number, even when the number is invalid, so every macro keeps
// its device slot position.
MacroImage CMacroStore::BuildMacroImage(const std::vector<int>& numbers, std::size_t areaSize) const {
    const Json::Value list = ReadList();
    if (list.isNull() || numbers.empty()) {
        return MacroImage{};
    }
    std::vector<Json::Value> eventLists;
    eventLists.reserve(numbers.size());
    for (const int number : numbers) {
        Json::Value events;
        if (InList(list, number)) {
            if (const auto file = FileOf(FieldAt(list, number, "Guid"))) {
                Json::Value document = ReadJsonFile(*file);
                // A hand-edited file with an event the device does not know
                // plays nothing rather than something nobody recorded.
                if (const FileCheck check = CheckMacroDocument(document, *file);
                    check.Accepted() || document.isNull()) {
                    // A null document is also let through, which yields an empty block without
                    // logging a refusal; BuildEventImage counts anything but an array as no
                    // events.
                    for (const std::string& warning : check.warnings) {
                        StoreLog(warning);
                    }
                    events = json::Get(document, "Events");
                } else {
                    // A refused file still occupies its slot, with no events.
                    StoreLog(check.problem + "; the macro is sent without events");
                }
            }
        }
        eventLists.push_back(std::move(events));
    }
    return BuildEventImage(eventLists, areaSize);
}

} // namespace holta::store
