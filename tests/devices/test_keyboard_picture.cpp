#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "devices/keyboard/KeyboardDefaultLayout.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "devices/keyboard/KeyboardPictureScreenshot.h"
#include "devices/keyboard/KeyboardPictureTable.h"
#include "sim/FactoryLayout.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using holta::controls::CDeviceKeyButtonUI;
using holta::devices::KeyboardPicture;
using holta::devices::KeyboardPictureItemKind;
using holta::devices::KeyboardPictureLayout;
using holta::devices::kKeyboardPicturePositions;

// The shipped default profile's codes, one per layout position, stored as
// type × 65536 + code1 × 256 + code2.
std::vector<int> ShippedDefaultCodes() {
    QFile file(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/DefaultData/keyboard.Json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonArray keys =
        QJsonDocument::fromJson(file.readAll()).object()["Device"].toArray().at(0).toObject()["KeyList"].toArray();
    std::vector<int> codes;
    for (const QJsonValue& key : keys) {
        codes.push_back(key.toObject()["DefaultAssignment"].toInt(-1));
    }
    return codes;
}

constexpr int Usage(int usage) {
    return 0x200000 + usage;
}
constexpr int Modifier(int bit) {
    return 0x200000 + (bit << 8);
}

// What a cap must read for each default code: the board's own view of the
// HID keyboard usages, written out independently of the picture table.
const std::map<int, QString>& LegendOfCode() {
    static const std::map<int, QString> legends = [] {
        std::map<int, QString> m;
        for (int i = 0; i < 26; ++i) {
            m[Usage(0x04 + i)] = QString(QChar('A' + i));
        }
        for (int i = 0; i < 9; ++i) {
            m[Usage(0x1E + i)] = QString::number(i + 1);
        }
        m[Usage(0x27)] = "0";
        for (int i = 0; i < 12; ++i) {
            m[Usage(0x3A + i)] = QStringLiteral("F%1").arg(i + 1);
        }
        const std::pair<int, const char*> named[] = {
            {0x28, "Enter"}, {0x29, "Esc"},   {0x2A, "Backspace"}, {0x2B, "Tab"},   {0x2C, ""},      {0x2D, "-"},
            {0x2E, "="},     {0x2F, "["},     {0x30, "]"},         {0x31, "\\"},    {0x33, ";"},     {0x34, "'"},
            {0x35, "`"},     {0x36, ","},     {0x37, "."},         {0x38, "/"},     {0x39, "Caps Lock"},
            {0x46, "PrtSc"}, {0x47, "ScrLk"}, {0x48, "Pause"},     {0x49, "Ins"},   {0x4A, "Home"},  {0x4B, "PgUp"},
            {0x4C, "Del"},   {0x4D, "End"},   {0x4E, "PgDn"},      {0x4F, "→"},     {0x50, "←"},     {0x51, "↓"},
            {0x52, "↑"},     {0x53, "NumLk"}, {0x54, "Num /"},     {0x55, "Num *"}, {0x56, "Num -"}, {0x57, "Num +"},
            {0x58, "Enter"}, {0x62, "Num 0"}, {0x63, "Num ."},     {0x65, "Menu"},
        };
        for (const auto& [usage, legend] : named) {
            m[Usage(usage)] = QString::fromUtf8(legend);
        }
        for (int i = 0; i < 9; ++i) {
            m[Usage(0x59 + i)] = QStringLiteral("Num %1").arg(i + 1);
        }
        m[Modifier(0x01)] = m[Modifier(0x10)] = "Ctrl";
        m[Modifier(0x02)] = m[Modifier(0x20)] = "Shift";
        m[Modifier(0x04)] = m[Modifier(0x40)] = "Alt";
        m[Modifier(0x08)] = m[Modifier(0x80)] = "Super";
        m[0xA00100] = "Fn";
        m[0xA01B00] = "GM";
        m[0xA02400] = "Mode";
        for (int i = 1; i <= 5; ++i) {
            m[0xD0A200 + i] = QStringLiteral("M%1").arg(i);
        }
        return m;
    }();
    return legends;
}

// Codes of keys an ANSI board lacks: ISO, Japanese and Korean extras.
const std::set<int> kNonAnsiCodes = {Usage(0x32), Usage(0x64), Usage(0x85), Usage(0x87), Usage(0x88),
                                     Usage(0x89), Usage(0x8A), Usage(0x8B), Usage(0x90), Usage(0x91)};

// The default codes come from three places that must agree with the picture:
// the shipped default profile, the keyboard model's layout table and the
// simulated keyboard's factory table.
std::vector<int> ModelDefaultCodes() {
    std::vector<int> codes;
    for (const auto& code : holta::devices::KeyboardDefaultLayout()) {
        codes.push_back(static_cast<int>(code.ToStored()));
    }
    return codes;
}

// What the simulated keyboard holds from the factory.
std::vector<int> SimulatorDefaultCodes() {
    std::vector<int> codes;
    for (std::size_t position = 0; position < kKeyboardPicturePositions; ++position) {
        const auto code = holta::sim::KeyboardDefaultCode(position);
        codes.push_back(code[0] * 65536 + code[1] * 256 + code[2]);
    }
    return codes;
}

struct CodeSource {
    const char* name;
    std::vector<int> (*codes)();
};

class KeyboardPictureLegends : public testing::TestWithParam<CodeSource> {};

TEST_P(KeyboardPictureLegends, AgreeWithTheDefaultCodes) {
    const std::vector<int> codes = GetParam().codes();
    ASSERT_EQ(codes.size(), kKeyboardPicturePositions);
    // A few anchors so a damaged source cannot pass for a right one.
    EXPECT_EQ(codes[0], Usage(0x29));
    EXPECT_EQ(codes[1], Usage(0x3A));
    EXPECT_EQ(codes[84], Modifier(0x02));
    EXPECT_EQ(codes[110], 0xA00100);
    EXPECT_EQ(codes[124], 0xD0A205);
    EXPECT_EQ(codes[125], Modifier(0x80));

    const auto& table = KeyboardPictureLayout();
    int keys = 0;
    for (std::size_t position = 0; position < kKeyboardPicturePositions; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position << " code 0x" << std::hex << codes[position]);
        const auto& item = table[position];
        if (item.kind == KeyboardPictureItemKind::Key) {
            ++keys;
            const auto expected = LegendOfCode().find(codes[position]);
            ASSERT_NE(expected, LegendOfCode().end()) << "a key whose code has no legend";
            EXPECT_EQ(item.legend.toStdString(), expected->second.toStdString());
        } else if (item.kind == KeyboardPictureItemKind::Light) {
            EXPECT_EQ(codes[position], Usage(0)) << "a light zone on a key's position";
        } else {
            EXPECT_TRUE(codes[position] == Usage(0) || kNonAnsiCodes.contains(codes[position]));
        }
    }
    // 104 keys of a full-size ANSI board, Fn, two mode keys and M1-M5.
    EXPECT_EQ(keys, 112);
}

INSTANTIATE_TEST_SUITE_P(Sources, KeyboardPictureLegends,
                         testing::Values(CodeSource{"ShippedProfile", &ShippedDefaultCodes},
                                         CodeSource{"KeyboardModel", &ModelDefaultCodes},
                                         CodeSource{"Simulator", &SimulatorDefaultCodes}),
                         [](const testing::TestParamInfo<CodeSource>& source) { return std::string(source.param.name); });

TEST(KeyboardPictureTable, ItemsStayApartAndInsideTheBoard) {
    const auto& table = KeyboardPictureLayout();
    const QRectF board(QPointF(0, 0), holta::devices::KeyboardPictureBoardSize());
    for (std::size_t a = 0; a < kKeyboardPicturePositions; ++a) {
        if (table[a].kind == KeyboardPictureItemKind::None) {
            continue;
        }
        EXPECT_TRUE(board.contains(table[a].units)) << "position " << a;
        for (std::size_t b = a + 1; b < kKeyboardPicturePositions; ++b) {
            if (table[b].kind != KeyboardPictureItemKind::None) {
                // Shared edges are fine; any overlapping area is not.
                const QRectF both = table[a].units.intersected(table[b].units);
                EXPECT_FALSE(both.width() > 1e-9 && both.height() > 1e-9) << "positions " << a << " and " << b;
            }
        }
    }
}

TEST(KeyboardPicture, EveryItemHasExactlyOneButtonOfItsKind) {
    KeyboardPicture picture;
    picture.resize(1100, 380);
    const auto& table = KeyboardPictureLayout();
    const QRegularExpression numbered(QStringLiteral("^(key|light)_(\\d+)$"));
    std::map<QString, int> names;
    for (CDeviceKeyButtonUI* button : picture.Panel()->KeyButtons()) {
        ++names[button->objectName()];
        const auto match = numbered.match(button->objectName());
        ASSERT_TRUE(match.hasMatch()) << button->objectName().toStdString();
        ASSERT_LT(match.captured(2).toUInt(), kKeyboardPicturePositions);
    }
    for (std::size_t position = 0; position < kKeyboardPicturePositions; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        const auto kind = table[position].kind;
        const QString key = QStringLiteral("key_%1").arg(position);
        const QString light = QStringLiteral("light_%1").arg(position);
        EXPECT_EQ(names[key], kind == KeyboardPictureItemKind::Key ? 1 : 0);
        EXPECT_EQ(names[light], kind == KeyboardPictureItemKind::Light ? 1 : 0);
        EXPECT_EQ(picture.KeyButton(position) != nullptr, kind == KeyboardPictureItemKind::Key);
        EXPECT_EQ(picture.LightButton(position) != nullptr, kind == KeyboardPictureItemKind::Light);
        if (kind == KeyboardPictureItemKind::Key) {
            EXPECT_EQ(picture.KeyButton(position)->objectName(), key);
            EXPECT_EQ(picture.KeyButton(position)->text(), table[position].legend);
        }
    }
    EXPECT_EQ(picture.KeyButton(kKeyboardPicturePositions), nullptr);
    // The page finds its buttons under a panel of this name.
    EXPECT_EQ(picture.findChild<holta::controls::CSelectPanelUI*>(QStringLiteral("SelectPanel")), picture.Panel());
}

// Every name the picture asks for exists in every shipped language, so no
// tool tip shows a bare language key.
class KeyboardPictureNames : public testing::TestWithParam<const char*> {};

TEST_P(KeyboardPictureNames, EveryKeyNameIsInTheLanguageFile) {
    QFile file(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/lang/%1.json").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_FALSE(texts.isEmpty());

    KeyboardPicture picture;
    std::vector<QString> missing;
    picture.ApplyKeyNames([&](const QString& key) {
        if (!texts.contains(key)) {
            missing.push_back(key);
        }
        return texts.value(key).toString();
    });
    for (const QString& key : missing) {
        ADD_FAILURE() << "missing " << key.toStdString();
    }
    EXPECT_EQ(picture.KeyButton(34)->toolTip(), texts.value("keyboard_key_BackSpace").toString());
    EXPECT_FALSE(picture.KeyButton(64)->toolTip().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardPictureNames, testing::Values("en", "de", "zh_CN"),
                         [](const testing::TestParamInfo<const char*>& language) { return std::string(language.param); });

// Sizes from a page-sized picture to a cramped one and to odd aspects.
const QSize kSizes[] = {{1100, 380}, {1400, 470}, {2000, 300}, {500, 900}, {361, 126}, {3000, 1000}};

TEST(KeyboardPicture, ScaledButtonsStayInsideAndApartAtEverySize) {
    KeyboardPicture picture;
    // A hidden widget gets its resize events only when shown.
    picture.setAttribute(Qt::WA_DontShowOnScreen);
    picture.show();
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        picture.resize(size);
        const QList<CDeviceKeyButtonUI*> buttons = picture.Panel()->KeyButtons();
        ASSERT_EQ(picture.Panel()->geometry(), picture.rect());
        for (qsizetype a = 0; a < buttons.size(); ++a) {
            const QRect r = buttons[a]->geometry();
            EXPECT_TRUE(picture.rect().contains(r)) << buttons[a]->objectName().toStdString();
            EXPECT_TRUE(picture.BoardRect().contains(QRectF(r))) << buttons[a]->objectName().toStdString();
            EXPECT_FALSE(r.isEmpty());
            for (qsizetype b = a + 1; b < buttons.size(); ++b) {
                EXPECT_FALSE(r.intersects(buttons[b]->geometry()))
                    << buttons[a]->objectName().toStdString() << " / " << buttons[b]->objectName().toStdString();
            }
        }
        // The board keeps its shape: square letter keys, a two-unit
        // Backspace, whichever side of the widget limits the scale.
        const QRect a = picture.KeyButton(64)->geometry();
        const QRect backspace = picture.KeyButton(34)->geometry();
        EXPECT_NEAR(a.width(), a.height(), 1);
        EXPECT_NEAR(backspace.width() + 2 * picture.Scale() * 0.05, 2 * (a.width() + 2 * picture.Scale() * 0.05), 3);
        const QSizeF board = picture.BoardRect().size();
        EXPECT_TRUE(qAbs(board.width() - picture.width()) <= 8.5 || qAbs(board.height() - picture.height()) <= 8.5);
    }
}

std::set<QString> SelectedNames(const KeyboardPicture& picture) {
    std::set<QString> names;
    for (CDeviceKeyButtonUI* key : picture.Panel()->SelectedKeyButtons()) {
        names.insert(key->objectName());
    }
    return names;
}

void Drag(KeyboardPicture& picture, std::size_t from, std::size_t to) {
    QWidget* panel = picture.Panel();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, picture.KeyButton(from)->geometry().center());
    QTest::mouseMove(panel, picture.KeyButton(to)->geometry().center());
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, picture.KeyButton(to)->geometry().center());
}

TEST(KeyboardPicture, DragOverKeysSelectsExactlyTheKeysItTouches) {
    KeyboardPicture picture;
    picture.resize(1100, 380);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    int ends = 0;
    picture.Panel()->SetNotifier([&ends](const QString& type, const QVariant&, const QVariant&) {
        ends += type == QLatin1String("click_select_end") ? 1 : 0;
    });

    // From the middle of W to the middle of D: W and E above, S and D below;
    // A starts left of W's centre and stays out.
    Drag(picture, 44, 66);
    EXPECT_EQ(SelectedNames(picture), (std::set<QString>{"key_44", "key_45", "key_65", "key_66"}));
    EXPECT_EQ(ends, 1);

    // A second drag replaces the selection: the arrow cluster.
    Drag(picture, 113, 96);
    EXPECT_EQ(SelectedNames(picture), (std::set<QString>{"key_96", "key_113", "key_114"}));
    EXPECT_EQ(ends, 2);

    // A click without moving keeps the selection and sends nothing.
    QTest::mouseClick(picture.Panel(), Qt::LeftButton, Qt::NoModifier, picture.KeyButton(0)->geometry().center());
    EXPECT_EQ(SelectedNames(picture).size(), 3u);
    EXPECT_EQ(ends, 2);
}

TEST(KeyboardPicture, LedColoursReachKeysAndLightZones) {
    KeyboardPicture picture;
    std::array<quint32, kKeyboardPicturePositions> colours{};
    colours[0] = 0xC80000FFu;   // Esc: red at 200
    colours[130] = 0xFF00FF00u; // a light bar zone: green, full
    colours[1] = 0x000000FFu;   // F1: red at brightness 0 stays dark
    colours[2] = 0xFF000000u;   // F2: black stays dark
    colours[62] = 0xFFFFFFFFu;  // no button there: ignored
    picture.SetLedColours(colours);

    EXPECT_TRUE(picture.KeyButton(0)->IsLit());
    EXPECT_EQ(picture.KeyButton(0)->LightColour(), 0x0000FFu);
    EXPECT_EQ(picture.KeyButton(0)->LightLevel(), 200);
    EXPECT_EQ(CDeviceKeyButtonUI::ColourFromLight(picture.KeyButton(0)->LightColour()), QColor(255, 0, 0));
    EXPECT_TRUE(picture.LightButton(130)->IsLit());
    EXPECT_EQ(picture.LightButton(130)->LightColour(), 0x00FF00u);
    EXPECT_FALSE(picture.KeyButton(1)->IsLit());
    EXPECT_FALSE(picture.KeyButton(2)->IsLit());

    // A later frame that turns the light off is honoured too.
    colours[0] = 0;
    picture.SetLedColours(colours);
    EXPECT_FALSE(picture.KeyButton(0)->IsLit());
}

TEST(KeyboardPictureScreenshot, WritesPictureOfTheBoard) {
    // HOLTA_SCREENSHOT_DIR keeps the pictures for a look; otherwise they go
    // to a folder that is removed afterwards.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keep = qEnvironmentVariable("HOLTA_SCREENSHOT_DIR");
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    const QString lit = folder + QStringLiteral("/keyboard-picture-lit.png");
    const QString plain = folder + QStringLiteral("/keyboard-picture-plain.png");
    holta::devices::RenderKeyboardPictureScreenshot(lit);
    holta::devices::RenderPlainKeyboardPictureScreenshot(plain);
    const QImage litImage(lit);
    const QImage plainImage(plain);
    ASSERT_FALSE(litImage.isNull());
    ASSERT_FALSE(plainImage.isNull());
    EXPECT_EQ(litImage.size(), plainImage.size());
    EXPECT_NE(litImage, plainImage);
}

} // namespace
