/*
 * Drives the key assignment editor: the constructor builds the controls, fills the function combo
 * and routes every combo activation, modifier click, button click and line-edit focus change into
 * Notify, by type and object name. Most actions end in Apply, which reads all controls through
 * ReadChoices, makes a record with BuildKeyRecord and stores it on the linked page. In the other
 * direction, Load and Display parse a record with ParseKeyRecord, and ShowParsed sets the controls
 * of its category and picks its tab. Key capture runs while the key text edit has focus and feeds
 * pressed keys through OnCapturedKey into the current record. m_loaded holds back Apply and
 * capture until a key is loaded, and m_unsaved marks applied changes that are not yet written to
 * the device.
 */
#include "editors/keyassign/CKeySetControlUI.h"

#include <QPointer>

#include "store/MacroStore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStringList>
#include <array>

namespace holta::editors {

namespace {

// Row height hint for the entries of both the function combo and the macro combo.
constexpr int kMacroEntryHeight = 30;
// The deviceResult value that OnSaved treats as a successful download; any other value keeps the
// buttons enabled for another try.
constexpr int kDeviceOk = 1;
// Object-name prefix of the modifier options; Notify reads the option number from the rest of the
// name, so "key_ComBox_check_2" gives option 2.
const QString kModifierPrefix = QStringLiteral("key_ComBox_check_");

// The order in which the function combo lists the categories.
constexpr std::array<KeyCategory, kCategoryCount> kFunctionOrder{
    KeyCategory::Default, KeyCategory::Keyboard, KeyCategory::Combination, KeyCategory::MouseButton,
    KeyCategory::Wheel,   KeyCategory::Swing,    KeyCategory::Fire,        KeyCategory::Dpi,
    KeyCategory::Media,   KeyCategory::System,   KeyCategory::Macro,       KeyCategory::Recoil};

// The record builder takes the edits' raw text, not parsed numbers.
std::string Utf8(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

// The controls must exist before the style sheet, the function combo fill and the wiring use them;
// the editor starts hidden, with its buttons disabled, until a page key is loaded.
CKeySetControlUI::CKeySetControlUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KeySetControlItem"));
    setAttribute(Qt::WA_StyledBackground, true);
    m_controls = BuildKeySetControls(*this);
    setStyleSheet(KeySetStyleSheet());
    FillFunctionCombo();
    WireControls();
    EnableButtons(false);
    ShowEditor(false);
}

CKeySetControlUI::~CKeySetControlUI() {
    // Stops capture first, so the capture service is left with no sink that points into this
    // object.
    StopCapture();
    // QWidget's destructor deletes the children after this object has become
    // a plain QWidget; what they report from then on is not for the editor.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

void CKeySetControlUI::WireControls() {
    // Each combo reports its own object name so Notify can tell them apart; activated fires only
    // on a user's choice, never on setCurrentIndex, so Display never triggers Apply.
    const auto itemSelect = [this](QComboBox* combo) {
        connect(combo, &QComboBox::activated, this,
                [this, combo](int) { Notify(QStringLiteral("itemselect"), combo->objectName()); });
    };
    for (QComboBox* combo :
         {m_controls.function, m_controls.mouseKey, m_controls.swingDirection, m_controls.wheelDirection,
          m_controls.dpi, m_controls.media, m_controls.system, m_controls.macro, m_controls.macroOver,
          m_controls.gun, m_controls.combination}) {
        itemSelect(combo);
    }
    for (QLineEdit* edit :
         {m_controls.swingCount, m_controls.swingDelay, m_controls.swingSpeed, m_controls.wheelCount,
          m_controls.wheelDelay, m_controls.wheelSpeed, m_controls.fireInterval, m_controls.fireCount,
          m_controls.cycleEdit, m_controls.keyText}) {
        // Line edits report only through the event filter, so their values are applied when focus
        // leaves the field, not while the user types.
        edit->installEventFilter(this);
    }
    for (QAbstractButton* option : m_controls.modifiers) {
        // clicked is not emitted by setChecked, so SelectModifier changing the options never loops
        // back here.
        connect(option, &QAbstractButton::clicked, this,
                [this, option] { Notify(QStringLiteral("selectchanged"), option->objectName()); });
    }
    for (QAbstractButton* button :
         {m_controls.keySave, m_controls.keyDefault, m_controls.keyCancel, m_controls.proSave}) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { Notify(QStringLiteral("click"), button->objectName()); });
    }
}

// Only reports focus changes; every event, the focus ones included, still goes on to the watched
// control.
bool CKeySetControlUI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QString type =
            event->type() == QEvent::FocusIn ? QStringLiteral("setfocus") : QStringLiteral("killfocus");
        Notify(type, watched->objectName());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- texts ----

void CKeySetControlUI::SetTextLookup(TextLookup lookup) {
    // Texts are applied again at once, so a lookup set after construction replaces the raw keys
    // shown so far.
    m_lookup = std::move(lookup);
    ApplyTexts();
}

QString CKeySetControlUI::Text(const QString& key) const {
    return m_lookup ? m_lookup(key) : key;
}

QString CKeySetControlUI::Text(std::string_view key) const {
    return Text(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

void CKeySetControlUI::ApplyTexts() {
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Children carry their language key in a property; only labels and buttons take it as
        // their text, while line edits take a placeholder key and combos take item keys.
        const QString key = widget->property(kTextKeyProperty).toString();
        if (!key.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                label->setText(Text(key));
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(Text(key));
            }
        }
        const QString placeholder = widget->property(kPlaceholderKeyProperty).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && !placeholder.isEmpty()) {
            edit->setPlaceholderText(Text(placeholder));
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                // Macro entries carry no key here, so they keep their names.
                const QString itemKey = combo->itemData(i, kTextKeyRole).toString();
                if (!itemKey.isEmpty()) {
                    combo->setItemText(i, Text(itemKey));
                }
            }
        }
    }
    // The key name follows the language too.
    const QString nameId = m_controls.keyText->property(kTextKeyProperty).toString();
    if (!nameId.isEmpty()) {
        m_controls.textTest->setText(Text(nameId));
        m_controls.keyText->setText(m_controls.textTest->text());
    }
}

// ---- page, kind, visibility ----

void CKeySetControlUI::LinkPage(KeyEditorPage* page) {
    // Capture stops before the page changes, so no captured key reaches the old page; m_loaded
    // resets, so Apply does nothing until SelectKey or Load supplies a key of the new page.
    StopCapture();
    m_page = page;
    m_loaded = false;
    m_unsaved = false;
    if (m_page != nullptr) {
        // The device kind comes first, so the function combo matches the page before any key is
        // shown.
        SetDeviceKind(m_page->DeviceKind());
        ReloadMacroList();
    }
    EnableButtons(false);
    ShowEditor(false);
}

void CKeySetControlUI::SetInputCapture(InputCapture* capture) {
    // The old capture is stopped through the old pointer before the pointer is replaced.
    StopCapture();
    m_capture = capture;
}

void CKeySetControlUI::SetDeviceKind(KeyEditorDeviceKind kind) {
    m_kind = kind;
    // Refilling clears the selection, so a record shown before must be displayed again to select
    // its entry.
    FillFunctionCombo();
}

void CKeySetControlUI::FillFunctionCombo() {
    QComboBox* combo = m_controls.function;
    combo->clear();
    for (KeyCategory category : kFunctionOrder) {
        // Leaving DPI and recoil out of a keyboard list means combo positions are not category
        // numbers; on a keyboard, Media sits at position 7, right after Fire, where a mouse has
        // DPI. The number goes in the item data for CategoryOfEntry and EntryOfCategory.
        const bool mouseOnly = category == KeyCategory::Dpi || category == KeyCategory::Recoil;
        if (mouseOnly && m_kind == KeyEditorDeviceKind::Keyboard) {
            continue;
        }
        const int number = static_cast<int>(category);
        // kCategoryNameIds is indexed by the category's number, not by its place in
        // kFunctionOrder.
        const auto key = kCategoryNameIds[static_cast<std::size_t>(number)];
        combo->addItem(Text(key), QString::number(number));
        combo->setItemData(combo->count() - 1,
                           QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())), kTextKeyRole);
        combo->setItemData(combo->count() - 1, QSize(0, kMacroEntryHeight), Qt::SizeHintRole);
    }
    // No entry is selected until a record is displayed or the user picks a function.
    combo->setCurrentIndex(-1);
}

void CKeySetControlUI::ShowEditor(bool show) {
    m_controls.layout->setVisible(show);
    m_controls.emptyHint->setVisible(!show);
}

bool CKeySetControlUI::IsEditorShown() const {
    // isHidden, unlike isVisible, gives the right answer while the editor itself is off screen.
    return !m_controls.layout->isHidden();
}

// ---- load, display, build ----

bool CKeySetControlUI::SelectKey(int position) {
    if (m_page == nullptr) {
        return false;
    }
    const std::optional<store::KeyMapEntry> entry = m_page->KeyEntry(position);
    if (!entry) {
        return false;
    }
    Load(*entry);
    return true;
}

void CKeySetControlUI::Load(const store::KeyMapEntry& entry) {
    // Both records are kept so that Cancel and Default can show them again without going back to
    // the page.
    m_current = entry.current;
    m_default = entry.defaults;
    m_loaded = true;
    Display(m_current);
}

void CKeySetControlUI::Display(const store::KeyAssignment& record) {
    ShowParsed(ParseKeyRecord(record, m_default, m_controls.macro->count()));
}

void CKeySetControlUI::ShowParsed(const KeyDisplay& shown) {
    KeySetControls& c = m_controls;
    if (shown.replacesCurrent) {
        // The parser may rewrite the current record's code, even when the default record is the
        // one being displayed.
        m_current.code = *shown.replacesCurrent;
    }
    // -1 stands for a record without a category; the switch then treats it as Default and changes
    // no control.
    const int category = shown.category ? static_cast<int>(*shown.category) : -1;
    switch (shown.category.value_or(KeyCategory::Default)) {
    case KeyCategory::MouseButton:
        c.mouseKey->setCurrentIndex(shown.tableRow);
        break;
    case KeyCategory::Dpi:
        c.dpi->setCurrentIndex(shown.tableRow);
        break;
    case KeyCategory::Media:
        c.media->setCurrentIndex(shown.tableRow);
        break;
    case KeyCategory::System:
        c.system->setCurrentIndex(shown.tableRow);
        break;
    case KeyCategory::Combination:
        c.combination->setCurrentIndex(shown.tableRow);
        break;
    case KeyCategory::Swing:
    case KeyCategory::Wheel: {
        // Swing and wheel share one set of direction, count, delay and speed controls; the
        // ternaries pick which tab's controls get the values.
        const bool swing = *shown.category == KeyCategory::Swing;
        (swing ? c.swingDirection : c.wheelDirection)->setCurrentIndex(shown.scroll.direction);
        (swing ? c.swingCount : c.wheelCount)->setText(QString::number(shown.scroll.count));
        (swing ? c.swingDelay : c.wheelDelay)->setText(QString::number(shown.scroll.delay));
        (swing ? c.swingSpeed : c.wheelSpeed)->setText(QString::number(shown.scroll.speed));
        break;
    }
    case KeyCategory::Fire:
        c.fireInterval->setText(QString::number(shown.fireInterval));
        c.fireCount->setText(QString::number(shown.fireCount));
        break;
    case KeyCategory::Keyboard:
        SelectModifier(shown.modifierOption);
        // Any other KeyTextChange leaves the key text as it was.
        if (shown.keyText == KeyTextChange::Clear) {
            SetKeyText({});
        } else if (shown.keyText == KeyTextChange::Name) {
            SetKeyText(shown.keyNameId);
        } else if (shown.keyText == KeyTextChange::Unnamed) {
            SetKeyText("keyset_unnamed_key_text");
        }
        // Modifier names go in front of the key name, joined by '+', in the order the parser lists
        // them.
        if (shown.keyText != KeyTextChange::Clear && !shown.modifierNameIds.empty()) {
            QStringList names;
            for (const std::string_view id : shown.modifierNameIds) {
                names.push_back(Text(QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size()))));
            }
            names.push_back(c.keyText->text());
            c.keyText->setText(names.join(QLatin1Char('+')));
        }
        break;
    case KeyCategory::Macro:
        c.macro->setCurrentIndex(shown.macro);
        c.macroOver->setCurrentIndex(shown.repeatMode);
        // Without a count the edit keeps its earlier text; ShowRepeatCount decides whether it is
        // seen.
        if (shown.repeatCount) {
            c.cycleEdit->setText(QString::number(*shown.repeatCount));
        }
        ShowRepeatCount(c, shown.repeatCountVisible);
        break;
    case KeyCategory::Recoil:
        c.gun->setCurrentIndex(shown.weapon);
        break;
    case KeyCategory::Default:
        break;
    }
    // Ends here for category -1 and for a category this device kind leaves out of the combo, such
    // as recoil on a keyboard.
    const int entry = category < 0 ? -1 : EntryOfCategory(category);
    if (entry < 0) {
        ShowEditor(false); // better no editor than controls that show another function
        return;
    }
    ShowEditor(true);
    c.function->setCurrentIndex(entry);
    // The tab index is the category number, while the combo index is the entry position; the two
    // differ on keyboards.
    c.tabs->setCurrentIndex(category);
}

KeyEditorChoices CKeySetControlUI::ReadChoices() const {
    const KeySetControls& c = m_controls;
    KeyEditorChoices choices;
    // The combo position is turned back into a category number, -1 when nothing is selected.
    choices.category = CategoryOfEntry(c.function->currentIndex());
    choices.mouseButtonRow = c.mouseKey->currentIndex();
    choices.swing = {c.swingDirection->currentIndex(), Utf8(c.swingCount), Utf8(c.swingDelay),
                     Utf8(c.swingSpeed)};
    choices.wheel = {c.wheelDirection->currentIndex(), Utf8(c.wheelCount), Utf8(c.wheelDelay),
                     Utf8(c.wheelSpeed)};
    choices.dpiRow = c.dpi->currentIndex();
    choices.fireInterval = Utf8(c.fireInterval);
    choices.fireCount = Utf8(c.fireCount);
    choices.modifierOption = SelectedModifier();
    // Only whether the key text is empty is passed on; the text itself is a translated name.
    choices.keyTextEmpty = c.keyText->text().isEmpty();
    choices.mediaRow = c.media->currentIndex();
    choices.systemRow = c.system->currentIndex();
    choices.macro = c.macro->currentIndex();
    choices.repeatMode = c.macroOver->currentIndex();
    // The edit may still hold a count beyond its range when it is read
    // before it loses focus: hold it to the range the edit shows.
    const QValidator* countRange = c.cycleEdit->validator();
    // An empty edit is left alone, so a blank count reaches the builder as blank.
    if (countRange != nullptr && !c.cycleEdit->text().isEmpty() && !c.cycleEdit->hasAcceptableInput()) {
        QString text = c.cycleEdit->text();
        // fixup may change the text, and setText writes the result back so the edit shows the
        // count that is stored.
        countRange->fixup(text);
        c.cycleEdit->setText(text);
    }
    choices.repeatCount = Utf8(c.cycleEdit);
    choices.weapon = c.gun->currentIndex();
    choices.combinationRow = c.combination->currentIndex();
    return choices;
}

store::KeyMapEntry CKeySetControlUI::Build() {
    // m_current is replaced, so captured codes and control edits build up in one record; the
    // default record never changes here.
    m_current = BuildKeyRecord(ReadChoices(), m_current, m_default);
    return {m_current, m_default};
}

void CKeySetControlUI::ShowDefault() {
    Display(m_default);
}

void CKeySetControlUI::ShowCurrent() {
    Display(m_current);
}

void CKeySetControlUI::Apply() {
    // Without a page, or before a key is loaded, control changes are not stored anywhere.
    if (m_page == nullptr || !m_loaded) {
        return;
    }
    const store::KeyMapEntry entry = Build();
    m_page->StoreKeyEntry(entry);
    // The page now holds the change but the device does not; Cancel reads this flag to keep "Save
    // to device" enabled.
    m_unsaved = true;
    EnableButtons(true);
    SendNotify(QStringLiteral("keyassigned"), static_cast<int>(entry.current.keyIndex));
}

void CKeySetControlUI::WriteToDevice() {
    if (m_page == nullptr) {
        return;
    }
    // The buttons wait for the device's answer, so a second click cannot
    // start a second download.
    EnableButtons(false);
    // QPointer guards the callback: if the editor is destroyed before the page answers, the result
    // is ignored.
    m_page->SaveAndDownload([self = QPointer<CKeySetControlUI>(this)](KeySaveResult result) {
        if (self) {
            self->OnSaved(result);
        }
    });
}

void CKeySetControlUI::OnSaved(const KeySaveResult& result) {
    // The surplus count is passed to the number prompt with the message key.
    if (result.macroSurplus > 0) {
        // Nothing went to the device: the changes stay pending.
        EnableButtons(true);
        if (m_prompts.informNumber) {
            m_prompts.informNumber(QString::fromLatin1(kMacrosTooLargeKey), result.macroSurplus);
        }
        return;
    }
    if (result.deviceResult != kDeviceOk) {
        // The device does not hold the keys: keep the buttons for another try.
        EnableButtons(true);
        // No message is shown when notRead is set, but the buttons still come back.
        if (!result.notRead && m_prompts.inform) {
            m_prompts.inform(QString::fromLatin1(kKeySaveFailedKey));
        }
        return;
    }
    // Only success clears m_unsaved; the buttons stay disabled, as WriteToDevice left them.
    m_unsaved = false;
    SendNotify(QStringLiteral("keysaved"));
}

// ---- macro list ----

void CKeySetControlUI::FillMacroList(const std::vector<std::string>& names) {
    m_controls.macro->clear();
    for (const std::string& name : names) {
        AddMacro(name);
    }
    // The list starts with no selection; a record's macro is selected again only by the next
    // Display.
    m_controls.macro->setCurrentIndex(-1);
}

void CKeySetControlUI::AddMacro(const std::string& name) {
    QComboBox* combo = m_controls.macro;
    // Adding the first item to an empty combo moves its current index from -1 to 0, so the earlier
    // selection is restored.
    const int selected = combo->currentIndex();
    combo->addItem(QString::fromStdString(name));
    combo->setItemData(combo->count() - 1, QSize(0, kMacroEntryHeight), Qt::SizeHintRole);
    combo->setCurrentIndex(selected);
}

void CKeySetControlUI::RemoveMacro(int position) {
    if (position >= 0 && position < m_controls.macro->count()) {
        // Positions out of range are ignored; removing the selected entry changes the selection
        // without Apply, because activated is not emitted.
        m_controls.macro->removeItem(position);
    }
}

void CKeySetControlUI::RenameMacro(int position, const std::string& name) {
    // An empty name leaves the entry unchanged.
    if (position < 0 || position >= m_controls.macro->count() || name.empty()) {
        return;
    }
    m_controls.macro->setItemText(position, QString::fromStdString(name));
}

void CKeySetControlUI::ReloadMacroList() {
    if (m_page != nullptr) {
        FillMacroList(m_page->MacroStore().MacroNames());
    }
}

// ---- small control operations ----

void CKeySetControlUI::SelectModifier(int n) {
    for (std::size_t i = 0; i < m_controls.modifiers.size(); ++i) {
        // Silent, so that a router listening to the options never sees the
        // editor's own changes as the user's.
        const QSignalBlocker quiet(m_controls.modifiers[i]);
        // At most one option ends up checked; a value of n out of range, such as -1, leaves none
        // checked.
        m_controls.modifiers[i]->setChecked(static_cast<int>(i) == n);
    }
}

int CKeySetControlUI::SelectedModifier() const {
    for (std::size_t i = 0; i < m_controls.modifiers.size(); ++i) {
        if (m_controls.modifiers[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CKeySetControlUI::SetKeyText(std::string_view nameId) {
    const QString key = QString::fromUtf8(nameId.data(), static_cast<qsizetype>(nameId.size()));
    // The name key stays on the edit so ApplyTexts can translate it again after a language switch;
    // an empty id clears the key and the text.
    m_controls.keyText->setProperty(kTextKeyProperty, key);
    m_controls.textTest->setText(key.isEmpty() ? QString() : Text(key));
    m_controls.keyText->setText(m_controls.textTest->text());
}

void CKeySetControlUI::ShowHeldModifiers(std::uint8_t modifierBits) {
    // If the held bits are exactly the bit of the option shown, the text stays the bare key name;
    // any other set of bits puts the names of all held modifiers in front, in table order.
    if (ModifierBitOfOption(ShownModifierOption(modifierBits)) == modifierBits) {
        return;   // the option says it all
    }
    const auto& table = platform::KeyCodeTable();
    QStringList names;
    // The first kFirstOrdinaryKeyRow rows of the key table are tested as modifier bits against
    // code1.
    for (std::size_t r = 0; r < platform::kFirstOrdinaryKeyRow; ++r) {
        if ((modifierBits & table[r].code.code1) != 0) {
            names.push_back(Text(QString::fromLatin1(table[r].nameId.data(),
                                                     static_cast<qsizetype>(table[r].nameId.size()))));
        }
    }
    names.push_back(m_controls.keyText->text());
    m_controls.keyText->setText(names.join(QLatin1Char('+')));
}

void CKeySetControlUI::EnableButtons(bool enable) {
    m_controls.keySave->setEnabled(enable);
    m_controls.keyCancel->setEnabled(enable);
    // Default is not changed here; it stays as the constructor set it.
    m_controls.proSave->setEnabled(enable);
}

bool CKeySetControlUI::ButtonsEnabled() const {
    // proSave alone stands for the set, since Cancel can enable it apart from the others.
    return m_controls.proSave->isEnabled();
}

int CKeySetControlUI::CategoryOfEntry(int position) const {
    if (position < 0 || position >= m_controls.function->count()) {
        return -1;
    }
    bool ok = false;
    // Entries whose data is not a number give -1.
    const int number = m_controls.function->itemData(position).toString().toInt(&ok);
    return ok ? number : -1;
}

int CKeySetControlUI::EntryOfCategory(int category) const {
    // A linear search over at most kCategoryCount entries.
    for (int i = 0; i < m_controls.function->count(); ++i) {
        if (CategoryOfEntry(i) == category) {
            return i;
        }
    }
    return -1;
}

int CKeySetControlUI::ShownCategory() const {
    // -1 while the editor is hidden, even if the combo still has a selection.
    return IsEditorShown() ? CategoryOfEntry(m_controls.function->currentIndex()) : -1;
}

// ---- notifications ----

void CKeySetControlUI::OnFunctionChosen() {
    const int category = CategoryOfEntry(m_controls.function->currentIndex());
    // The check keeps the tab unchanged for an entry without a valid category.
    if (category >= 0 && category < kCategoryCount) {
        m_controls.tabs->setCurrentIndex(category);
    }
    if (category == static_cast<int>(KeyCategory::Keyboard)) {
        // A fresh keyboard choice does nothing until a key is captured.
        SetKeyText({});
        SelectModifier(-1);
    }
    // Apply runs at once, so choosing a function alone changes the stored record.
    Apply();
}

bool CKeySetControlUI::Notify(const QString& type, const QString& name) {
    const KeySetControls& c = m_controls;
    if (type == QLatin1String("itemselect")) {
        if (name == c.function->objectName()) {
            OnFunctionChosen();
            return true;
        }
        if (name == c.macroOver->objectName()) {
            // The repeat count edit is shown only in the counted repeat mode.
            ShowRepeatCount(c, c.macroOver->currentIndex() == kRepeatCountedMode);
            Apply();
            return true;
        }
        for (const QComboBox* combo : {c.mouseKey, c.swingDirection, c.wheelDirection, c.dpi, c.media,
                                       c.system, c.macro, c.gun, c.combination}) {
            if (name == combo->objectName()) {
                Apply();
                return true;
            }
        }
        return false;
    }
    // Only option names with a number in range are handled; "key_ComBox_check_x" fails toInt and
    // gives false.
    if (type == QLatin1String("selectchanged") && name.startsWith(kModifierPrefix)) {
        bool ok = false;
        const int n = name.mid(kModifierPrefix.size()).toInt(&ok);
        if (!ok || n < 0 || n >= kModifierOptionCount) {
            return false;
        }
        // A click that unchecked the selected option checks it again, so a click never leaves all
        // options unchecked.
        SelectModifier(n);
        Apply();
        return true;
    }
    if (name == c.keyText->objectName()) {
        if (type == QLatin1String("setfocus")) {
            // Focus on the key text starts capture and leaving it stops capture, so keys are only
            // captured while the user is in that field.
            StartCapture();
            return true;
        }
        if (type == QLatin1String("killfocus")) {
            StopCapture();
            return true;
        }
        return false;
    }
    // Focus leaving a number edit is when its value is applied; setfocus on these edits is not
    // handled.
    if (type == QLatin1String("killfocus")) {
        for (const QLineEdit* edit : {c.swingCount, c.swingDelay, c.swingSpeed, c.wheelCount, c.wheelDelay,
                                      c.wheelSpeed, c.fireInterval, c.fireCount, c.cycleEdit}) {
            if (name == edit->objectName()) {
                Apply();
                return true;
            }
        }
        return false;
    }
    if (type == QLatin1String("click")) {
        if (name == c.keySave->objectName()) {
            Apply();
        } else if (name == c.keyDefault->objectName()) {
            ShowDefault(); // applied with the next apply
            // The buttons come on so that the default can be applied or cancelled.
            EnableButtons(true);
        } else if (name == c.keyCancel->objectName()) {
            ShowCurrent();
            EnableButtons(false);
            // What was applied before still waits for "Save to device".
            m_controls.proSave->setEnabled(m_unsaved);
        } else if (name == c.proSave->objectName()) {
            WriteToDevice();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// ---- key capture ----

void CKeySetControlUI::StartCapture() {
    // A second start while one is running is ignored.
    if (m_capture == nullptr || m_capturing) {
        return;
    }
    // Held modifiers are tracked from zero for each capture.
    m_heldModifiers = 0;
    // A capture that cannot start leaves the edit without keys.
    m_capturing = m_capture->Start(m_sink, CaptureKind::SingleKey);
}

void CKeySetControlUI::StopCapture() {
    if (m_capture != nullptr && m_capturing) {
        m_capture->Stop();
    }
    m_capturing = false;
    m_heldModifiers = 0;
}

void CKeySetControlUI::OnCapturedKey(const CapturedKey& key) {
    // Repeats of a held key are ignored, and keys that arrive before a key is loaded have no
    // record to change.
    if (key.autoRepeat || !m_loaded) {
        return;
    }
    const std::uint8_t modifierBit = ModifierBitOfKey(key.scan);
    // Only presses count: releasing the modifier of a combination last must
    // not turn Ctrl+A back into Ctrl alone.
    if (!key.down) {
        m_heldModifiers = static_cast<std::uint8_t>(m_heldModifiers & ~modifierBit);
        return;
    }
    // With Ctrl pressed and then A, the Ctrl press adds its bit, and the A press is matched while
    // Ctrl is still held.
    m_heldModifiers = static_cast<std::uint8_t>(m_heldModifiers | modifierBit);
    const std::optional<CapturedAssignment> captured =
        CaptureKeyAssignment(key.scan, SelectedModifier(), m_heldModifiers);
    // Without an assignment, nothing changes.
    if (!captured) {
        return;
    }
    SelectModifier(captured->modifierOption);
    if (captured->clearKeyText) {
        SetKeyText({});
    } else {
        SetKeyText(platform::KeyCodeTable()[captured->row].nameId);
    }
    // The captured code goes into a copy of the current record, which becomes current, so the
    // Build inside Apply starts from the captured code.
    store::KeyAssignment record = m_current;
    record.code = captured->code;
    SetCapturedKey(record);
    Apply();
    if (!captured->clearKeyText) {
        // Runs after Apply and adds the held modifiers that the option does not show to the key
        // text.
        ShowHeldModifiers(captured->code.code1);
    }
    if (captured->modifiersDropped && m_prompts.inform) {
        m_prompts.inform(QString::fromLatin1(kModifiersDroppedKey));
    }
}

} // namespace holta::editors
