// The user hears about files that could not be used: the notice bar of the
// main window, fed from any thread through the notice route.
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "devices/page/CQuillonUSBDevice.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "shell/main/DeviceBridge.h"
#include "shell/main/MainWindow.h"
#include "shell/notices/StoreNoticeBar.h"
#include "shell/notices/StoreNoticeRoute.h"
#include "shell/pages/DevicePageView.h"
#include "shell/ui/UiLoader.h"
#include "sim/SimTransport.h"
#include "store/AtomicFile.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace holta::shell {
namespace {

namespace fs = std::filesystem;

// Notice fills a StoreNotice with an empty keptAs and reason and a zero count by default, so each
// call names only the fields its problem uses.
store::StoreNotice Notice(store::StoreProblem problem, const char* file, const char* keptAs = "",
                          const char* reason = "", int count = 0) {
    store::StoreNotice notice;
    notice.problem = problem;
    notice.file = file;
    notice.keptAs = keptAs;
    notice.reason = reason;
    notice.count = count;
    return notice;
}

// Keyed wraps each text key in angle brackets, so an expected line shows which key the bar looked
// up, e.g. "store_notice_unparsable" becomes "<store_notice_unparsable>".
QString Keyed(const QString& key) {
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// The bar keeps one entry per file path. A repeat of the problem already shown leaves a dismissed
// bar hidden, while a different problem for the same path replaces that path's line and shows the
// bar again.
TEST(StoreNoticeBar, OneLinePerFileShownAgainOnlyForSomethingNew) {
    StoreNoticeBar bar(&Keyed);
    bar.AddNotice(Notice(store::StoreProblem::Unparsable, "/u/a.Json", "/u/a.Json.unreadable"));
    // The bar has no shown parent, so the check also accepts a bar that is merely not marked
    // hidden.
    EXPECT_TRUE(bar.isVisibleTo(nullptr) || !bar.isHidden());
    // Line format traced: path, colon, the problem key, then the kept-as key and path because
    // keptAs is non-empty.
    EXPECT_EQ(bar.Lines(),
              QStringList{QStringLiteral(
                  "/u/a.Json: <store_notice_unparsable> <store_notice_kept_as> /u/a.Json.unreadable")});
    auto* close = bar.findChild<QPushButton*>(QStringLiteral("store_notice_close_btn"));
    auto* details = bar.findChild<QPushButton*>(QStringLiteral("store_notice_details_btn"));
    auto* list = bar.findChild<QLabel*>(QStringLiteral("store_notice_list"));
    // All three children are looked up by object name; stopping here keeps the clicks below from
    // using a null pointer.
    ASSERT_TRUE(close && details && list);
    details->click();
    EXPECT_FALSE(list->isHidden());
    // The details list holds every line joined by newlines, here just one.
    EXPECT_EQ(list->text(), bar.Lines().join(QLatin1Char('\n')));
    close->click();
    EXPECT_TRUE(bar.isHidden());
    // The same file again: nothing new, the bar stays dismissed.
    bar.AddNotice(Notice(store::StoreProblem::Unparsable, "/u/a.Json"));
    // The repeat has an empty keptAs but the count stays at one file, so the path alone decides
    // whether an entry already exists.
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.FileCount(), 1);
    // A save that failed is news.
    bar.AddNotice(Notice(store::StoreProblem::SaveFailed, "/u/a.Json", "", "No space left on device"));
    EXPECT_FALSE(bar.isHidden());
    // The save-failed line has replaced the unparsable one for the same path, and its reason
    // appears in parentheses.
    EXPECT_EQ(bar.Lines(),
              QStringList{QStringLiteral("/u/a.Json: <store_notice_save_failed> (No space left on device)")});
    bar.AddNotice(Notice(store::StoreProblem::ListTrimmed, "/u/ProfileList.ini", "", "", 50));
    EXPECT_EQ(bar.FileCount(), 2);
    // A new path adds a second line after the first, so lines keep the order in which paths first
    // arrived.
    EXPECT_EQ(bar.Lines().at(1), QStringLiteral("/u/ProfileList.ini: <store_notice_list_trimmed>"));
}

// ReportStoreNotice may be called on any thread. Before a bar is attached the route queues notices
// in Pending(), AttachBar hands them over, and later notices reach the bar only when this thread's
// event loop runs.
TEST(StoreNoticeRoute, NoticesFromAnyThreadReachTheBarAndEarlyOnesWait) {
    StoreNoticeRoute route;
    std::thread worker([] { store::ReportStoreNotice(Notice(store::StoreProblem::NotAFile, "/u/early")); });
    worker.join();
    QCoreApplication::processEvents();
    // Even after the event loop has run, a notice with no bar to receive it stays pending.
    ASSERT_EQ(route.Pending().size(), 1u);
    StoreNoticeBar bar(&Keyed);
    route.AttachBar(&bar);
    // AttachBar delivers the queued notice at once, without another event-loop turn.
    EXPECT_EQ(bar.FileCount(), 1);
    std::thread later([] { store::ReportStoreNotice(Notice(store::StoreProblem::TooLarge, "/u/late")); });
    later.join();
    // The worker has already finished reporting, yet the bar still counts one file until
    // processEvents runs the delivery here.
    EXPECT_EQ(bar.FileCount(), 1) << "delivered on the UI thread, not on the worker";
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.FileCount(), 2);
}

// Put creates any missing parent folders and writes the text as raw bytes, replacing an existing
// file.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Replacements for a user file: a directory where a file is expected, a named pipe (opening it for
// reading blocks until a writer appears), or a profile list of 100,000 entries.
enum class Hostile { Folder, Fifo, LongList };

struct WindowCase {
    const char* name;
    // The relative path is also the text the bar's lines are searched for, once joined to the
    // keyboard folder.
    const char* file; // below the keyboard folder
    Hostile hostile;
};

// The main window over the default simulation with a user folder in which
// one file has been replaced by something hostile.
class WindowWithHostileFile : public ::testing::TestWithParam<WindowCase> {
protected:
    QTemporaryDir userData;
    controls::ControlRegistry registry;
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::InterfaceSlotList slotList;
    // These are held by unique_ptr so Build can create them after the test has damaged a file, and
    // TearDown can destroy them in a fixed order.
    std::unique_ptr<StoreNoticeRoute> route;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeviceBridge> bridge;
    std::unique_ptr<link::DeviceManager> manager;
    std::unique_ptr<link::Discovery> discovery;

    fs::path Keyboard() const { return fs::path(userData.path().toStdString()) / "keyboard"; }

    // SetUp writes a consistent keyboard folder: a profile list naming two profiles, one JSON file
    // per profile, a macro list and the one macro file it names.
    void SetUp() override {
        Put(Keyboard() / "ProfileList.ini",
            R"({"profilelist":[{"profilename":"Work","profileUUID":"2024_01_01_00_00_00_000"},)"
            R"({"profilename":"Play","profileUUID":"2024_01_02_00_00_00_000"}],"profileselect":0})");
        Put(Keyboard() / "2024_01_01_00_00_00_000.Json", R"({"Device":[{}],"profilename":"Work"})");
        Put(Keyboard() / "2024_01_02_00_00_00_000.Json", R"({"Device":[{}],"profilename":"Play"})");
        // "Work" was written last: a list rebuilt from the folder selects it again.
        const utimbuf earlier{1'700'000'000, 1'700'000'000};
        ::utime((Keyboard() / "2024_01_02_00_00_00_000.Json").c_str(), &earlier);
        Put(Keyboard() / "macro.config",
            R"({"MacroInfo":[{"MacroName":"Combo","Guid":"2024_01_05_00_00_00_000"}]})");
        Put(Keyboard() / "2024_01_05_00_00_00_000.mac", R"({"MacroName":"Combo","Events":[],"Version":64})");
    }
    // The route is created before the window, so notices raised while the window reads the damaged
    // folder are queued and then handed over by AttachBar.
    void Build() {
        route = std::make_unique<StoreNoticeRoute>();
        UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/skin"));
        controls::RegisterCustomControls(registry);
        MainWindowServices services;
        services.registry = &registry;
        // The folder arguments are the default data from the source tree, the temporary user
        // folder and a config folder inside it.
        services.folders.emplace(HOLTA_SOURCE_DATA_DIR "/DefaultData", userData.path().toStdString(),
                                 userData.filePath(QStringLiteral("config")).toStdString());
        services.profilePrompts.emplace();
        window = std::make_unique<MainWindow>(std::move(services));
        ASSERT_TRUE(window->IsValid());
        route->AttachBar(window->NoticeBar());
        bridge = std::make_unique<DeviceBridge>(window.get());
        manager = std::make_unique<link::DeviceManager>(*sim.transport, slotList, bridge.get());
        // Startup pages exist before Discovery is built on the same slot list and manager.
        manager->CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, *manager);
    }
    // Teardown runs in reverse dependency order. Device pages are stopped while the manager still
    // exists, and the window only when Build reached it.
    void TearDown() override {
        discovery.reset();
        if (window) {
            window->StopDevicePages();
        }
        manager.reset();
        bridge.reset();
        window.reset();
        route.reset();
    }
};

TEST_P(WindowWithHostileFile, TheWindowStartsReadsTheKeyboardAndTellsWhichFile) {
    const fs::path target = Keyboard() / GetParam().file;
    // The original is removed first so create_directory and mkfifo do not fail on an existing
    // entry; Put replaces the file anyway.
    fs::remove(target);
    switch (GetParam().hostile) {
    case Hostile::Folder:
        fs::create_directory(target);
        break;
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        break;
    case Hostile::LongList: {
        // The list stays valid JSON; every entry reuses the Work profile's UUID and differs only
        // by name.
        std::string text = R"({"profilelist":[)";
        for (int i = 0; i < 100'000; ++i) {
            text += (i == 0 ? "" : ",");
            text +=
                R"({"profilename":"p)" + std::to_string(i) + R"(","profileUUID":"2024_01_01_00_00_00_000"})";
        }
        Put(target, text + "]}");
        break;
    }
    }
    // The bytes of both untouched files are taken before the window starts; value_or("") turns a
    // failed read into an empty string for the comparison.
    const std::string bystander =
        store::ReadWholeFile(Keyboard() / "2024_01_02_00_00_00_000.Json").value_or("");
    const std::string macro = store::ReadWholeFile(Keyboard() / "2024_01_05_00_00_00_000.mac").value_or("");

    Build();
    // The result is not checked; readiness is awaited on the keyboard page below.
    [[maybe_unused]] const bool settled = discovery->RunOnce();
    QCoreApplication::processEvents();
    link::DevicePageRecord* keyboard = nullptr;
    // The scan picks the keyboard record, the last one if there are several.
    for (link::DevicePageRecord* record : manager->Pages()) {
        if (record->kind == static_cast<std::uint16_t>(link::DeviceKind::Keyboard)) {
            keyboard = record;
        }
    }
    ASSERT_NE(keyboard, nullptr);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    // Firing the first-run timer starts the page's first read of the device without waiting for
    // the real timer.
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    devices::CQuillonUSBDevice* page = window->ViewFor(keyboard)->Page();
    // The wait lasts up to ten seconds, until the page is idle and byte 5 of its info block is
    // non-zero, which shows the device info has arrived.
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    QCoreApplication::processEvents();

    StoreNoticeBar* bar = window->NoticeBar();
    EXPECT_FALSE(bar->isHidden());
    const QString lines = bar->Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QString::fromStdString(target.string()))) << lines.toStdString();
    EXPECT_TRUE(store::ReadWholeFile(Keyboard() / "2024_01_02_00_00_00_000.Json").value_or("") == bystander);
    EXPECT_TRUE(store::ReadWholeFile(Keyboard() / "2024_01_05_00_00_00_000.mac").value_or("") == macro);
    // A real mouse click through QTest shows that the close button dismisses the bar in the
    // running window.
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("store_notice_close_btn")), Qt::LeftButton);
    EXPECT_TRUE(bar->isHidden());
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowWithHostileFile,
    ::testing::Values(WindowCase{"ListIsAFolder", "ProfileList.ini", Hostile::Folder},
                      WindowCase{"ListIsAFifo", "ProfileList.ini", Hostile::Fifo},
                      WindowCase{"ListHasAHundredThousandEntries", "ProfileList.ini", Hostile::LongList},
                      WindowCase{"ProfileIsAFolder", "2024_01_01_00_00_00_000.Json", Hostile::Folder},
                      WindowCase{"MacroListIsAFifo", "macro.config", Hostile::Fifo}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace holta::shell
