/*
 * Tests the path from widget signals to named notifications. NotifyRouter attaches to a widget
 * tree and turns the signals of each named child into a Notification that carries a type string
 * and the sender's object name. SplitPrefixedName cuts a name at its last underscore into a prefix
 * and a number. RoutingTable sends a notification to the handler for its exact name, or else to a
 * prefix handler along with that number. UiLoader builds widgets and layouts from a registry of
 * custom controls and refuses a layout naming a class it cannot create.
 */
#include "controls/ControlRegistry.h"
#include "controls/NotifyingControl.h"
#include "shell/main/RoutingTable.h"
#include "shell/ui/NotifyRouter.h"
#include "shell/ui/UiLoader.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace holta::shell {
namespace {

// Keeps every (type, sender) pair in arrival order, duplicates included, so the test can count
// repeats as well as test presence.
struct Seen {
    std::vector<std::pair<QString, QString>> list;   // (type, sender)
    bool Has(const QString& type, const QString& sender) const {
        return std::find(list.begin(), list.end(), std::make_pair(type, sender)) != list.end();
    }
};

// A control that sends its own notifications, as the drawn controls do.
class Pulsing final : public QWidget, public controls::NotifyingControl {
public:
    using QWidget::QWidget;
    // Lets the test raise a notification the way a drawn control does, without a Qt signal behind
    // it.
    void Fire(const QString& type) { SendNotify(type); }
};

// Each widget kind maps to its own type: a button click gives click, a check box toggle gives
// selectchanged, combo activation gives itemselect, a slider change or drag gives valuechanged or
// movevaluechanged, typing, Return and losing focus in a line edit give textchanged, return and
// killfocus, and a NotifyingControl passes its own type through unchanged.
TEST(NotifyRouter, DeliversTypeAndNameForEachSignalKind) {
    QWidget root;
    root.setObjectName(QStringLiteral("root"));
    auto* layout = new QVBoxLayout(&root);
    auto* button = new QPushButton(&root);
    button->setObjectName(QStringLiteral("closebtn"));
    auto* option = new QCheckBox(&root);
    option->setObjectName(QStringLiteral("DPI_enable_check_2"));
    auto* combo = new QComboBox(&root);
    combo->setObjectName(QStringLiteral("device_profile_combo"));
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* slider = new QSlider(Qt::Horizontal, &root);
    slider->setObjectName(QStringLiteral("deng_light_slider"));
    auto* edit = new QLineEdit(&root);
    edit->setObjectName(QStringLiteral("deng_edit_R"));
    auto* other = new QLineEdit(&root);
    other->setObjectName(QStringLiteral("deng_edit_G"));
    auto* own = new Pulsing(&root);
    own->setObjectName(QStringLiteral("device_key_light"));
    for (QWidget* w : std::initializer_list<QWidget*>{button, option, combo, slider, edit, other, own}) {
        layout->addWidget(w);
    }
    // Has no object name, so its click must produce no notification.
    auto* unnamed = new QPushButton(&root);   // no layout name: not routed
    layout->addWidget(unnamed);

    Seen seen;
    NotifyRouter router([&](const Notification& n) { seen.list.emplace_back(n.type, n.sender); });
    router.Attach(&root);
    // Attaching twice must still give exactly one notification per event, which the click count
    // below checks.
    router.Attach(&root);   // attaching again must not double the connections
    // Shown so that the simulated mouse clicks and keyboard focus reach the widgets.
    root.show();

    QTest::mouseClick(button, Qt::LeftButton);
    option->click();
    // The signals are emitted directly, so routing is tested without going through the widgets'
    // input handling.
    combo->activated(1);
    slider->setValue(5);
    slider->sliderMoved(6);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    // A focus-out event is sent straight to the edit instead of moving focus, which makes the
    // killfocus path independent of window activation.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
    own->Fire(QStringLiteral("click_select_end"));
    unnamed->click();

    EXPECT_TRUE(seen.Has(QStringLiteral("click"), QStringLiteral("closebtn")));
    EXPECT_TRUE(seen.Has(QStringLiteral("selectchanged"), QStringLiteral("DPI_enable_check_2")));
    EXPECT_TRUE(seen.Has(QStringLiteral("itemselect"), QStringLiteral("device_profile_combo")));
    EXPECT_TRUE(seen.Has(QStringLiteral("valuechanged"), QStringLiteral("deng_light_slider")));
    EXPECT_TRUE(seen.Has(QStringLiteral("movevaluechanged"), QStringLiteral("deng_light_slider")));
    EXPECT_TRUE(seen.Has(QStringLiteral("textchanged"), QStringLiteral("deng_edit_R")));
    EXPECT_TRUE(seen.Has(QStringLiteral("return"), QStringLiteral("deng_edit_R")));
    EXPECT_TRUE(seen.Has(QStringLiteral("killfocus"), QStringLiteral("deng_edit_R")));
    EXPECT_TRUE(seen.Has(QStringLiteral("click_select_end"), QStringLiteral("device_key_light")));
    const auto clicks = std::count(seen.list.begin(), seen.list.end(),
                                   std::make_pair(QStringLiteral("click"), QStringLiteral("closebtn")));
    // A single click must arrive once, even though Attach was called twice.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(seen.Has(QStringLiteral("click"), QString()));
}

struct SplitCase {
    const char* name;
    const char* prefix;
    int number;
};

class SplitNames : public ::testing::TestWithParam<SplitCase> {};

// The number is the text after the last underscore. A missing or non-numeric tail gives 0, and a
// name with no underscore gives an empty prefix, as closebtn shows.
TEST_P(SplitNames, AtTheLastUnderscore) {
    const PrefixedName split = SplitPrefixedName(QString::fromLatin1(GetParam().name));
    EXPECT_EQ(split.prefix, QString::fromLatin1(GetParam().prefix));
    EXPECT_EQ(split.number, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Names, SplitNames,
                         ::testing::Values(SplitCase{"key_3", "key_", 3}, SplitCase{"key_", "key_", 0},
                                           SplitCase{"DPI_slider_12", "DPI_slider_", 12},
                                           SplitCase{"closebtn", "", 0}, SplitCase{"color_option_x", "color_option_", 0}));

// key_butt_prosave also begins with key_, yet it reaches the exact handler, so exact names are
// tried first. key_ alone goes to the prefix handler with 0. A name that matches nothing makes
// Dispatch return false and calls no handler.
TEST(RoutingTable, ExactNamesFirstThenPrefixes) {
    RoutingTable table;
    std::vector<QString> calls;
    table.Add(QStringLiteral("key_butt_prosave"), [&](const Notification&) { calls.push_back(QStringLiteral("save")); });
    table.AddPrefix(QStringLiteral("key_"), [&](const Notification&, int n) { calls.push_back(QStringLiteral("key %1").arg(n)); });
    EXPECT_TRUE(table.Dispatch({QStringLiteral("click"), QStringLiteral("key_3"), nullptr, {}, {}}));
    EXPECT_TRUE(table.Dispatch({QStringLiteral("click"), QStringLiteral("key_"), nullptr, {}, {}}));
    EXPECT_TRUE(table.Dispatch({QStringLiteral("click"), QStringLiteral("key_butt_prosave"), nullptr, {}, {}}));
    EXPECT_FALSE(table.Dispatch({QStringLiteral("click"), QStringLiteral("nothing_here"), nullptr, {}, {}}));
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("key 3"), QStringLiteral("key 0"), QStringLiteral("save")}));
}

// Every class name in the registry must be creatable by the loader and must get the object name it
// is asked for. At least 11 classes are expected.
TEST(ControlFactory, CreatesEveryRegisteredClass) {
    controls::ControlRegistry registry;
    controls::RegisterCustomControls(registry);
    UiLoader loader(registry);
    const QStringList names = registry.ClassNames();
    EXPECT_GE(names.size(), 11);
    for (const QString& name : names) {
        // Created with no parent, so the unique_ptr is the widget's only owner and deletes it.
        std::unique_ptr<QWidget> widget(loader.createWidget(name, nullptr, QStringLiteral("made")));
        ASSERT_NE(widget, nullptr) << name.toStdString();
        EXPECT_EQ(widget->objectName(), QStringLiteral("made"));
    }
}

// A layout naming an unregistered class must make LoadLayout return null rather than a partial
// tree, and the error text must name that class.
TEST(ControlFactory, UnknownClassFailsTheWholeLayoutLoudly) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.ui"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><widget class="QWidget" name="root"><layout class="QVBoxLayout" name="l">
<item><widget class="CNoSuchControlUI" name="mystery"/></item></layout></widget></ui>)");
    file.close();
    controls::ControlRegistry registry;
    controls::RegisterCustomControls(registry);
    UiLoader loader(registry);
    QString error;
    EXPECT_EQ(loader.LoadLayout(path, nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("CNoSuchControlUI"))) << error.toStdString();
}

// The shipped main layout must load and contain every named control listed here, each found by its
// object name.
TEST(ControlFactory, ShippedMainLayoutLoads) {
    controls::ControlRegistry registry;
    controls::RegisterCustomControls(registry);
    UiLoader loader(registry);
    QString error;
    std::unique_ptr<QWidget> root(loader.LoadLayout(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/skin/main.ui"), nullptr, &error));
    ASSERT_NE(root, nullptr) << error.toStdString();
    for (const char* name : {"closebtn", "minbtn", "maxbtn", "restorebtn", "skinbtn", "setbtn", "gamemodebtn",
                             "cloudbtn", "smarteyesbtn", "device_select_layout", "device_switch",
                             "device_power_switch", "No_device_Link", "nodevice_ok_btn", "control_light_status"}) {
        EXPECT_NE(root->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

} // namespace
} // namespace holta::shell
