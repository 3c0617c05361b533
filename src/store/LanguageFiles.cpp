/*
 * Reads the shipped language list into LanguageEntry values, maps a stored language id to a list
 * index, and reads and rewrites the per-user language id in an INI text file. The INI work is
 * line-based: Lines splits the text, and Trim and LanguageValue pick out section headers and
 * LANGUAGE assignments. Reading a damaged setting file only reports it. Storing moves it aside
 * first, then rebuilds the text from the kept lines and writes it in one atomic step.
 */
#include "store/LanguageFiles.h"

#include "store/AtomicFile.h"
#include "store/DataFolders.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/StoreNotice.h"
#include "store/StoredFileRead.h"

#include <charconv>
#include <cstring>
#include <sstream>
#include <system_error>
#include <utility>

namespace holta::store {

namespace fs = std::filesystem;

std::vector<LanguageEntry> ReadLanguageList(const fs::path& file) {
    const Json::Value document = ReadJsonFile(file);
    const Json::Value& list = json::Get(document, "Language");
    std::vector<LanguageEntry> languages;
    // Each array element becomes one entry in list order, so an entry's position is the index
    // LanguageIndexOf returns.
    for (Json::ArrayIndex i = 0; i < json::Count(list); ++i) {
        const Json::Value& entry = list[i];
        languages.push_back(LanguageEntry{json::ToInt32(json::Get(entry, "Language_ID")),
                                          json::ToText(json::Get(entry, "Language_name")),
                                          json::ToText(json::Get(entry, "Language_file")),
                                          json::ToText(json::Get(entry, "Language_text"))});
    }
    return languages;
}

int LanguageIndexOf(const std::vector<LanguageEntry>& languages, std::optional<std::int32_t> id) {
    // No id and an unknown id both give 0, the same as a match on the first entry: for ids {5, 7,
    // 7}, id 7 gives 1 and id 9 gives 0.
    if (!id) {
        return 0;
    }
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].id == *id) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

namespace {

constexpr std::string_view kSection = "[General]";
constexpr std::string_view kKey = "LANGUAGE";

std::string_view Trim(std::string_view text) {
    // Only space, tab and CR are stripped; an all-blank line gives an empty view.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits "key=value"; nothing when the line is not an assignment to LANGUAGE.
std::optional<std::string_view> LanguageValue(std::string_view line) {
    const auto equals = line.find('=');
    // The key is compared exactly after trimming: "LANGUAGE = 3" gives "3", while "language=3"
    // gives nothing.
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != kKey) {
        return std::nullopt;
    }
    return Trim(line.substr(equals + 1));
}

// The setting file as text; a file that is there but cannot be read is
// reported and, when `keepAside`, moved out of the way of the next write.
std::optional<std::string> ReadSettingText(const fs::path& file, bool keepAside) {
    FileReadResult read = ReadStoredFile(file);
    // A missing file comes back without a notice; any other failure that is not NotAFile or
    // TooLarge is reported as Unreadable, with the errno text when known.
    if (read.bytes || read.error == FileReadError::Missing) {
        return std::move(read.bytes);
    }
    StoreNotice notice;
    notice.file = file;
    notice.problem = read.error == FileReadError::NotAFile   ? StoreProblem::NotAFile
                     : read.error == FileReadError::TooLarge ? StoreProblem::TooLarge
                                                             : StoreProblem::Unreadable;
    if (notice.problem == StoreProblem::Unreadable && read.systemError != 0) {
        notice.reason = std::strerror(read.systemError);
    }
    if (keepAside) {
        notice.keptAs = MoveFileAside(file, "unreadable").value_or(fs::path());
    }
    ReportStoreNotice(notice);
    return std::nullopt;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Stripping the CR lets CRLF files match headers and keys; a last line without a line end
        // is still returned.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

CLanguageSetting::CLanguageSetting(fs::path userConfigFolder) : m_folder(std::move(userConfigFolder)) {}

fs::path CLanguageSetting::FilePath() const {
    return m_folder / (std::string(kApplicationKey) + ".ini");
}

std::optional<std::int32_t> CLanguageSetting::ReadLanguageId() const {
    const std::optional<std::string> text = ReadSettingText(FilePath(), false);
    if (!text) {
        return std::nullopt;
    }
    bool inSection = false;
    for (const std::string& line : Lines(*text)) {
        const std::string_view trimmed = Trim(line);
        // Assignments before any header or in other sections are ignored; the header must read
        // exactly "[General]" after trimming.
        if (!trimmed.empty() && trimmed.front() == '[') {
            inSection = trimmed == kSection;
            continue;
        }
        if (const auto value = LanguageValue(trimmed); inSection && value) {
            std::int32_t id = 0;
            // The first LANGUAGE line in [General] decides: "12" gives 12, while "12x", "+5", an
            // empty value or a number beyond int32 gives nothing, even if a later line is valid.
            const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), id);
            if (error == std::errc() && end == value->data() + value->size()) {
                return id;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool CLanguageSetting::StoreLanguageId(std::int32_t id) const {
    std::error_code error;
    fs::create_directories(m_folder, error);
    // With keepAside, an unreadable file is moved away and the rewrite starts from no lines; a
    // create_directories error is not checked here.
    const std::vector<std::string> lines = Lines(ReadSettingText(FilePath(), true).value_or(""));
    const std::string assignment = std::string(kKey) + "=" + std::to_string(id);
    std::vector<std::string> out;
    bool inSection = false;
    bool sectionSeen = false;
    bool stored = false;
    for (const std::string& line : lines) {
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            // Inside [General], the first LANGUAGE line is replaced in place and later ones are
            // dropped; if the section ends without one, the assignment goes just before the next
            // header.
            if (inSection && !stored) {
                out.push_back(assignment); // end of [General] without the key
                stored = true;
            }
            inSection = trimmed == kSection;
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && LanguageValue(trimmed)) {
            if (!stored) {
                out.push_back(assignment);
                stored = true;
            }
            continue;
        }
        out.push_back(line);
    }
    // When [General] was the last section, the assignment goes at the end; without any [General],
    // the header is added too, so "[Other]", "X=1" becomes "[Other]", "X=1", "[General]",
    // "LANGUAGE=3".
    if (!stored) {
        if (!sectionSeen) {
            out.emplace_back(kSection);
        }
        out.push_back(assignment);
    }
    std::string text;
    // Other lines keep their original text, but each one ends with LF, so a CRLF file is written
    // back with LF ends.
    for (const std::string& line : out) {
        text += line;
        text += '\n';
    }
    return WriteFileAtomically(FilePath(), text);
}

} // namespace holta::store
