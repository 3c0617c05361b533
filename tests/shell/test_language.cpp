/*
 * Tests the language layer: looking up texts by key with the key itself as fallback, loading a
 * JSON language file, telling keys from literal texts, putting one number into a format, and
 * choosing a font face and table font per language. It also tests the LanguageService singleton,
 * which applies a language by index, stores and reads back its id, and rewrites widget texts from
 * their keys. The service tests use ShellFixture, whose Folders() supply the data and user config
 * folders, and all of them share LanguageService::Instance(). LanguageWarnings swaps in a Qt
 * message handler for as long as it lives, so a test can count warnings of the holta.language
 * category.
 */
#include "test_dialogs_support.h"

#include "shell/language/LanguageFonts.h"
#include "shell/language/LanguageService.h"
#include "shell/language/LanguageTexts.h"
#include "shell/language/TextApplier.h"
#include "shell/language/TextFormat.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace holta::shell::testing {
namespace {

// Counts warnings of the language category while alive.
class LanguageWarnings {
public:
    // Keeps the handler it replaces so the destructor can put it back. The count is reset here
    // because it is a static that outlives each instance, so every LanguageWarnings starts from
    // zero.
    LanguageWarnings() { m_previous = qInstallMessageHandler(&LanguageWarnings::Handle); Count() = 0; }
    // Putting back the saved handler lets later tests log as before. Because each instance saves
    // the handler in force when it was made, nested instances must end in reverse order of
    // creation.
    ~LanguageWarnings() { qInstallMessageHandler(m_previous); }
    // Copying is refused because two destructors would then both reinstall the same saved handler.
    LanguageWarnings(const LanguageWarnings&) = delete;
    LanguageWarnings& operator=(const LanguageWarnings&) = delete;
    // The count is a function-local static so that the static Handle, which has no object, can
    // reach it.
    [[nodiscard]] static int& Count() {
        static int count = 0;
        return count;
    }

private:
    // Messages that do not match are dropped here, not passed on to the saved handler.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString&) {
        // The category pointer is checked for null before it is turned into a QByteArray. Only an
        // exact match of the category name counts.
        if (type == QtWarningMsg && context.category != nullptr && QByteArray(context.category) == "holta.language") {
            ++Count();
        }
    }
    QtMessageHandler m_previous = nullptr;
};

// Builds the path inside the temporary folder and opens it write-only, which truncates an earlier
// file of the same name. If the open fails, the test is marked failed but the path is still
// returned.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// An absent key comes back as the text itself. It is logged only once per distinct key: absent_key
// twice and other_absent once give a count of 2.
TEST(LanguageTextsTest, MissingKeyShowsTheKeyAndIsLoggedOnce) {
    const LanguageTexts texts(QHash<QString, QString>{{QStringLiteral("known"), QStringLiteral("Known")}});
    // Created after texts, so only the lookups below are counted, not anything logged while
    // building texts.
    LanguageWarnings warnings;
    EXPECT_EQ(texts.Text(QStringLiteral("known")), QStringLiteral("Known"));
    EXPECT_EQ(texts.Text(QStringLiteral("absent_key")), QStringLiteral("absent_key"));
    EXPECT_EQ(texts.Text(QStringLiteral("absent_key")), QStringLiteral("absent_key"));
    EXPECT_EQ(texts.Text(QStringLiteral("other_absent")), QStringLiteral("other_absent"));
    EXPECT_EQ(LanguageWarnings::Count(), 2);
}

// The file is refused when it is empty, a JSON array, or cut off mid-object. In an object that
// does load, a member whose value is not a string is skipped, so "n" with value 5 is absent while
// the string members are kept.
TEST(LanguageTextsTest, FileThatIsNotAnObjectIsRefusedAndOtherMembersSkipped) {
    QTemporaryDir dir;
    struct Case {
        const char* content;
        bool loads;
    };
    // The last case puts a number between two strings, so the check below shows that skipping it
    // does not drop the string member after it.
    const Case cases[] = {
        {"", false},
        {"[\"a\"]", false},
        {"{\"a\": \"A\", \"b\": ", false},
        {"{\"a\": \"A\", \"n\": 5, \"z\": \"\xe4\xb8\xad\"}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Every case overwrites the same lang.json, so each load sees only that case's content.
        const auto texts = LanguageTexts::FromFile(WriteFile(dir, QStringLiteral("lang.json"), c.content));
        ASSERT_EQ(texts.has_value(), c.loads);
        if (texts) {
            EXPECT_EQ(texts->Text(QStringLiteral("z")), QString::fromUtf8("\xe4\xb8\xad"));
            EXPECT_FALSE(texts->Contains(QStringLiteral("n")));
        }
    }
    // A path that was never written gives no value at all, the same as a file that fails to parse.
    EXPECT_FALSE(LanguageTexts::FromFile(QDir(dir.path()).filePath(QStringLiteral("missing.json"))).has_value());
}

// The accepted cases contain letters, digits, underscores or dots and include at least one letter.
// All-digit strings, the empty string, a lone underscore, and strings with spaces, hyphens or
// punctuation are treated as literal text.
TEST(TextKeyTest, KeysAreTellFromTexts) {
    const std::pair<const char*, bool> cases[] = {
        {"message_text_7", true}, {"UpdateOkText", true}, {"software.rev", true}, {"R", true},
        {"255", false},           {"", false},           {"Update failed!", false}, {"HOLTA-wvn52", false},
        {"two words", false},     {"_", false},
    };
    for (const auto& [text, isKey] : cases) {
        EXPECT_EQ(LooksLikeTextKey(QString::fromUtf8(text)), isKey) << text;
    }
}

// Only the first %d is replaced, and %% becomes %. In the second case, -101 fills the first %d and
// the later one stays literal. Other printf directives and a trailing % are left as they are.
TEST(TextFormatTest, OnlyTheFirstNumberIsSubstituted) {
    struct Case {
        const char* format;
        long long value;
        const char* expected;
    };
    const Case cases[] = {
        {"Too big (%d).", 3, "Too big (3)."},
        {"%d and %d", -101, "-101 and %d"},
        {"100%% sure: %d", 7, "100% sure: 7"},
        {"%s %n %x %", 5, "%s %n %x %"}, // printf directives stay text
        {"no number", 1, "no number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTextWithNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
    }
}

// A bare zh falls back to the same face as zh_CN, zh_TW gets its own face, and the empty name gets
// the default face.
TEST(LanguageFontsTest, FaceFollowsTheScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Noto Sans"},          {"de", "Noto Sans"},        {"zh_CN", "Noto Sans CJK SC"},
        {"zh", "Noto Sans CJK SC"},   {"zh_TW", "Noto Sans CJK TC"}, {"th", "Noto Sans Thai"},
        {"", "Noto Sans"},
    };
    for (const auto& [name, face] : cases) {
        EXPECT_EQ(FontFaceForLanguage(QString::fromLatin1(name)), QString::fromLatin1(face)) << name;
    }
}

// Id 3 gives 30 px at the default scale and 45 px at scale 1.5, which is 30 × 1.5. An unknown id
// such as 42 gives the same 14 px as kDefaultFontId. Ids 1 and 50 carry underline and bold.
TEST(LanguageFontsTest, TableSizesScaleWithDpiAndUnknownIdsUseTheDefault) {
    EXPECT_EQ(TableFont(QStringLiteral("Noto Sans"), kDefaultFontId).pixelSize(), 14);
    EXPECT_EQ(TableFont(QStringLiteral("Noto Sans"), 3).pixelSize(), 30);
    EXPECT_TRUE(TableFont(QStringLiteral("Noto Sans"), 1).underline());
    EXPECT_TRUE(TableFont(QStringLiteral("Noto Sans"), 50).bold());
    EXPECT_EQ(TableFont(QStringLiteral("Noto Sans"), 3, 1.5).pixelSize(), 45);
    EXPECT_EQ(TableFont(QStringLiteral("Noto Sans"), 42).pixelSize(), 14);
}

using LanguageServiceTest = ShellFixture;

// A small window whose texts are keys, as a layout would give them.
struct KeyedWindow {
    // root is declared first so it exists before the child members below use root.get() as their
    // parent. Deleting root through the unique_ptr deletes every child through Qt parenting.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QLabel* label = new QLabel(QStringLiteral("msg_default_text"), root.get());
    QPushButton* button = new QPushButton(QStringLiteral("msg_cancel_text"), root.get());
    QLineEdit* edit = new QLineEdit(root.get());
    QGroupBox* group = new QGroupBox(QStringLiteral("pallet_preset_text"), root.get());
    // Has spaces, so it does not look like a key and must never be translated.
    QLabel* literal = new QLabel(QStringLiteral("R 12  G 34"), root.get());
    // Looks like a key but has no entry, so it stays as the key.
    QLabel* missing = new QLabel(QStringLiteral("no_such_key_text"), root.get());

    // The placeholder and the tooltip carry keys too, so ApplyTo must handle more properties than
    // the visible text.
    KeyedWindow() {
        edit->setPlaceholderText(QStringLiteral("pallet_current_text"));
        button->setToolTip(QStringLiteral("close_btn_tip"));
    }
};

// The first ApplyTo runs with whatever language the service already holds, and English texts are
// expected. Each later Apply is followed by another ApplyTo on the same widgets, and the root
// widget's font family is expected to follow the service's FontFace.
TEST_F(LanguageServiceTest, SwitchingLanguageReappliesTextsFromTheirKeys) {
    KeyedWindow window;
    auto& service = LanguageService::Instance();
    service.ApplyTo(window.root.get());
    EXPECT_EQ(window.label->text(), QStringLiteral("Are you sure?"));
    EXPECT_EQ(window.button->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.button->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(window.edit->placeholderText(), QStringLiteral("Current"));
    EXPECT_EQ(window.group->title(), QStringLiteral("Preset colours"));
    EXPECT_EQ(window.literal->text(), QStringLiteral("R 12  G 34"));
    EXPECT_EQ(window.missing->text(), QStringLiteral("no_such_key_text"));

    ASSERT_TRUE(service.Apply(2)); // de
    service.ApplyTo(window.root.get());
    EXPECT_EQ(window.button->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(window.button->toolTip(), QString::fromUtf8("Schlie\xc3\x9f" "en"));
    EXPECT_EQ(window.group->title(), QStringLiteral("Vorgabefarben"));

    ASSERT_TRUE(service.Apply(1)); // zh_CN, from German texts back to keys, not from "Abbrechen"
    service.ApplyTo(window.root.get());
    EXPECT_EQ(window.button->text(), QString::fromUtf8("\xe5\x8f\x96\xe6\xb6\x88"));
    EXPECT_EQ(service.FontFace(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(window.root->font().family(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(window.missing->text(), QStringLiteral("no_such_key_text"));
}

// Widgets marked with kFixedTextProperty are skipped even when their text is key-shaped. The
// unmarked button with the same text is still translated.
TEST_F(LanguageServiceTest, FixedTextsAreNeverTakenForKeys) {
    // A key legend that happens to spell a language key stays as it is.
    KeyedWindow window;
    auto* legend = new QPushButton(QStringLiteral("msg_cancel_text"), window.root.get());
    legend->setProperty(kFixedTextProperty, true);
    LanguageService::Instance().ApplyTo(window.root.get());
    EXPECT_EQ(legend->text(), QStringLiteral("msg_cancel_text"));
    EXPECT_EQ(window.button->text(), QStringLiteral("Cancel"));
}

// Each Apply stores the chosen index. Configure reloads the stored setting as a new start would,
// so StoredIndex must return the index just applied.
TEST_F(LanguageServiceTest, AppliedLanguageIsStoredAndReadBack) {
    auto& service = LanguageService::Instance();
    for (int index : {1, 2, 0}) {
        ASSERT_TRUE(service.Apply(index));
        service.Configure(Folders()); // a new start
        EXPECT_EQ(service.StoredIndex(), index);
    }
}

// With no setting file, or with an id that has no entry in the language list such as 9999, the
// stored index is 0. The id 1031 maps to index 2.
TEST_F(LanguageServiceTest, UnknownOrMissingStoredLanguageGivesIndexZero) {
    auto& service = LanguageService::Instance();
    const store::CLanguageSetting setting(Folders().UserConfigFolder());
    ASSERT_TRUE(std::filesystem::remove(setting.FilePath()));
    EXPECT_EQ(service.StoredIndex(), 0);
    ASSERT_TRUE(service.StoreLanguageId(9999));
    EXPECT_EQ(service.StoredIndex(), 0);
    ASSERT_TRUE(service.StoreLanguageId(1031));
    EXPECT_EQ(service.StoredIndex(), 2);
}

// After Configure with no stored setting, no language is applied yet, shown by -1. EnsureApplied
// then applies index 0 and writes its id, here 1033, to the setting.
TEST_F(LanguageServiceTest, FreshMachineStartsInEnglish) {
    auto& service = LanguageService::Instance();
    const store::CLanguageSetting setting(Folders().UserConfigFolder());
    ASSERT_TRUE(std::filesystem::remove(setting.FilePath()));
    service.Configure(Folders());
    EXPECT_EQ(service.CurrentIndex(), -1);
    service.EnsureApplied();
    EXPECT_EQ(service.CurrentIndex(), 0);
    EXPECT_EQ(service.Text(QStringLiteral("msg_confirm_text")), QStringLiteral("OK"));
    EXPECT_EQ(setting.ReadLanguageId(), 1033); // the choice is stored even though nothing was stored before
}

// An index past the end of the list, such as 17, still counts as success, but it applies index 0,
// replacing the earlier language.
TEST_F(LanguageServiceTest, IndexWithoutEntryFallsBackToTheFirstLanguage) {
    auto& service = LanguageService::Instance();
    ASSERT_TRUE(service.Apply(2));
    EXPECT_TRUE(service.Apply(17));
    EXPECT_EQ(service.CurrentIndex(), 0);
    EXPECT_EQ(service.Text(QStringLiteral("msg_cancel_text")), QStringLiteral("Cancel"));
}

// A relative name inside the data folder resolves to a path. A name that climbs out with "..",
// whether at the start or after a folder, an absolute path, and the empty name all give an empty
// result.
TEST_F(LanguageServiceTest, LanguageFileNamesStayInTheDataFolder) {
    auto& service = LanguageService::Instance();
    EXPECT_FALSE(service.LanguageFilePath("lang/en.json").empty());
    EXPECT_TRUE(service.LanguageFilePath("../secret.json").empty());
    EXPECT_TRUE(service.LanguageFilePath("lang/../../secret.json").empty());
    EXPECT_TRUE(service.LanguageFilePath("/etc/passwd").empty());
    EXPECT_TRUE(service.LanguageFilePath("").empty());
}

// LanguageApplied fires on every successful Apply, even when the index does not change.
TEST_F(LanguageServiceTest, ListenersHearEverySwitch) {
    auto& service = LanguageService::Instance();
    std::vector<int> heard;
    const auto connection = QObject::connect(&service, &LanguageService::LanguageApplied,
                                             [&heard](int index) { heard.push_back(index); });
    ASSERT_TRUE(service.Apply(1));
    ASSERT_TRUE(service.Apply(1)); // choosing the current language again still reloads
    // Disconnected before the test returns, because the lambda holds a reference to heard, which
    // goes out of scope while the singleton lives on.
    QObject::disconnect(connection);
    EXPECT_EQ(heard, (std::vector<int>{1, 1}));
}

} // namespace
} // namespace holta::shell::testing
