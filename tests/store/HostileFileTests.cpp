// Things that are not readable regular files where the store expects one of
// its files: folders, pipes, devices, huge files, files that cannot be read.
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/LanguageFiles.h"
#include "store/StoreNotice.h"
#include "store/StoredFileRead.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace holta::store {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The five kinds of entry that each HostileFile test puts where the store expects one of its own
// files; Name turns each kind into the instance label.
enum class Hostile { Folder, Fifo, Device, TooLarge, Unreadable };

// Gives the label that INSTANTIATE_TEST_SUITE_P appends to each instance; every enumerator returns
// inside the switch, so "?" is reached only for a value outside the enum.
const char* Name(Hostile h) {
    switch (h) {
    case Hostile::Folder:
        return "Folder";
    case Hostile::Fifo:
        return "Fifo";
    case Hostile::Device:
        return "Device";
    case Hostile::TooLarge:
        return "TooLarge";
    case Hostile::Unreadable:
        return "Unreadable";
    }
    return "?";
}

// Collects the notices of one test.
class NoticeRecorder {
public:
    // The sink lambda captures this, so copying is deleted and the destructor clears the sink;
    // otherwise a later notice would be pushed into a destroyed vector.
    NoticeRecorder() {
        SetStoreNoticeSink([this](const StoreNotice& n) { notices.push_back(n); });
    }
    ~NoticeRecorder() { SetStoreNoticeSink(nullptr); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    // Compares paths exactly and returns the first matching notice, or nullptr; the pointer stays
    // valid only until `notices` grows again.
    [[nodiscard]] const StoreNotice* For(const fs::path& file) const {
        for (const StoreNotice& n : notices) {
            if (n.file == file) {
                return &n;
            }
        }
        return nullptr;
    }
    std::vector<StoreNotice> notices;
};

// Every open of `file` fails with EACCES, as for a mode-000 file of a normal
// user (the tests run as root, where modes do not stop a read).
class UnreadableFile {
public:
    // The hook maps each path the store opens to an errno, with 0 meaning no failure; the tests
    // pass an empty path for the other kinds, so no real file is made to fail.
    explicit UnreadableFile(fs::path file) {
        testing::SetOpenFailureHook(
            [file = std::move(file)](const fs::path& p) { return p == file ? EACCES : 0; });
    }
    // Clearing the hook at scope end lets later tests and later reads open files normally.
    ~UnreadableFile() { testing::SetOpenFailureHook(nullptr); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
};

// Puts the hostile thing at `file`.
void Make(Hostile h, const fs::path& file) {
    // Folder gets a file inside, so keeping it aside must move the whole tree; Fifo would block a
    // plain read with no writer; Device points at an endless source; TooLarge grows a one-byte
    // file with truncate; Unreadable holds valid JSON with SelectItem 9, unlike the default's 3.
    switch (h) {
    case Hostile::Folder:
        fs::create_directory(file);
        WriteText(file / "inside", "kept");
        break;
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
    case Hostile::Device:
        fs::create_symlink("/dev/zero", file); // endless if it were ever read
        break;
    case Hostile::TooLarge: {
        WriteText(file, "{");
        // The size is one byte over the limit while the content starts with "{", so only the size
        // check can reject it, never the parser.
        ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(kMaxStoredFileSize + 1)), 0);
        break;
    }
    case Hostile::Unreadable:
        WriteText(file, R"({"Device":[{"LightInfo":{"SelectItem":9}}]})");
        break;
    }
}

// Folder, Fifo and Device share NotAFile; Unreadable breaks out of the switch to the final return,
// which also covers any value outside the enum.
StoreProblem ExpectedProblem(Hostile h) {
    switch (h) {
    case Hostile::Folder:
    case Hostile::Fifo:
    case Hostile::Device:
        return StoreProblem::NotAFile;
    case Hostile::TooLarge:
        return StoreProblem::TooLarge;
    case Hostile::Unreadable:
        break;
    }
    return StoreProblem::Unreadable;
}

class HostileFile : public ::testing::TestWithParam<Hostile> {
protected:
    TempFolder m_folder;
};

// The status read returns null and a damaged status but stays silent; only the plain ReadJsonFile
// reports, exactly once, and leaves keptAs empty because a read moves nothing aside.
TEST_P(HostileFile, ReadsAsNullWithoutBlockingOrThrowingAndIsReported) {
    const fs::path file = m_folder / "f.json";
    Make(GetParam(), file);
    UnreadableFile unreadable(GetParam() == Hostile::Unreadable ? file : fs::path());
    NoticeRecorder recorder;
    const JsonReadResult read = ReadJsonFileWithStatus(file);
    EXPECT_TRUE(read.value.isNull());
    EXPECT_TRUE(IsDamaged(read.status));
    EXPECT_TRUE(recorder.notices.empty()) << "the status read alone tells nobody";
    EXPECT_TRUE(ReadJsonFile(file).isNull());
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].problem, ExpectedProblem(GetParam()));
    EXPECT_EQ(recorder.notices[0].file, file);
    EXPECT_TRUE(recorder.notices[0].keptAs.empty());
}

// The default holds SelectItem 3, so getting 3 back proves LoadProfile fell back to the default,
// even for the Unreadable kind whose file holds 9. The hostile entry must end up at
// p.Json.unreadable, and a regular p.Json must save and read back.
TEST_P(HostileFile, ProfileLoadKeepsItAsideAndStartsFromTheDefaults) {
    WriteText(m_folder / "default.Json", R"({"Device":[{"LightInfo":{"SelectItem":3}}]})");
    const fs::path file = m_folder / "p.Json";
    Make(GetParam(), file);
    const bool regular = GetParam() == Hostile::Unreadable;
    // The bytes are captured before the hook exists, so they can be compared with the kept-aside
    // copy later.
    const std::string before = regular ? ReadText(file) : std::string();
    UnreadableFile unreadable(regular ? file : fs::path());
    NoticeRecorder recorder;
    CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(m_folder / "default.Json");
    profile.SetProfilePath(file);
    const Json::Value entry = profile.LoadProfile(file);
    EXPECT_EQ(entry["LightInfo"]["SelectItem"].asInt(), 3);

    const StoreNotice* notice = recorder.For(file);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->problem, ExpectedProblem(GetParam()));
    EXPECT_EQ(notice->keptAs, m_folder / "p.Json.unreadable");
    std::error_code error;
    // symlink_status does not follow links, so the moved Device symlink counts as existing; the
    // error_code overload avoids a throw.
    EXPECT_TRUE(fs::exists(fs::symlink_status(notice->keptAs, error)));
    if (regular) {
        testing::SetOpenFailureHook(nullptr);
        EXPECT_EQ(ReadText(notice->keptAs), before) << "the unreadable file is kept byte for byte";
    }
    if (GetParam() == Hostile::Folder) {
        EXPECT_EQ(ReadText(notice->keptAs / "inside"), "kept");
    }
    // The new profile file is an ordinary one again, and saves work.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file, error)));
    EXPECT_TRUE(profile.SaveProfile());
    EXPECT_EQ(ReadJsonFile(file)["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
}

// The hostile setting file reads as unset and is reported; storing then succeeds, which means the
// file is kept aside. Two notices result, the read and the keep-aside, and the second one names
// the kept file.
TEST_P(HostileFile, LanguageSettingReadsAsUnsetAndIsKeptWhenStoring) {
    const CLanguageSetting setting(m_folder.Path());
    const fs::path file = setting.FilePath();
    Make(GetParam(), file);
    UnreadableFile unreadable(GetParam() == Hostile::Unreadable ? file : fs::path());
    NoticeRecorder recorder;
    EXPECT_FALSE(setting.ReadLanguageId());
    ASSERT_NE(recorder.For(file), nullptr);
    EXPECT_TRUE(setting.StoreLanguageId(1031));
    // The EACCES hook matches by path, so it would also fail the newly stored file at the same
    // path; it is cleared before the reread.
    testing::SetOpenFailureHook(nullptr);
    EXPECT_EQ(setting.ReadLanguageId(), 1031);
    ASSERT_EQ(recorder.notices.size(), 2u);
    EXPECT_EQ(recorder.notices[1].keptAs, m_folder / "HOLTA-wvn52.ini.unreadable");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFile,
                         ::testing::Values(Hostile::Folder, Hostile::Fifo, Hostile::Device, Hostile::TooLarge,
                                           Hostile::Unreadable),
                         [](const auto& p) { return std::string(Name(p.param)); });

// A limit equal to the size (5 bytes for "12345") passes, while 4 fails with TooLarge and no
// bytes. A path below a regular file reports Missing, the same as a file that does not exist.
TEST(StoredFileRead, ReadsUpToTheLimitAndRefusesMore) {
    TempFolder folder;
    WriteText(folder / "f", "12345");
    EXPECT_EQ(ReadStoredFile(folder / "f", 5).bytes, "12345");
    const FileReadResult over = ReadStoredFile(folder / "f", 4);
    EXPECT_FALSE(over.bytes);
    EXPECT_EQ(over.error, FileReadError::TooLarge);
    EXPECT_EQ(ReadStoredFile(folder / "missing").error, FileReadError::Missing);
    EXPECT_EQ(ReadStoredFile(folder / "f" / "below").error, FileReadError::Missing);
}

// The old file has mode 000, yet the replacement comes out as 0600, so its owner can read it back.
TEST(AtomicWrite, ReplacingAFileTheOwnerCouldNotReadGivesOneThatCanBeReadBack) {
    TempFolder folder;
    WriteText(folder / "f.json", "{}");
    ASSERT_EQ(::chmod((folder / "f.json").c_str(), 0), 0);
    ASSERT_TRUE(WriteJsonFile(folder / "f.json", Json::Value(1)));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "f.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The parent folders do not exist, so the write fails and exactly one SaveFailed notice follows,
// with a non-empty reason and a description containing "could not be saved".
TEST(AtomicWrite, FailedSaveIsReportedWithItsReason) {
    TempFolder folder;
    NoticeRecorder recorder;
    EXPECT_FALSE(WriteJsonFile(folder / "no" / "such" / "f.json", Json::Value(1)));
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].problem, StoreProblem::SaveFailed);
    EXPECT_EQ(recorder.notices[0].file, folder / "no" / "such" / "f.json");
    EXPECT_FALSE(recorder.notices[0].reason.empty());
    EXPECT_NE(DescribeStoreNotice(recorder.notices[0]).find("could not be saved"), std::string::npos);
}

TEST(JsonText, NamesAreStoredAsUtf8AndOldEscapedFilesStillRead) {
    TempFolder folder;
    Json::Value doc;
    doc["profilename"] = "Gäming ☆ 😀";
    // Split into two literals because "\x01b" would be read as a single hex escape that swallows
    // the b.
    doc["control"] = std::string("a\x01"
                                 "b");
    doc["slash"] = "back\\u00e4slash";
    ASSERT_TRUE(WriteJsonFile(folder / "p.json", doc));
    const std::string text = ReadText(folder / "p.json");
    EXPECT_NE(text.find("\"Gäming ☆ 😀\""), std::string::npos) << text;
    EXPECT_NE(text.find("a\\u0001b"), std::string::npos) << text;
    EXPECT_NE(text.find("back\\\\u00e4slash"), std::string::npos) << text;
    EXPECT_EQ(ReadJsonFile(folder / "p.json"), doc);

    WriteText(folder / "old.json", "{\"profilename\":\"G\\u00e4ming \\u2606 \\ud83d\\ude00\"}");
    EXPECT_EQ(ReadJsonFile(folder / "old.json")["profilename"].asString(), "Gäming ☆ 😀");
}

} // namespace
} // namespace holta::store
