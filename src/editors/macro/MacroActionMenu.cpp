// The step menu of the event list: recording next to a step, re-recording
// it, and mouse buttons inserted by hand.
#include "editors/macro/CMacroControlUI.h"

#include <QListWidget>
#include <QMenu>
#include <array>

namespace holta::editors {

namespace {

// One recording item of the step menu: the command string stored on its action, where the new
// steps go relative to the selected one, and which delay mode they get.
struct RecordCommand {
    const char* name;
    RecordVariant variant;
    int delayKind; // 0 measured (fixed when "macro_check_time" is ticked), 2 fixed, 3 none
};

// Each name must equal a command string that ShowActionMenu puts on a menu action, since
// RunActionCommand finds the entry by comparing the two; renaming it in one place only leaves that
// item doing nothing.
constexpr std::array<RecordCommand, 7> kRecordCommands{{
    {"redio_previous_record_time", RecordVariant::InsertBefore, 0},
    {"redio_previous_constant_time", RecordVariant::InsertBefore, 2},
    {"redio_previous_ignore_time", RecordVariant::InsertBefore, 3},
    {"redio_later_record_time", RecordVariant::InsertAfter, 0},
    {"redio_later_constant_time", RecordVariant::InsertAfter, 2},
    {"redio_later_ignore_time", RecordVariant::InsertAfter, 3},
    {"macro_action_edit", RecordVariant::Replace, 3},
}};

// One button of the insert submenu; its commands are the prefix plus a suffix, for example
// "middle_click".
struct ButtonCommand {
    const char* prefix; // + "_down", "_up", "_click"
    CapturedButton button;
    const char* nameKey;
};

constexpr std::array<ButtonCommand, 5> kButtonCommands{{
    {"left", CapturedButton::Left, "mouse_key_left"},
    {"right", CapturedButton::Right, "mouse_key_right"},
    {"middle", CapturedButton::Middle, "mouse_key_middle"},
    {"forward", CapturedButton::Forward, "mouse_key_forward"},
    {"back", CapturedButton::Back, "mouse_key_back"},
}};

} // namespace

// Runs a step-menu command string and returns what the started recording or insertion reports, or
// false for an unknown string. Recording commands are matched first; hand-inserted button steps
// are refused while a recording runs.
bool CMacroControlUI::RunActionCommand(const QString& command) {
    for (const RecordCommand& entry : kRecordCommands) {
        if (command == QLatin1String(entry.name)) {
            DelayMode mode = DelayMode::None;
            // Kind 0 reads the recording-time setting on every run, so the same item gives fixed
            // delays while UsesRecordingTime() is true and measured ones otherwise; kind 3 stays
            // None.
            if (entry.delayKind == 0) {
                mode = UsesRecordingTime() ? DelayMode::Fixed : DelayMode::Measured;
            } else if (entry.delayKind == 2) {
                mode = DelayMode::Fixed;
            }
            return StartRecording(mode, entry.variant);
        }
    }
    if (IsRecording()) {
        return false;
    }
    // Each button's prefix is tried with all three suffixes, so "back_up" reaches the last entry
    // and inserts a Back release.
    for (const ButtonCommand& entry : kButtonCommands) {
        const QString prefix = QString::fromLatin1(entry.prefix);
        if (command == prefix + QStringLiteral("_down")) {
            return InsertMouseButton(entry.button, true);
        }
        if (command == prefix + QStringLiteral("_up")) {
            return InsertMouseButton(entry.button, false);
        }
        if (command == prefix + QStringLiteral("_click")) {
            return InsertMouseClick(entry.button);
        }
    }
    return false;
}

// Opens the step menu at a screen position and passes the picked item's stored command string to
// RunActionCommand.
void CMacroControlUI::ShowActionMenu(const QPoint& globalPosition) {
    if (IsRecording() || SelectedMacro() < 0) {
        return;
    }
    QMenu menu(this);
    // The command kept in the action's data is all RunActionCommand gets back once the menu
    // closes.
    const auto add = [this](QMenu* target, const QString& textKey, const QString& command) {
        QAction* action = target->addAction(Text(textKey));
        action->setData(command);
    };
    // One submenu per side of the selection, holding the measured, fixed and no-delay items in
    // that order.
    const auto delayMenu = [&](const char* titleKey, const char* measured, const char* fixed,
                               const char* none) {
        QMenu* sub = menu.addMenu(Text(QString::fromLatin1(titleKey)));
        add(sub, QStringLiteral("macro_menu_measured_delay_text"), QString::fromLatin1(measured));
        add(sub, QStringLiteral("macro_menu_fixed_delay_text"), QString::fromLatin1(fixed));
        add(sub, QStringLiteral("macro_menu_no_delay_text"), QString::fromLatin1(none));
    };
    delayMenu("macro_menu_record_before_text", "redio_previous_record_time", "redio_previous_constant_time",
              "redio_previous_ignore_time");
    delayMenu("macro_menu_record_after_text", "redio_later_record_time", "redio_later_constant_time",
              "redio_later_ignore_time");
    add(&menu, QStringLiteral("macro_menu_replace_text"), QStringLiteral("macro_action_edit"));
    menu.addSeparator();
    // Per button a submenu with click, down and up, built from the same prefixes RunActionCommand
    // parses.
    QMenu* buttons = menu.addMenu(Text(QStringLiteral("macro_menu_insert_button_text")));
    struct ButtonAction {
        const char* suffix;
        const char* textKey;
    };
    constexpr std::array<ButtonAction, 3> kButtonActions{{
        {"_click", "macro_action_click_text"},
        {"_down", "macro_action_down_text"},
        {"_up", "macro_action_up_text"},
    }};
    for (const ButtonCommand& entry : kButtonCommands) {
        QMenu* sub = buttons->addMenu(Text(QString::fromLatin1(entry.nameKey)));
        for (const ButtonAction& action : kButtonActions) {
            add(sub, QString::fromLatin1(action.textKey),
                QString::fromLatin1(entry.prefix) + QString::fromLatin1(action.suffix));
        }
    }
    // exec blocks until the menu closes and returns null when it is dismissed without a choice;
    // the command's result is dropped.
    if (QAction* chosen = menu.exec(globalPosition)) {
        (void)RunActionCommand(chosen->data().toString());
    }
}

} // namespace holta::editors
