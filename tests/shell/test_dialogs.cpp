/*
 * Drives the message box, the colour palette dialog and the about window through their static
 * entry points, and checks what each one shows and returns. Each test installs a shown hook on
 * CDialogBase before calling the entry point. The hook runs once the dialog is up, reads widgets
 * by object name and dismisses the dialog with a click, so the blocking call returns. The values
 * the hook captured by reference are checked only after that call returns. Palette tests read and
 * write the user palette file in the fixture's temporary folder, and that file persists between
 * dialogs opened within one test.
 */
#include "test_dialogs_support.h"

#include "shell/dialogs/AboutWnd.h"
#include "shell/dialogs/ColorSelectWnd.h"
#include "shell/dialogs/DialogScreenshots.h"
#include "shell/dialogs/MsgWnd.h"
#include "shell/main/WindowFitting.h"
#include "store/JsonFileHelper.h"
#include "store/PaletteFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <json/value.h>

namespace holta::shell::testing {
namespace {

// Looks a child up by object name. A missing child records a non-fatal failure that names it and
// returns null, so callers that dereference the result directly depend on the layout having that
// child.
template <class T = QWidget>
T* Find(const QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// An ASSERT_* here returns only from this helper and not from the test, so a missing or hidden
// button is recorded and the calling hook carries on.
void Click(const QWidget& dialog, const char* name) {
    auto* button = Find<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

using MessageBoxTest = ShellFixture;

// For both button sets, confirm is expected to give 1 and any other way out to give 0; shown
// checks that each call opens the box exactly once.
TEST_F(MessageBoxTest, ReturnsOneOnlyForConfirm) {
    struct Case {
        const char* button;
        int buttons;
        int expected;
    };
    const Case cases[] = {
        {"confirm_btn", CMsgWnd::kConfirmAndCancel, 1},
        {"cancel_btn", CMsgWnd::kConfirmAndCancel, 0},
        {"closebtn", CMsgWnd::kConfirmAndCancel, 0},
        {"confirm_btn", CMsgWnd::kConfirmOnly, 1},
        {"closebtn", CMsgWnd::kConfirmOnly, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int shown = 0;
        // Capturing c by reference is valid because ShowMessage runs the dialog and returns within
        // this iteration.
        CDialogBase::SetShownHook([&](CDialogBase& box) {
            ++shown;
            Click(box, c.button);
        });
        EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, QStringLiteral("msg_title_default"), QStringLiteral("message_text_4"),
                                       96, CMsgWnd::kDefaultTextFlag, c.buttons),
                  c.expected);
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(MessageBoxTest, ButtonsZeroShowsOnlyConfirm) {
    for (const int buttons : {CMsgWnd::kConfirmOnly, CMsgWnd::kConfirmAndCancel}) {
        bool cancelVisible = true;
        // This starts false so the check below fails if the hook never ran.
        bool confirmVisible = false;
        CDialogBase::SetShownHook([&](CDialogBase& box) {
            cancelVisible = Find(box, "cancel_btn")->isVisible();
            confirmVisible = Find(box, "confirm_btn")->isVisible();
            // closebtn dismisses the box, so the visibility checks never depend on clicking either
            // of the buttons being inspected.
            Click(box, "closebtn");
        });
        (void)CMsgWnd::ShowMessage(nullptr, {}, QStringLiteral("message_text_7"), 96, CMsgWnd::kDefaultTextFlag, buttons);
        // The cancel button is expected only with kConfirmAndCancel; with kConfirmOnly it must be
        // hidden.
        EXPECT_EQ(cancelVisible, buttons != CMsgWnd::kConfirmOnly);
        EXPECT_TRUE(confirmVisible);
    }
}

TEST_F(MessageBoxTest, DpiOutsideTheAllowedValuesBecomes96) {
    // Of these inputs, only 48, 144 and 192 are kept; 100, 0, -96 and 480 are expected to fall
    // back to 96.
    const std::pair<int, int> cases[] = {{100, 96}, {0, 96}, {-96, 96}, {480, 96}, {48, 48}, {144, 144}, {192, 192}};
    for (const auto& [given, used] : cases) {
        SCOPED_TRACE(given);
        int dpi = 0;
        QSize size;
        int titleHeight = 0;
        CDialogBase::SetShownHook([&](CDialogBase& box) {
            dpi = box.Dpi();
            size = box.size();
            titleHeight = Find(box, "title_bar")->height();
            Click(box, "confirm_btn");
        });
        EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, {}, {}, given), 1);
        EXPECT_EQ(dpi, used);
        // The size scales from 440x230 at 96 DPI; at 144 the factor is 1.5, giving 660x345, and at
        // 48 it is 0.5, giving 220x115.
        EXPECT_EQ(size, (QSizeF(440, 230) * (used / 96.0)).toSize());
        // The integer expression multiplies first, so at 144 it gives 40*144/96 = 60, and at 48 it
        // gives 20.
        EXPECT_EQ(titleHeight, 40 * used / 96); // the layout's fixed sizes follow the DPI
    }
}

// Qt draws at the screen's pixel ratio already: a dialog given the DPI of
// that screen keeps its size and fonts at 96 DPI in logical pixels. (Also run
// with QT_SCALE_FACTOR=2.)
TEST_F(MessageBoxTest, ScaledOnceOnHiDpiScreens) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Under QT_SCALE_FACTOR=2 the screen must really report a ratio of 2, otherwise this run would
    // only repeat the ratio 1 case.
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    }
    // With the DPI derived from the screen's ratio, the checks below expect the logical size and
    // title height of a 96 DPI box.
    const int dpi = DpiForScale(screen->devicePixelRatio());
    QSize boxSize;
    int titleHeight = 0;
    int messageFont = 0;
    CDialogBase::SetShownHook([&](CDialogBase& box) {
        boxSize = box.size();
        titleHeight = Find(box, "title_bar")->height();
        messageFont = Find(box, "MessageText")->fontInfo().pixelSize();
        Click(box, "confirm_btn");
    });
    EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, {}, QStringLiteral("message_text_7"), dpi), 1);
    EXPECT_EQ(boxSize, QSize(440, 230));
    EXPECT_EQ(titleHeight, 40);

    // The font is compared against a box shown at plain 96 DPI rather than a fixed pixel size, so
    // the check holds whatever font the layout names.
    int messageFontAt96 = 0;
    CDialogBase::SetShownHook([&](CDialogBase& box) {
        messageFontAt96 = Find(box, "MessageText")->fontInfo().pixelSize();
        Click(box, "confirm_btn");
    });
    EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, {}, QStringLiteral("message_text_7"), 96), 1);
    EXPECT_EQ(messageFont, messageFontAt96);

    QSize paletteSize;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        paletteSize = dialog.size();
        Click(dialog, "closebtn");
    });
    // The palette dialog is checked the same way: closing it gives no colour, and it keeps its
    // 800x572 logical size.
    EXPECT_FALSE(CColorSelectWnd::PickColour(nullptr, dpi, qRgb(1, 2, 3)).has_value());
    EXPECT_EQ(paletteSize, QSize(800, 572));
}

TEST_F(MessageBoxTest, TitleAndMessageAreResolvedAndEmptyOnesKeepTheLayoutText) {
    struct Case {
        QString title;
        QString message;
        QString shownTitle;
        QString shownMessage;
    };
    // A key is expected to resolve to its text in the current language, an empty string to leave
    // the layout's own text, and other text to be shown as given.
    const Case cases[] = {
        {QStringLiteral("msg_title_default"), QStringLiteral("message_text_25"), QStringLiteral("Notice"),
         QStringLiteral("The name cannot be empty.")},
        {{}, {}, QStringLiteral("Notice"), QStringLiteral("Are you sure?")},
        {QStringLiteral("Update"), QStringLiteral("Update failed!"), QStringLiteral("Update"),
         QStringLiteral("Update failed!")},
    };
    for (const Case& c : cases) {
        QString title;
        QString message;
        CDialogBase::SetShownHook([&](CDialogBase& box) {
            title = Find<QLabel>(box, "MessageTitle")->text();
            message = Find<QLabel>(box, "MessageText")->text();
            Click(box, "confirm_btn");
        });
        (void)CMsgWnd::ShowMessage(nullptr, c.title, c.message);
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(message, c.shownMessage);
    }
}

TEST_F(MessageBoxTest, TextFlagPlacesTheMessage) {
    struct Case {
        int flag;
        Qt::Alignment alignment;
        bool wraps;
    };
    // Each flag bit sets one alignment axis or the wrapping; the default flag centres and wraps,
    // and kTextSingleLine turns wrapping off.
    const Case cases[] = {
        {CMsgWnd::kDefaultTextFlag, Qt::AlignHCenter | Qt::AlignVCenter, true},
        {CMsgWnd::kTextLeft | CMsgWnd::kTextSingleLine, Qt::AlignLeft | Qt::AlignTop, false},
        {CMsgWnd::kTextRight | CMsgWnd::kTextBottom | CMsgWnd::kTextWordBreak, Qt::AlignRight | Qt::AlignBottom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A default-constructed Qt::Alignment is empty, so a hook that never ran fails the
        // comparison.
        Qt::Alignment alignment;
        bool wraps = false;
        CDialogBase::SetShownHook([&](CDialogBase& box) {
            alignment = Find<QLabel>(box, "MessageText")->alignment();
            wraps = Find<QLabel>(box, "MessageText")->wordWrap();
            Click(box, "confirm_btn");
        });
        (void)CMsgWnd::ShowMessage(nullptr, {}, QStringLiteral("message_text_6"), 96, c.flag, CMsgWnd::kConfirmOnly);
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_EQ(wraps, c.wraps);
    }
}

TEST_F(MessageBoxTest, OpenBoxFollowsALanguageSwitch) {
    QString cancel;
    QString message;
    CDialogBase::SetShownHook([&](CDialogBase& box) {
        // The language switch happens while the box is open, and the texts are read afterwards, so
        // they must have been retranslated in place.
        ASSERT_TRUE(LanguageService::Instance().Apply(2));
        cancel = Find<QPushButton>(box, "cancel_btn")->text();
        message = Find<QLabel>(box, "MessageText")->text();
        Click(box, "cancel_btn");
    });
    // Cancel is expected to give 0.
    EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, {}, QStringLiteral("message_text_4")), 0);
    EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(message, QString::fromUtf8("Das ausgew\xc3\xa4hlte Makro l\xc3\xb6schen?"));
}

using PaletteDialogTest = ShellFixture;

// Holds the three component edits as text so a whole dialog state compares in one EXPECT; the
// defaulted == compares r, g and b in turn.
struct Edits {
    QString r, g, b;
    bool operator==(const Edits&) const = default;
};

Edits ReadEdits(const QWidget& dialog) {
    return {Find<QLineEdit>(dialog, "color_edit_r")->text(), Find<QLineEdit>(dialog, "color_edit_g")->text(),
            Find<QLineEdit>(dialog, "color_edit_b")->text()};
}

TEST_F(PaletteDialogTest, PresetSelectionFillsTheEditsAndOkReturnsIt) {
    Edits initial;
    Edits afterPreset;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        initial = ReadEdits(dialog);
        Click(dialog, "color_option_2"); // shipped preset FFFF8C00
        afterPreset = ReadEdits(dialog);
        Click(dialog, "okbtn");
    });
    const auto picked = CColorSelectWnd::PickColour(nullptr, 96, qRgb(1, 2, 3));
    // The edits start from the colour passed in, written in decimal: qRgb(1, 2, 3) shows "1", "2",
    // "3".
    EXPECT_EQ(initial, (Edits{"1", "2", "3"}));
    EXPECT_EQ(afterPreset, (Edits{"255", "140", "0"}));
    ASSERT_TRUE(picked.has_value());
    // The result keeps the preset's alpha byte FF.
    EXPECT_EQ(*picked, 0xFFFF8C00u);
}

// Choosing the seven-colour option changes only the preview, which becomes a gradient style sheet;
// OK still returns the colour that was passed in.
TEST_F(PaletteDialogTest, SevenColourChoiceShowsTheRainbowAndKeepsTheColour) {
    QString shown;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        Click(dialog, "7color");
        shown = Find(dialog, "color_show_btn")->styleSheet();
        Click(dialog, "okbtn");
    });
    EXPECT_EQ(CColorSelectWnd::PickColour(nullptr, 96, qRgb(1, 2, 3)), std::optional<QRgb>(qRgb(1, 2, 3)));
    EXPECT_TRUE(shown.contains(QStringLiteral("qlineargradient"))) << shown.toStdString();
}

TEST_F(PaletteDialogTest, CloseReturnsNothing) {
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        Click(dialog, "color_option_5");
        Click(dialog, "closebtn");
    });
    // Closing discards the preset chosen just before.
    EXPECT_FALSE(CColorSelectWnd::PickColour(nullptr, 96, qRgb(1, 2, 3)).has_value());
}

TEST_F(PaletteDialogTest, SavedSlotWithoutColourChangesNothing) {
    Edits before;
    Edits after;
    QRgb colourBefore = 0;
    QRgb colourAfter = 0;
    int selectionBefore = 0;
    int selectionAfter = 0;
    CDialogBase::SetShownHook([&](CDialogBase& base) {
        auto& dialog = static_cast<CColorSelectWnd&>(base);
        // Choosing preset 0 first gives a known state to compare against.
        Click(dialog, "color_option_0");
        before = ReadEdits(dialog);
        colourBefore = dialog.Colour();
        selectionBefore = dialog.SavedSelection();
        Click(dialog, "collect_color_option_4"); // shipped saved slots hold no colour
        after = ReadEdits(dialog);
        colourAfter = dialog.Colour();
        selectionAfter = dialog.SavedSelection();
        Click(dialog, "closebtn");
    });
    (void)CColorSelectWnd::PickColour(nullptr, 96, qRgb(9, 9, 9));
    EXPECT_EQ(after, before);
    EXPECT_EQ(colourAfter, colourBefore);
    // Edits, colour and saved-slot selection must all be unchanged after choosing an empty slot.
    EXPECT_EQ(selectionAfter, selectionBefore);
}

TEST_F(PaletteDialogTest, SavedSlotWithColourIsTaken) {
    const store::CPaletteFile file(Folders());
    store::Palette palette = file.Load();
    // Slot 3 gets a colour and UserData "1", the same form the OK test below expects for a filled
    // slot.
    palette.saved[3] = 0xFF112233u;
    palette.savedUserData[3] = "1";
    ASSERT_TRUE(file.SaveSaved(palette));

    Edits edits;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        Click(dialog, "collect_color_option_3");
        edits = ReadEdits(dialog);
        Click(dialog, "okbtn");
    });
    EXPECT_EQ(CColorSelectWnd::PickColour(nullptr, 96, qRgb(0, 0, 0)), std::optional<QRgb>(0xFF112233u));
    // The components of 0xFF112233 are 0x11, 0x22 and 0x33, which is 17, 34 and 51.
    EXPECT_EQ(edits, (Edits{"17", "34", "51"}));
}

TEST_F(PaletteDialogTest, EditedComponentsBecomeTheColour) {
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        auto* green = Find<QLineEdit>(dialog, "color_edit_g");
        green->setText(QStringLiteral("200"));
        // setText does not emit editingFinished, so the signal is raised by hand to make the
        // dialog take the edit.
        emit green->editingFinished();
        Click(dialog, "okbtn");
    });
    // Only green changes; red and blue keep 10 and 30 from the colour passed in.
    EXPECT_EQ(CColorSelectWnd::PickColour(nullptr, 96, qRgb(10, 20, 30)), std::optional<QRgb>(qRgb(10, 200, 30)));
}

TEST_F(PaletteDialogTest, OkStoresPresetsAndSavedColoursInTheUserPaletteFile) {
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        Click(dialog, "color_option_6"); // FF32CD32
        // The current colour is expected to go into saved slot 0, as checked below.
        Click(dialog, "collect_add_btn");
        Click(dialog, "okbtn");
    });
    ASSERT_TRUE(CColorSelectWnd::PickColour(nullptr, 96, qRgb(0, 0, 0)).has_value());

    // Reads the user copy written under data/ in the fixture's folder, not the default data.
    const Json::Value document = store::ReadJsonFile(UserDataFile(QStringLiteral("color_option_info.config")).toStdString());
    const Json::Value& root = document["coloroptioninfo"];
    EXPECT_EQ(root["palletDialogcoloroption_selectitem"].asInt(), 6);
    EXPECT_EQ(root["palletDialogcoloroption"][6]["color"].asString(), "FF32CD32");
    EXPECT_EQ(root["palletDialogcollectcoloroption"][0]["color"].asString(), "FF32CD32");
    EXPECT_EQ(root["palletDialogcollectcoloroption"][0]["UserData"].asString(), "1");
    // Slot 1 stays empty, so the add filled only one slot.
    EXPECT_EQ(root["palletDialogcollectcoloroption"][1]["UserData"].asString(), "");
    EXPECT_EQ(root["palletDialogcollectcoloroption_selectitem"].asInt(), 0);

    // The next dialog offers the saved colour.
    Edits edits;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        Click(dialog, "collect_color_option_0");
        edits = ReadEdits(dialog);
        Click(dialog, "closebtn");
    });
    (void)CColorSelectWnd::PickColour(nullptr, 96, qRgb(0, 0, 0));
    // The components of 0xFF32CD32 are 0x32, 0xCD and 0x32, which is 50, 205 and 50.
    EXPECT_EQ(edits, (Edits{"50", "205", "50"}));
}

TEST_F(PaletteDialogTest, SecondRequestWhileOpenIsIgnored) {
    // This starts with a value, so the check below shows that the nested call really returned an
    // empty optional.
    std::optional<QRgb> second = qRgb(1, 1, 1);
    int shown = 0;
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        if (++shown == 1) {
            // A request made while a palette dialog is open must return at once without showing a
            // second dialog, so shown stays 1.
            second = CColorSelectWnd::PickColour(nullptr, 96, qRgb(5, 5, 5));
            Click(dialog, "closebtn");
        }
    });
    (void)CColorSelectWnd::PickColour(nullptr, 96, qRgb(0, 0, 0));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(second.has_value());
    // Once closed, the dialog opens again.
    CDialogBase::SetShownHook([&](CDialogBase& dialog) {
        ++shown;
        Click(dialog, "closebtn");
    });
    (void)CColorSelectWnd::PickColour(nullptr, 96, qRgb(0, 0, 0));
    EXPECT_EQ(shown, 2);
}

using AboutWindowTest = ShellFixture;

TEST_F(AboutWindowTest, ShowsTheVersionAndClosesWithCloseButton) {
    QString version;
    bool homepageVisible = true;
    int shown = 0;
    CDialogBase::SetShownHook([&](CDialogBase& window) {
        ++shown;
        version = Find<QLabel>(window, "software_ver_label")->text();
        // The homepage button is expected to stay hidden.
        homepageVisible = Find(window, "homepage_btn")->isVisible();
        CAboutWnd::ShowAbout(nullptr); // ignored while this one is open
        Click(window, "closebtn");
    });
    CAboutWnd::ShowAbout(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(version, QStringLiteral("Software version 1.0.0.0"));
    EXPECT_FALSE(homepageVisible);
}

TEST_F(AboutWindowTest, VersionFollowsTheLanguage) {
    ASSERT_TRUE(LanguageService::Instance().Apply(1));
    QString version;
    CDialogBase::SetShownHook([&](CDialogBase& window) {
        version = Find<QLabel>(window, "software_ver_label")->text();
        Click(window, "closebtn");
    });
    CAboutWnd::ShowAbout(nullptr);
    // After Apply(1), the label prefix is expected in that language, while the version number is
    // unchanged.
    EXPECT_EQ(version, QString::fromUtf8("\xe8\xbd\xaf\xe4\xbb\xb6\xe7\x89\x88\xe6\x9c\xac 1.0.0.0"));
}

using DialogScreenshotTest = ShellFixture;

// HOLTA_SCREENSHOT_DIR keeps the images for a look, HOLTA_SCREENSHOT_LANGUAGE
// picks the language index.
TEST_F(DialogScreenshotTest, WritesThreeImages) {
    // If the variable is unset or empty, the fixture's language 0 stays in effect.
    if (const QString language = qEnvironmentVariable("HOLTA_SCREENSHOT_LANGUAGE"); !language.isEmpty()) {
        ASSERT_TRUE(LanguageService::Instance().Apply(language.toInt()));
    }
    // The temporary folder is removed at the end of the test; a directory given in the environment
    // keeps the images.
    QTemporaryDir temp;
    const QString kept = qEnvironmentVariable("HOLTA_SCREENSHOT_DIR");
    const QString dir = kept.isEmpty() ? temp.path() : kept;
    RenderDialogScreenshots(dir);
    for (const char* name : {"message_box.png", "palette_dialog.png", "about_window.png"}) {
        const QImage image(QDir(dir).filePath(QString::fromLatin1(name)));
        // Each image must load, which shows the file was written and can be read as an image.
        EXPECT_FALSE(image.isNull()) << name;
    }
}

} // namespace
} // namespace holta::shell::testing
