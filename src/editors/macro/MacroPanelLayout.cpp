// Building and styling the macro editor's controls.
#include "controls/CRedioMacroButtonUI.h"
#include "controls/PaintHelpers.h"
#include "editors/macro/CMacroControlUI.h"
#include "editors/macro/MacroActionRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace holta::editors {

namespace {

namespace theme = controls::theme;

// Builds a label whose "role" property is "heading", which the style sheet from ApplyStyle shows
// in bold; its text is set later from a language key.
QLabel* Heading(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("role", QStringLiteral("heading"));
    return label;
}

// Builds a push button with a pointing-hand cursor. Its object name is the only handle kept for
// buttons that are not stored in members, such as the step, cancel and save buttons.
QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Builds a right-aligned, fixed-width edit for a whole number of at most `digits` digits. The
// width of 56 suits the widths of 3 and 5 used in this file.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const QString& value, int digits) {
    auto* edit = new QLineEdit(value, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(digits);
    // The pattern accepts only digits, and the empty text too: with digits 3, "120" is accepted,
    // "1200" is rejected, and "" still passes. Code that reads these edits has to handle an empty
    // value.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(56);
    return edit;
}

// Builds a panel with the "card" role. WA_StyledBackground makes a plain QWidget paint the
// background and border that the style sheet gives it; without it the card rule would not draw.
QWidget* Column(QWidget* parent, const char* name) {
    auto* column = new QWidget(parent);
    column->setObjectName(QString::fromLatin1(name));
    column->setProperty("role", QStringLiteral("card"));
    column->setAttribute(Qt::WA_StyledBackground, true);
    return column;
}

} // namespace

// Stores the language key as a dynamic property rather than as text. Retranslate later finds every
// widget with this property and sets its label or button text, so the key survives language
// switches.
void CMacroControlUI::SetKeyText(QWidget* widget, const char* key) {
    widget->setProperty("textKey", QString::fromLatin1(key));
}

// Lays out three columns side by side: the macro names at a fixed 220 px, the event steps taking
// all spare width (stretch 1), and a fixed 250 px column for recording and hand-made steps. Texts
// stay empty until Retranslate runs.
void CMacroControlUI::BuildControls() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    // Macro names.
    m_nameTab = Column(this, "macro_name_tab");
    m_nameTab->setFixedWidth(220);
    auto* names = new QVBoxLayout(m_nameTab);
    names->setContentsMargins(10, 10, 10, 10);
    names->setSpacing(8);
    auto* namesTitle = Heading(m_nameTab, "macro_list_title");
    SetKeyText(namesTitle, "macro_list_title_text");
    names->addWidget(namesTitle);
    m_macroList = new QListWidget(m_nameTab);
    m_macroList->setObjectName(QStringLiteral("macro_name_list"));
    // Stretch 1 lets the name list take all the height the title, edit and buttons leave over.
    names->addWidget(m_macroList, 1);
    m_nameEdit = new QLineEdit(m_nameTab);
    m_nameEdit->setObjectName(QStringLiteral("macro_edit_macroname"));
    // The placeholder key is resolved by Retranslate, the same way as textKey.
    m_nameEdit->setProperty("placeholderKey", QStringLiteral("macro_name_placeholder_text"));
    names->addWidget(m_nameEdit);
    auto* nameButtons = new QGridLayout;
    nameButtons->setSpacing(6);
    m_addButton = Button(m_nameTab, "macro_btn_name_add");
    m_editButton = Button(m_nameTab, "macro_btn_name_edit");
    m_subButton = Button(m_nameTab, "macro_btn_name_sub");
    m_importButton = Button(m_nameTab, "macro_btn_import");
    m_exportButton = Button(m_nameTab, "macro_btn_export");
    SetKeyText(m_addButton, "macro_btn_name_add_text");
    SetKeyText(m_editButton, "macro_btn_name_edit_text");
    SetKeyText(m_subButton, "macro_btn_name_sub_text");
    SetKeyText(m_importButton, "macro_btn_import_text");
    SetKeyText(m_exportButton, "macro_btn_export_text");
    nameButtons->addWidget(m_addButton, 0, 0);
    nameButtons->addWidget(m_editButton, 0, 1);
    nameButtons->addWidget(m_subButton, 0, 2);
    // Row 0 holds add, edit and delete in three cells; in row 1, import spans columns 0 and 1 and
    // export takes column 2.
    nameButtons->addWidget(m_importButton, 1, 0, 1, 2);
    nameButtons->addWidget(m_exportButton, 1, 2);
    names->addLayout(nameButtons);
    row->addWidget(m_nameTab);

    // Steps of the selected macro.
    m_actionTab = Column(this, "macro_tab_macroaction_edit");
    auto* steps = new QVBoxLayout(m_actionTab);
    steps->setContentsMargins(10, 10, 10, 10);
    steps->setSpacing(8);
    auto* stepsHead = new QHBoxLayout;
    auto* stepsTitle = Heading(m_actionTab, "macro_events_title");
    SetKeyText(stepsTitle, "macro_events_title_text");
    // The delay title sits right-aligned in the steps header, because the title before it takes
    // the stretch of 1.
    auto* delayTitle = new QLabel(m_actionTab);
    delayTitle->setObjectName(QStringLiteral("macro_delay_title"));
    delayTitle->setProperty("role", QStringLiteral("muted"));
    SetKeyText(delayTitle, "macro_delay_title_text");
    stepsHead->addWidget(stepsTitle, 1);
    stepsHead->addWidget(delayTitle);
    steps->addLayout(stepsHead);
    m_eventList = new QListWidget(m_actionTab);
    m_eventList->setObjectName(QStringLiteral("macro_action_list"));
    // With uniform item sizes the list takes one row's height for every row. This saves measuring
    // each row of a macro that can hold up to kMaxMacroEvents events.
    m_eventList->setUniformItemSizes(true);
    // With this policy the list emits customContextMenuRequested instead of showing Qt's default
    // menu, so a menu for the steps has to be connected to that signal.
    m_eventList->setContextMenuPolicy(Qt::CustomContextMenu);
    steps->addWidget(m_eventList, 1);
    auto* stepButtons = new QHBoxLayout;
    stepButtons->setSpacing(6);
    // Each pair is an object name, then its language key. The buttons are not stored in members,
    // so they are reached through their object names.
    const std::pair<const char*, const char*> stepButtonNames[] = {
        {"macro_btn_uptop", "macro_btn_uptop_text"},   {"macro_btn_up", "macro_btn_up_text"},
        {"macro_btn_down", "macro_btn_down_text"},     {"macro_btn_downbottom", "macro_btn_downbottom_text"},
        {"macro_btn_delete", "macro_btn_delete_text"}, {"macro_btn_deleteall", "macro_btn_deleteall_text"},
    };
    for (const auto& [name, key] : stepButtonNames) {
        QPushButton* button = Button(m_actionTab, name);
        SetKeyText(button, key);
        stepButtons->addWidget(button);
    }
    steps->addLayout(stepButtons);
    row->addWidget(m_actionTab, 1);

    // Recording and hand-made steps.
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("macro_right_column"));
    right->setFixedWidth(250);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(12);

    m_actionLayout = Column(right, "macro_action_layout");
    auto* record = new QVBoxLayout(m_actionLayout);
    record->setContentsMargins(10, 10, 10, 10);
    record->setSpacing(8);
    auto* recordTitle = Heading(m_actionLayout, "macro_record_title");
    SetKeyText(recordTitle, "macro_record_title_text");
    record->addWidget(recordTitle);
    // The start and stop buttons share one place in the column. Stop starts hidden, so only start
    // shows until the recording code swaps them.
    m_startButton = new controls::CRedioMacroButtonUI(m_actionLayout);
    m_startButton->setObjectName(QStringLiteral("macro_btn_starredio"));
    m_startButton->setFixedHeight(34);
    SetKeyText(m_startButton, "macro_btn_starredio_text");
    m_stopButton = new controls::CRedioMacroButtonUI(m_actionLayout);
    m_stopButton->setObjectName(QStringLiteral("macro_btn_stopredio"));
    m_stopButton->setFixedHeight(34);
    SetKeyText(m_stopButton, "macro_btn_stopredio_text");
    m_stopButton->hide();
    record->addWidget(m_startButton);
    record->addWidget(m_stopButton);
    auto* fixedRow = new QHBoxLayout;
    m_checkTime = new QCheckBox(m_actionLayout);
    m_checkTime->setObjectName(QStringLiteral("macro_check_time"));
    SetKeyText(m_checkTime, "macro_check_time_text");
    // Starts at kInitialFixedDelay. Five digits allow values up to 99999; the recorder's
    // SetFixedDelay clamps any value it is given to kMaxMacroDelay.
    m_fixedTimeEdit =
        NumberEdit(m_actionLayout, "macro_fixed_time_edit", QString::number(kInitialFixedDelay), 5);
    auto* unit = new QLabel(m_actionLayout);
    unit->setProperty("role", QStringLiteral("muted"));
    SetKeyText(unit, "macro_fixed_time_unit_text");
    fixedRow->addWidget(m_checkTime, 1);
    fixedRow->addWidget(m_fixedTimeEdit);
    fixedRow->addWidget(unit);
    record->addLayout(fixedRow);
    // A hidden word-wrapped hint below the fixed-delay row. It takes no space until it is shown.
    m_recordHint = new QLabel(m_actionLayout);
    m_recordHint->setObjectName(QStringLiteral("macro_record_hint"));
    m_recordHint->setProperty("role", QStringLiteral("muted"));
    m_recordHint->setWordWrap(true);
    m_recordHint->hide();
    record->addWidget(m_recordHint);
    rightColumn->addWidget(m_actionLayout);

    m_delayTab = Column(right, "macro_tab_macrodelay_edit");
    auto* hand = new QVBoxLayout(m_delayTab);
    hand->setContentsMargins(10, 10, 10, 10);
    hand->setSpacing(8);
    m_moveLayout = new QWidget(m_delayTab);
    m_moveLayout->setObjectName(QStringLiteral("mouse_move_layout"));
    auto* move = new QGridLayout(m_moveLayout);
    move->setContentsMargins(0, 0, 0, 0);
    move->setHorizontalSpacing(6);
    move->setVerticalSpacing(6);
    auto* moveTitle = Heading(m_moveLayout, "macro_mouse_move_title");
    SetKeyText(moveTitle, "macro_mouse_move_title_text");
    move->addWidget(moveTitle, 0, 0, 1, 2);
    // Pairs each edit and button name with the member that must receive the edit. The loop can
    // then build all four rows and still fill m_moveLeftEdit, m_moveRightEdit, m_moveUpEdit and
    // m_moveDownEdit.
    struct MoveControl {
        const char* edit;
        const char* button;
        const char* key;
        QLineEdit** target;
    };
    const MoveControl moves[] = {
        {"mouse_x_left_edit", "macro_inset_moveleftkey_btn", "mouse_move_to_left_text", &m_moveLeftEdit},
        {"mouse_x_right_edit", "macro_inset_moverightkey_btn", "mouse_move_to_right_text", &m_moveRightEdit},
        {"mouse_y_up_edit", "macro_inset_moveupkey_btn", "mouse_move_to_up_text", &m_moveUpEdit},
        {"mouse_y_down_edit", "macro_inset_movedownkey_btn", "mouse_move_to_down_text", &m_moveDownEdit},
    };
    // Row 0 holds the title spanning both columns, so the moves fill rows 1 to 4 in order: left,
    // right, up, down.
    int line = 1;
    for (const MoveControl& control : moves) {
        *control.target = NumberEdit(m_moveLayout, control.edit, QStringLiteral("10"), 3);
        QPushButton* button = Button(m_moveLayout, control.button);
        SetKeyText(button, control.key);
        move->addWidget(button, line, 0);
        move->addWidget(*control.target, line, 1);
        ++line;
    }
    // The button column takes the spare width, so the fixed 56 px edits stay right-aligned.
    move->setColumnStretch(0, 1);
    hand->addWidget(m_moveLayout);
    // The stretch pushes the cancel and save row to the bottom of the card.
    hand->addStretch(1);
    auto* saveRow = new QHBoxLayout;
    QPushButton* cancel = Button(m_delayTab, "macro_btn_cancel");
    QPushButton* save = Button(m_delayTab, "macro_btn_save");
    // The "accent" role picks the QPushButton[role="accent"] rule, which fills the save button
    // with the highlight colour.
    save->setProperty("role", QStringLiteral("accent"));
    SetKeyText(cancel, "macro_btn_cancel_text");
    SetKeyText(save, "macro_btn_save_text");
    saveRow->addWidget(cancel);
    saveRow->addWidget(save);
    hand->addLayout(saveRow);
    rightColumn->addWidget(m_delayTab, 1);
    row->addWidget(right);
}

// Sets one style sheet for the whole editor. It styles the children by the role properties that
// BuildControls sets (card, heading, muted, accent), by object names, and by the "style" property
// values used by step row labels. theme::StyleSheet fills the %1 to %8 placeholders, and each
// placeholder number means the same theme value in every rule.
void CMacroControlUI::ApplyStyle() {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(theme::StyleSheet(QStringLiteral(
        "#MacroControlItem { background: %1; }"
        "QWidget[role=\"card\"] { background: %2; border: 1px solid %4; border-radius: 6px; }"
        "QLabel { background: transparent; color: %6; }"
        "QLabel[role=\"heading\"] { font-weight: bold; }"
        "QLabel[role=\"muted\"] { color: %7; }"
        "QListWidget { background: %5; color: %6; border: 1px solid %4; border-radius: 4px; outline: "
        "none; }"
        "QListWidget::item { min-height: 30px; padding-left: 8px; border: none; }"
        "QListWidget::item:hover { background: %3; }"
        "QListWidget::item:selected { background: %8; color: %5; }"
        "QListWidget#macro_action_list::item { padding-left: 0; }"
        "QListWidget#macro_action_list::item:selected { background: %3; border-left: 3px solid %8; }"
        "QLineEdit { background: %5; color: %6; border: 1px solid %4; border-radius: 4px;"
        "  min-height: 24px; padding: 0 6px; selection-background-color: %8; selection-color: %5; }"
        "QLineEdit:focus { border-color: %8; }"
        "QLineEdit:disabled, QPushButton:disabled, QCheckBox:disabled { color: %7; }"
        "QLineEdit#macro_delay { background: #444444; min-height: 20px; max-height: 22px; }"
        "QPushButton { background: %3; color: %6; border: 1px solid %4; border-radius: 4px;"
        "  min-height: 26px; padding: 0 10px; }"
        "QPushButton:hover { border-color: %8; }"
        "QPushButton:pressed { background: %5; }"
        "QPushButton[role=\"accent\"] { background: %8; color: %5; border-color: %8; }"
        "QCheckBox { color: %6; spacing: 6px; }"
        "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %4; border-radius: 3px;"
        "  background: %5; }"
        "QCheckBox::indicator:checked { background: %8; border-color: %8; }"
        "QLabel[style=\"macro_label_down_style\"] { color: %8; }"
        "QLabel[style=\"macro_label_up_style\"] { color: %7; }"
        "QLabel[style=\"macro_label_keyboard_style\"] { color: %6; }"
        "QLabel[style=\"macro_label_mouse_style\"] { color: #f5b942; }"
        "QLabel[style=\"macro_label_text_style\"] { color: %6; }"
        "QScrollBar:vertical { background: %5; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %4; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QMenu { background: %5; color: %6; border: 1px solid %4; }"
        "QMenu::item:selected { background: %8; color: %5; }")));
}

// Walks all descendant widgets, not only direct children. Labels and every QAbstractButton get
// their text from textKey; any other widget with a textKey is skipped. Line edits with a
// placeholderKey get their placeholder.
void CMacroControlUI::Retranslate() {
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QString key = widget->property("textKey").toString();
        if (!key.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                label->setText(Text(key));
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(Text(key));
            }
        }
        const QString placeholder = widget->property("placeholderKey").toString();
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && !placeholder.isEmpty()) {
            edit->setPlaceholderText(Text(placeholder));
        }
    }
    // Event rows are not found by the widget pass, so each row that RowAt returns gets a resolver
    // that maps keys through this editor's Text. Rows for which RowAt returns null are skipped.
    for (int row = 0; row < m_eventList->count(); ++row) {
        if (MacroActionRow* view = RowAt(row)) {
            view->Retranslate([this](const QString& key) { return Text(key); });
        }
    }
}

} // namespace holta::editors
