/*
 * Builds the key editor's widget tree inside a panel and returns the controls the editor reads and
 * writes. Each visible text starts as a language key, so a later language pass can put in the
 * resolved words without losing the key. Labels and buttons keep the key in the kTextKeyProperty
 * property, combo entries in kTextKeyRole, and the key text edit in kPlaceholderKeyProperty. The
 * function combo heads a stacked widget whose pages are added in category order, so showing
 * category n means showing page n. Object names go on the controls that the editor or the style
 * sheet look up by name.
 */
#include "editors/keyassign/KeySetControlParts.h"

#include "controls/PaintHelpers.h"
#include "editors/keyassign/ClampingValidator.h"
#include "editors/keyassign/KeyAssignTables.h"
#include "editors/profile/ProfileCombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <span>

namespace holta::editors {

namespace {

namespace theme = controls::theme;

constexpr int kEntryHeight = 30;
// Every numeric edit gets this fixed width, so the form's field column lines up.
constexpr int kEditWidth = 90;

// Builds the QString from the view's pointer and length, because a string_view need not end in a
// null byte.
QString Key(std::string_view id) {
    return QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
}

// The label shows the raw key until the language pass replaces it, and the property keeps the key
// for that pass.
QLabel* KeyLabel(const char* key, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(key), parent);
    label->setProperty(kTextKeyProperty, QString::fromLatin1(key));
    return label;
}

QComboBox* NamedCombo(const char* name, QWidget* parent) {
    // The profile selector's combo paints the chevron the style sheet cannot.
    auto* combo = new ProfileCombo(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumWidth(220);
    combo->setMaxVisibleItems(12);
    return combo;
}

// The entry text starts as the key, and kTextKeyRole keeps the key after the text is translated.
// The size hint asks only for a height, kEntryHeight pixels, with width 0.
void AddKeyEntry(QComboBox* combo, std::string_view key) {
    combo->addItem(Key(key));
    const int entry = combo->count() - 1;
    combo->setItemData(entry, Key(key), kTextKeyRole);
    combo->setItemData(entry, QSize(0, kEntryHeight), Qt::SizeHintRole);
}

// Adds one entry per row in row order, so entry n of the combo stands for row n of the table
// passed in.
QComboBox* TableCombo(const char* name, std::span<const ChoiceRow> rows, QWidget* parent) {
    auto* combo = NamedCombo(name, parent);
    for (const ChoiceRow& row : rows) {
        AddKeyEntry(combo, row.nameId);
    }
    return combo;
}

// Works like TableCombo for a fixed list of keys: entry n is keys[n].
template <std::size_t N>
QComboBox* KeyCombo(const char* name, const std::array<std::string_view, N>& keys, QWidget* parent) {
    auto* combo = NamedCombo(name, parent);
    for (std::string_view key : keys) {
        AddKeyEntry(combo, key);
    }
    return combo;
}

// Takes at most six characters. Except for the repeat count edit, which gets a validator later,
// these edits hold whatever is typed as plain text.
QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(kEditWidth);
    edit->setMaxLength(6);
    return edit;
}

// The button shows its key until it is resolved, and the pointing-hand cursor marks it as
// clickable.
QPushButton* KeyButton(const char* name, const char* key, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(key), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(kTextKeyProperty, QString::fromLatin1(key));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A tab page with a form of labelled rows.
QFormLayout* FormPage(QStackedWidget* tabs, QWidget*& page) {
    // Hands the page back through `page` so callers can parent their widgets to it. The page is
    // added to the stack here, so the order of FormPage calls sets each page's index.
    page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 8, 0, 0);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fields keep their own size instead of stretching across the page.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    tabs->addWidget(page);
    return form;
}

// The "muted" role is what the style sheet's QLabel[role="muted"] rule matches, and a row with one
// widget spans both form columns.
void AddHint(QFormLayout* form, const char* key, QWidget* page) {
    QLabel* hint = KeyLabel(key, page);
    hint->setProperty("role", QStringLiteral("muted"));
    hint->setWordWrap(true);
    form->addRow(hint);
}

struct ScrollEdits {
    QComboBox* direction;
    QLineEdit* count;
    QLineEdit* delay;
    QLineEdit* speed;
};

// Each object name is the prefix plus a fixed ending. For example, "keyset_mouseswing_" and
// "num_edit" give "keyset_mouseswing_num_edit".
ScrollEdits ScrollPage(QStackedWidget* tabs, const char* prefix,
                       const std::array<std::string_view, 2>& directions, const char* hintKey) {
    QWidget* page = nullptr;
    QFormLayout* form = FormPage(tabs, page);
    const QString base = QString::fromLatin1(prefix);
    ScrollEdits edits{};
    // The QByteArray from toLatin1() lives until the end of the full expression, so the char
    // pointer stays valid for the whole call that reads it.
    edits.direction = KeyCombo((base + QStringLiteral("combo")).toLatin1().constData(), directions, page);
    edits.count = NamedEdit((base + QStringLiteral("num_edit")).toLatin1().constData(), page);
    edits.delay = NamedEdit((base + QStringLiteral("delay_edit")).toLatin1().constData(), page);
    edits.speed = NamedEdit((base + QStringLiteral("speed_edit")).toLatin1().constData(), page);
    form->addRow(KeyLabel("keyset_direction_label", page), edits.direction);
    form->addRow(KeyLabel("keyset_count_label", page), edits.count);
    form->addRow(KeyLabel("keyset_delay_label", page), edits.delay);
    form->addRow(KeyLabel("keyset_speed_label", page), edits.speed);
    AddHint(form, hintKey, page);
    return edits;
}

// Takes a plain function pointer, which the captureless lambdas in BuildTabs convert to, and
// builds the combo with the page as its parent.
QComboBox* ComboPage(QStackedWidget* tabs, const char* labelKey, QComboBox* (*make)(QWidget*)) {
    QWidget* page = nullptr;
    QFormLayout* form = FormPage(tabs, page);
    QComboBox* combo = make(page);
    form->addRow(KeyLabel(labelKey, page), combo);
    return combo;
}

void BuildKeyboardPage(QStackedWidget* tabs, KeySetControls& c) {
    QWidget* page = nullptr;
    QFormLayout* form = FormPage(tabs, page);
    // Read-only because the editor fills the text in; the user does not type it.
    c.keyText = new QLineEdit(page);
    c.keyText->setObjectName(QStringLiteral("keyset_keyboard_text_edit"));
    c.keyText->setReadOnly(true);
    c.keyText->setMinimumWidth(220);
    // The placeholder starts as its key, and the property keeps that key for the language pass.
    c.keyText->setProperty(kPlaceholderKeyProperty, QStringLiteral("keyset_key_placeholder_text"));
    c.keyText->setPlaceholderText(QStringLiteral("keyset_key_placeholder_text"));
    form->addRow(KeyLabel("keyset_key_label", page), c.keyText);

    auto* row = new QWidget(page);
    auto* options = new QHBoxLayout(row);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(6);
    // Makes one checkable button per modifier option, named key_ComBox_check_0 onwards. Each
    // button is stored at its option index in c.modifiers, which has five slots.
    for (int n = 0; n < kModifierOptionCount; ++n) {
        const std::string_view key = kModifierOptionNameIds[static_cast<std::size_t>(n)];
        auto* option = new QPushButton(Key(key), row);
        option->setObjectName(QStringLiteral("key_ComBox_check_%1").arg(n));
        option->setProperty(kTextKeyProperty, Key(key));
        option->setProperty("role", QStringLiteral("modifier"));
        option->setCheckable(true);
        option->setCursor(Qt::PointingHandCursor);
        options->addWidget(option);
        c.modifiers[static_cast<std::size_t>(n)] = option;
    }
    // The stretch keeps the option buttons packed to the left.
    options->addStretch(1);
    form->addRow(KeyLabel("keyset_modifier_label", page), row);
    AddHint(form, "keyset_key_hint_text", page);
}

void BuildMacroPage(QStackedWidget* tabs, KeySetControls& c) {
    QWidget* page = nullptr;
    QFormLayout* form = FormPage(tabs, page);
    c.macro = NamedCombo("keyset_macro_combo", page);
    c.macroOver = KeyCombo("keyset_macro_over_combo", kRepeatModeNameIds, page);
    form->addRow(KeyLabel("keyset_macro_label", page), c.macro);
    form->addRow(KeyLabel("keyset_macro_mode_label", page), c.macroOver);

    // The count edit sits in the field column like the rows above it.
    c.cycleLayout = new QWidget(page);
    c.cycleLayout->setObjectName(QStringLiteral("keyset_macro_cycle_layout"));
    auto* cycle = new QHBoxLayout(c.cycleLayout);
    cycle->setContentsMargins(0, 0, 0, 0);
    c.cycleEdit = NamedEdit("keyset_macro_cycle_edit", c.cycleLayout);
    // The key record keeps the count in one byte: the edit takes only that
    // and says so beside it.
    c.cycleEdit->setValidator(new ClampingValidator(0, kMaxRepeatCount, c.cycleEdit));
    // arg puts the maximum into the range text, which appears as the placeholder, the tooltip and
    // a muted label beside the edit.
    const QString range = QStringLiteral("0-%1").arg(kMaxRepeatCount);
    c.cycleEdit->setPlaceholderText(range);
    c.cycleEdit->setToolTip(range);
    cycle->addWidget(c.cycleEdit);
    auto* rangeLabel = new QLabel(range, c.cycleLayout);
    rangeLabel->setObjectName(QStringLiteral("keyset_macro_cycle_range"));
    rangeLabel->setProperty("role", QStringLiteral("muted"));
    cycle->addWidget(rangeLabel);
    cycle->addStretch(1);
    c.cycleLabel = KeyLabel("keyset_macro_cycle_label", page);
    form->addRow(c.cycleLabel, c.cycleLayout);
    // The count row starts hidden.
    ShowRepeatCount(c, false);
}

void BuildTabs(QStackedWidget* tabs, KeySetControls& c) {
    // One page per category, in category order: the page index is the number.
    QWidget* page = nullptr;
    // Page 0 holds only a hint, because the default category has no settings.
    AddHint(FormPage(tabs, page), "keyset_default_hint_text", page);

    c.mouseKey = ComboPage(tabs, "keyset_button_label", [](QWidget* parent) {
        return TableCombo("keyset_mousekey_combo", kMouseButtonRows, parent);
    });
    const ScrollEdits swing =
        ScrollPage(tabs, "keyset_mouseswing_", kSwingDirectionNameIds, "keyset_swing_hint_text");
    c.swingDirection = swing.direction;
    c.swingCount = swing.count;
    c.swingDelay = swing.delay;
    c.swingSpeed = swing.speed;
    const ScrollEdits wheel =
        ScrollPage(tabs, "keyset_mousewheel_", kWheelDirectionNameIds, "keyset_wheel_hint_text");
    c.wheelDirection = wheel.direction;
    c.wheelCount = wheel.count;
    c.wheelDelay = wheel.delay;
    c.wheelSpeed = wheel.speed;
    c.dpi = ComboPage(tabs, "keyset_dpi_label",
                      [](QWidget* parent) { return TableCombo("keyset_mousedpi_combo", kDpiRows, parent); });

    // The fire page is built inline with two edits and a hint, and reuses `page`.
    QFormLayout* fire = FormPage(tabs, page);
    c.fireInterval = NamedEdit("keyset_mousefire_interval_edit", page);
    c.fireCount = NamedEdit("keyset_mousefire_num_edit", page);
    fire->addRow(KeyLabel("keyset_interval_label", page), c.fireInterval);
    fire->addRow(KeyLabel("keyset_count_label", page), c.fireCount);
    AddHint(fire, "keyset_fire_hint_text", page);

    // Built after the fire page and before the media page, so the keyboard page lands at index 6,
    // the category that KeyDisplay gives the modifier option.
    BuildKeyboardPage(tabs, c);
    c.media = ComboPage(tabs, "keyset_media_label",
                        [](QWidget* parent) { return TableCombo("keyset_media_combo", kMediaRows, parent); });
    c.system = ComboPage(tabs, "keyset_system_label", [](QWidget* parent) {
        return TableCombo("keyset_system_combo", kSystemRows, parent);
    });
    // The macro page lands at index 9, then the gun page at 10 and the combination page at 11,
    // matching the category numbers KeyDisplay uses.
    BuildMacroPage(tabs, c);
    c.gun = ComboPage(tabs, "keyset_gun_label", [](QWidget* parent) {
        return KeyCombo("keyset_gunkey_combo", kWeaponNameIds, parent);
    });
    c.combination = ComboPage(tabs, "keyset_combination_label", [](QWidget* parent) {
        return TableCombo("keyset_combokey_combo", kCombinationRows, parent);
    });
}

} // namespace

// Label and field change together; hiding only the field would leave its label standing in the
// form.
void ShowRepeatCount(const KeySetControls& controls, bool show) {
    controls.cycleLayout->setVisible(show);
    controls.cycleLabel->setVisible(show);
}

// The panel gets an outer row holding the empty hint and the editor frame, both with stretch 1.
// The frame stacks the function row, a one-pixel rule, the category pages and the button row.
KeySetControls BuildKeySetControls(QWidget& panel) {
    KeySetControls c;
    auto* outer = new QHBoxLayout(&panel);
    outer->setContentsMargins(0, 0, 0, 0);

    c.emptyHint = KeyLabel("keyset_select_key_hint_text", &panel);
    c.emptyHint->setObjectName(QStringLiteral("keyset_empty_hint"));
    c.emptyHint->setProperty("role", QStringLiteral("muted"));
    c.emptyHint->setAlignment(Qt::AlignCenter);
    c.emptyHint->setWordWrap(true);
    outer->addWidget(c.emptyHint, 1);

    c.layout = new QWidget(&panel);
    c.layout->setObjectName(QStringLiteral("keyset_layout"));
    // Lets the style sheet's background and border rules paint on a plain QWidget.
    c.layout->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(c.layout, 1);
    auto* column = new QVBoxLayout(c.layout);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout();
    head->setSpacing(14);
    QLabel* title = KeyLabel("keyset_function_label", c.layout);
    title->setObjectName(QStringLiteral("keyset_function_title"));
    c.function = NamedCombo("keyset_function_combo", c.layout);
    head->addWidget(title);
    head->addWidget(c.function);
    head->addStretch(1);
    column->addLayout(head);

    // A one-pixel-high widget, coloured by the style sheet, serves as the divider.
    auto* rule = new QWidget(c.layout);
    rule->setObjectName(QStringLiteral("keyset_rule"));
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground, true);
    column->addWidget(rule);

    c.tabs = new QStackedWidget(c.layout);
    c.tabs->setObjectName(QStringLiteral("function_switch_tablayout"));
    BuildTabs(c.tabs, c);
    column->addWidget(c.tabs, 1);

    // textTest is created hidden and is never added to a layout.
    c.textTest = new QLabel(c.layout);
    c.textTest->setObjectName(QStringLiteral("text_test"));
    c.textTest->hide();

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    c.keySave = KeyButton("key_butt_keysave", "keyset_apply_text", c.layout);
    c.keyDefault = KeyButton("key_butt_keydefalut", "keyset_default_text", c.layout);
    c.keyCancel = KeyButton("key_butt_keycancel", "keyset_cancel_text", c.layout);
    c.proSave = KeyButton("key_butt_prosave", "keyset_download_text", c.layout);
    c.proSave->setProperty("role", QStringLiteral("primary"));
    buttons->addWidget(c.keySave);
    buttons->addWidget(c.keyDefault);
    buttons->addWidget(c.keyCancel);
    // The stretch pushes proSave to the right edge, away from the three key buttons.
    buttons->addStretch(1);
    buttons->addWidget(c.proSave);
    column->addLayout(buttons);
    return c;
}

// theme::StyleSheet fills the numbered placeholders %1 to %8 with theme colours. The same number
// marks the same colour throughout; for example, %8 serves focus borders, checked modifier buttons
// and the primary button.
QString KeySetStyleSheet() {
    // The down-arrow image is emptied because ProfileCombo paints its own chevron. combobox-popup:
    // 0 keeps the drop-down a plain list, so setMaxVisibleItems(12) is honoured.
    return theme::StyleSheet(QStringLiteral(
        "#KeySetControlItem { background: %1; }"
        "QWidget#keyset_layout { background: %2; border: 1px solid %4; border-radius: 6px; }"
        "QWidget#keyset_rule { background: %4; }"
        "QLabel { color: %6; background: transparent; }"
        "QLabel[role=\"muted\"] { color: %7; }"
        "QLabel#keyset_function_title { color: %8; font-weight: 600; }"
        "QComboBox, QLineEdit { background: %5; color: %6; border: 1px solid %4; border-radius: 4px;"
        "  min-height: 26px; max-height: 26px; padding: 0 8px; combobox-popup: 0; }"
        "QComboBox:hover { background: %3; }"
        "QComboBox:focus, QComboBox:on, QLineEdit:focus { border-color: %8; }"
        "QComboBox::drop-down { border: none; width: 22px; }"
        "QComboBox::down-arrow { image: none; width: 0; height: 0; }"
        "QComboBox QAbstractItemView::item { min-height: 26px; padding-left: 8px; border: none; }"
        "QComboBox QAbstractItemView::item:hover { background: %3; }"
        "QComboBox QAbstractItemView { background: %5; color: %6; border: 1px solid %4; outline: none;"
        "  padding: 2px; }"
        "QComboBox QAbstractItemView::item:selected { background: %8; color: %5; }"
        "QLineEdit#keyset_keyboard_text_edit { font-weight: 600; }"
        "QPushButton { background: %3; color: %6; border: 1px solid %4; border-radius: 4px;"
        "  min-height: 28px; padding: 0 14px; }"
        "QPushButton:hover { border-color: %8; }"
        "QPushButton:disabled { color: %7; background: %2; }"
        "QPushButton[role=\"modifier\"] { min-width: 54px; padding: 0 8px; }"
        "QPushButton[role=\"modifier\"]:checked { background: %8; color: %5; border-color: %8; }"
        "QPushButton[role=\"primary\"] { background: %8; color: %5; border-color: %8; font-weight: "
        "600; }"
        "QPushButton[role=\"primary\"]:disabled { background: %3; color: %7; border-color: %4; }"));
}

} // namespace holta::editors
