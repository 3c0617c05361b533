/*
 * Implements the macro editor panel: a macro list backed by store::CMacroStore, a step list that
 * mirrors the CMacroEventList m_events, and recording that feeds an InputCapture's events through
 * CMacroRecorder into m_events. Selecting a macro reloads its steps from the store; each step edit
 * changes m_events first, then the row views, then saves the file through SaveMacro. m_syncing is
 * raised whenever the code itself changes a list widget, so the currentRowChanged handlers only
 * react to the user. Row widgets are built lazily around the visible area by EnsureRowViews.
 * Without SetFolder there is no store, and the list operations return at once.
 */
#include "editors/macro/CMacroControlUI.h"

#include "controls/CRedioMacroButtonUI.h"
#include "editors/macro/MacroActionRow.h"
#include "editors/macro/MacroKeyRenumber.h"
#include "store/FileNames.h"
#include "store/JsonFileHelper.h"
#include "store/MacroStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <chrono>

namespace holta::editors {

Q_LOGGING_CATEGORY(lcMacroUi, "holta.editors.macro")

namespace {

constexpr int kMaxImportedNameLength = 64;

// The "MacroName" of a macro file as a list name: one line of printable
// text of a sensible length; empty when the file has none.
QString ImportedMacroName(const std::filesystem::path& file) {
    // Any file that is not a JSON object with a string "MacroName" gives an empty name, which
    // leaves the store's own name in place.
    const Json::Value document = store::ReadJsonFile(file);
    if (!document.isObject() || !document["MacroName"].isString()) {
        return {};
    }
    // For example "  My\tMacro" plus a zero-width space becomes "My Macro": simplified turns
    // whitespace runs into single spaces, and removeIf drops control and format characters.
    QString name = QString::fromStdString(document["MacroName"].asString()).simplified();
    name.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    // The second simplified closes gaps the removal left; left() cuts to 64 characters and
    // trimmed() drops a space the cut may leave at the end.
    return name.simplified().left(kMaxImportedNameLength).trimmed();
}

// Language keys of the editor's messages.
constexpr const char* kDeleteQuestionKey = "message_text_4";
constexpr const char* kMacroInUseKey = "message_text_2";
constexpr const char* kNameUsedKey = "message_text_5";
constexpr const char* kFileFailedKey = "macro_file_failed_text";
constexpr const char* kImportRefusedKey = "macro_import_refused_text";
constexpr const char* kImportChangedKey = "macro_import_changed_text";

// Joins the import warnings one per line for InformDetail; an empty vector gives an empty string.
QString Lines(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines) {
        texts << QString::fromStdString(line);
    }
    return texts.join(QLatin1Char('\n'));
}
constexpr const char* kProfilesFailedKey = "macro_profiles_failed_text";
constexpr const char* kEventLimitKey = "macro_event_limit_text";
constexpr const char* kRecordUnavailableKey = "macro_record_unavailable_text";
constexpr const char* kRecordingKey = "macro_recording_text";

// The default event clock: a steady clock, so measured delays do not jump when the wall clock is
// changed.
std::int64_t SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Goes through UTF-16 so that non-ASCII characters of a chosen file name reach
// std::filesystem::path intact.
std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// The edit's unsigned number, 0 when empty, at most `limit`.
std::uint32_t EditNumber(const QLineEdit* edit, std::uint32_t limit) {
    // Empty, negative or non-numeric text fails toULongLong and gives 0; larger values are limited
    // before the cast, e.g. "5000" with a limit of 1000 gives 1000.
    bool ok = false;
    const qulonglong value = edit->text().toULongLong(&ok);
    return ok ? static_cast<std::uint32_t>(std::min<qulonglong>(value, limit)) : 0;
}

} // namespace

// The default resolver shows keys and the default clock is SteadyNowMs. BuildControls must run
// before ConnectControls, which finds buttons by object name and uses the member pointers.
// UpdateMacroControls then disables add and import, since no store exists yet.
CMacroControlUI::CMacroControlUI(QWidget* parent)
    : QWidget(parent), m_text([](const QString& key) { return key; }), m_clock(&SteadyNowMs) {
    setObjectName(QStringLiteral("MacroControlItem"));
    // Single-shot and restarted by ScheduleScroll, so a burst of inserts or moves scrolls to the
    // current step only once, kScrollDelayMs after the last one.
    m_scrollTimer.setSingleShot(true);
    m_scrollTimer.setInterval(kScrollDelayMs);
    m_scrollTimer.setObjectName(QString::number(kScrollTimerId));
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        if (QListWidgetItem* item = m_eventList->currentItem()) {
            m_eventList->scrollToItem(item);
        }
    });
    BuildControls();
    ApplyStyle();
    ConnectControls();
    Retranslate();
    UpdateMacroControls();
}

// Only a running recording holds the capture; Stop ends its calls into this sink.
CMacroControlUI::~CMacroControlUI() {
    // Never leave a capture delivering to a destroyed panel.
    if (IsRecording() && m_capture != nullptr) {
        m_capture->Stop();
    }
}

// An empty resolver passed to SetTextResolver also falls back to showing the key.
QString CMacroControlUI::Text(const QString& key) const {
    return m_text ? m_text(key) : key;
}

void CMacroControlUI::SetTextResolver(TextResolver text) {
    m_text = std::move(text);
    Retranslate();
}

void CMacroControlUI::ConnectControls() {
    // A button whose object name is not found is skipped without a connection; the (void) casts
    // drop the operations' results.
    const auto onClick = [this](const char* name, auto handler) {
        auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (button != nullptr) {
            connect(button, &QAbstractButton::clicked, this, handler);
        }
    };
    onClick("macro_btn_name_add", [this] { (void)AddMacro(); });
    onClick("macro_btn_name_edit", [this] { (void)RenameMacro(m_nameEdit->text()); });
    onClick("macro_btn_name_sub", [this] { DeleteMacro(); });
    onClick("macro_btn_import", [this] { ImportMacro(); });
    onClick("macro_btn_export", [this] { ExportMacro(); });
    onClick("macro_btn_save", [this] { (void)SaveMacro(); });
    onClick("macro_btn_cancel", [this] { CancelEdits(); });
    onClick("macro_btn_starredio", [this] { (void)StartRecording(); });
    onClick("macro_btn_stopredio", [this] { StopRecording(); });
    onClick("macro_btn_up", [this] { MoveSelectedEvent(Move::Up); });
    onClick("macro_btn_down", [this] { MoveSelectedEvent(Move::Down); });
    onClick("macro_btn_uptop", [this] { MoveSelectedEvent(Move::Top); });
    onClick("macro_btn_downbottom", [this] { MoveSelectedEvent(Move::Bottom); });
    onClick("macro_btn_delete", [this] { DeleteSelectedEvent(); });
    onClick("macro_btn_deleteall", [this] { DeleteAllEvents(); });
    onClick("macro_inset_moveleftkey_btn",
            [this] { (void)InsertMouseMove(macro_type::kMoveHorizontal, true); });
    onClick("macro_inset_moverightkey_btn",
            [this] { (void)InsertMouseMove(macro_type::kMoveHorizontal, false); });
    onClick("macro_inset_moveupkey_btn", [this] { (void)InsertMouseMove(macro_type::kMoveVertical, true); });
    onClick("macro_inset_movedownkey_btn",
            [this] { (void)InsertMouseMove(macro_type::kMoveVertical, false); });

    connect(m_macroList, &QListWidget::currentRowChanged, this, &CMacroControlUI::OnMacroRowChanged);
    connect(m_eventList, &QListWidget::currentRowChanged, this, &CMacroControlUI::OnEventRowChanged);
    // Activating a step opens the step menu at the centre of its row.
    connect(m_eventList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowActionMenu(m_eventList->viewport()->mapToGlobal(m_eventList->visualItemRect(item).center()));
    });
    // The clicked step is made current first, so the menu acts on the row under the pointer;
    // clicks on empty space open nothing.
    connect(m_eventList, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QListWidgetItem* item = m_eventList->itemAt(position)) {
            m_eventList->setCurrentItem(item);
            ShowActionMenu(m_eventList->viewport()->mapToGlobal(position));
        }
    });
    // EnsureRowViews divides the scrollbar value by the row height, which only gives a row number
    // while the scroll value is in pixels.
    m_eventList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling or a new range, such as after inserts, builds the views of rows that come into
    // sight.
    connect(m_eventList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { EnsureRowViews(); });
    connect(m_eventList->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { EnsureRowViews(); });
    // Leaving the edit rewrites it with the number actually used and hands that number to the
    // recorder.
    connect(m_fixedTimeEdit, &QLineEdit::editingFinished, this, [this] { (void)ReadFixedDelay(); });
}

// ---- macro list ------------------------------------------------------------

void CMacroControlUI::SetFolder(const std::filesystem::path& userDeviceFolder) {
    // Stopping saves the recorded steps through the current store, so it must come before m_store
    // is replaced.
    if (IsRecording()) {
        StopRecording();
    }
    m_folder = userDeviceFolder;
    m_store = std::make_unique<store::CMacroStore>(userDeviceFolder);
    LoadList();
}

void CMacroControlUI::LoadList() {
    FillMacroList(-1);
}

QStringList CMacroControlUI::MacroNames() const {
    QStringList names;
    for (int i = 0; i < m_macroList->count(); ++i) {
        names.append(m_macroList->item(i)->text());
    }
    return names;
}

// The entries are listed in store order, so a store index is also a list row. SelectMacro runs
// afterwards, in any case, to reload the steps.
void CMacroControlUI::FillMacroList(int select) {
    // clear() moves the current row; m_syncing keeps OnMacroRowChanged from reloading steps for
    // each intermediate row.
    m_syncing = true;
    m_macroList->clear();
    if (m_store) {
        for (const store::MacroListEntry& entry : m_store->Macros()) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry.name), m_macroList);
            item->setData(Qt::UserRole, QString::fromStdString(entry.guid));
        }
    }
    m_syncing = false;
    // A row past the end, e.g. 3 when only 2 macros are left, selects nothing.
    SelectMacro(select < m_macroList->count() ? select : -1);
}

int CMacroControlUI::SelectedMacro() const {
    return m_macroList->currentRow();
}

// Indices below -1 or past the end select nothing. The steps are reloaded even when the row does
// not change, which is how CancelEdits drops unsaved edits.
void CMacroControlUI::SelectMacro(int index) {
    if (index < -1 || index >= m_macroList->count()) {
        index = -1;
    }
    if (m_macroList->currentRow() != index) {
        m_syncing = true;
        m_macroList->setCurrentRow(index);
        m_syncing = false;
    }
    m_events.Clear();
    if (index >= 0 && m_store) {
        m_events.Assign(m_store->ReadMacroEvents(index));
    }
    ShowEvents();
    UpdateMacroControls();
}

// Only rows the user picks reach SelectMacro; the code's own changes happen under m_syncing.
void CMacroControlUI::OnMacroRowChanged(int row) {
    if (m_syncing) {
        return;
    }
    SelectMacro(row);
}

// Step, export, delete and rename controls need a selected macro; add and import need a store and
// fewer than kMaxMacros macros.
void CMacroControlUI::UpdateMacroControls() {
    const bool selected = SelectedMacro() >= 0;
    const bool ready = m_store != nullptr;
    m_actionLayout->setEnabled(selected);
    m_moveLayout->setEnabled(selected);
    m_exportButton->setEnabled(selected);
    m_subButton->setEnabled(selected);
    m_editButton->setEnabled(selected);
    m_addButton->setEnabled(ready && m_macroList->count() < kMaxMacros);
    m_importButton->setEnabled(ready && m_macroList->count() < kMaxMacros);
}

// Refuses during a recording, and when the typed name is taken it refuses before anything is
// created. If the rename fails, the macro keeps the store's default name and the edit keeps the
// text.
std::optional<QString> CMacroControlUI::AddMacro() {
    if (!m_store || IsRecording() || m_macroList->count() >= kMaxMacros) {
        return std::nullopt;
    }
    // A name typed beforehand names the new macro; a name in use is refused.
    const QString wanted = m_nameEdit->text().trimmed();
    if (!wanted.isEmpty() && NameInUse(wanted)) {
        Inform(kNameUsedKey);
        return std::nullopt;
    }
    const std::optional<int> added = m_store->NewMacro();
    if (!added) {
        Inform(kFileFailedKey);
        return std::nullopt;
    }
    if (!wanted.isEmpty() && m_store->RenameMacro(*added, wanted.toStdString())) {
        m_nameEdit->clear();
    }
    FillMacroList(*added);
    NotifyNames();
    // FillMacroList lists in store order, so row *added is the new macro.
    return m_macroList->item(*added)->text();
}

// `except` skips the macro's own row, so an imported macro's name does not count against itself.
bool CMacroControlUI::NameInUse(const QString& name, int except) const {
    const QStringList names = MacroNames();
    for (int i = 0; i < names.size(); ++i) {
        if (i != except && store::SameNameIgnoringCase(names[i].toStdString(), name.toStdString())) {
            return true;
        }
    }
    return false;
}

// The new name is compared with all names, the selected macro's own included, so a change of case
// only, such as "Fire" to "FIRE", gives NameUsed. Blank names do nothing.
CMacroControlUI::RenameOutcome CMacroControlUI::RenameMacro(const QString& newName) {
    const int index = SelectedMacro();
    if (!m_store || index < 0 || newName.trimmed().isEmpty()) {
        return RenameOutcome::Nothing;
    }
    for (const QString& name : MacroNames()) {
        if (store::SameNameIgnoringCase(name.toStdString(), newName.toStdString())) {
            Inform(kNameUsedKey);
            return RenameOutcome::NameUsed;
        }
    }
    if (!m_store->RenameMacro(index, newName.toStdString())) {
        Inform(kFileFailedKey);
        return RenameOutcome::Nothing;
    }
    m_macroList->item(index)->setText(newName);
    m_nameEdit->clear();
    NotifyNames();
    return RenameOutcome::Renamed;
}

void CMacroControlUI::DeleteMacro() {
    const int index = SelectedMacro();
    if (!m_store || index < 0 || IsRecording() || !Confirm(kDeleteQuestionKey)) {
        return;
    }
    std::vector<store::KeyMapEntry> keys =
        m_page.currentKeys ? m_page.currentKeys() : std::vector<store::KeyMapEntry>{};
    if (KeyListUsesMacro(keys, index) && !Confirm(kMacroInUseKey)) {
        return;
    }
    // The macro goes first: when that fails nothing else has changed.
    if (!m_store->DeleteMacro(index)) {
        Inform(kFileFailedKey);
        return;
    }
    // Every stored profile, the open one's file included, so that no profile
    // keeps a key on a number that now names the next macro.
    const ProfileRenumberResult stored =
        RenumberProfilesAfterMacroDeleted(m_folder, index, m_page.profileEntryIndex);
    // The open profile's keys are renumbered in memory; they are written back and announced only
    // when a key actually changed.
    const bool currentChanged = RenumberAfterMacroDeleted(keys, index);
    if (currentChanged && m_page.storeKeys) {
        m_page.storeKeys(keys);
    }
    // The list is refilled and the names sent before keysChanged, so the page already has the new
    // names when it reacts.
    FillMacroList(-1);
    NotifyNames();
    if (currentChanged && m_page.keysChanged) {
        m_page.keysChanged();
    }
    if (stored.failed > 0) {
        qCWarning(lcMacroUi) << stored.failed << "profiles could not be renumbered";
        Inform(kProfilesFailedKey);
    }
}

// A macro item without a guid in Qt::UserRole is never saved. Steps whose row view has not been
// built yet are already current in m_events.
bool CMacroControlUI::SaveMacro() {
    const int index = SelectedMacro();
    if (!m_store || index < 0 || m_macroList->item(index)->data(Qt::UserRole).toString().isEmpty()) {
        return false;
    }
    // Delay edits that were typed into but not left yet count too.
    for (int row = 0; row < m_events.Size(); ++row) {
        // The view then shows the delay m_events actually kept, rather than the raw text.
        if (MacroActionRow* view = RowAt(row)) {
            m_events.SetDelay(row, view->DelayValue());
            view->SetDelayText(m_events.At(row).delay);
        }
    }
    if (!m_store->SaveMacro(index, m_events.Events())) {
        Inform(kFileFailedKey);
        return false;
    }
    return true;
}

// Reloads the steps from the macro's file, dropping any change not saved yet.
void CMacroControlUI::CancelEdits() {
    SelectMacro(SelectedMacro());
}

void CMacroControlUI::ExportMacro() {
    const int index = SelectedMacro();
    if (!m_store || index < 0 || !m_prompts.chooseExportFile) {
        return;
    }
    // Proposes "<macro name>.mac"; a cancelled or empty choice does nothing.
    const std::optional<QString> file =
        m_prompts.chooseExportFile(m_macroList->item(index)->text() + QStringLiteral(".mac"));
    if (!file || file->isEmpty()) {
        return;
    }
    if (!m_store->ExportMacro(index, ToPath(*file))) {
        Inform(kFileFailedKey);
    }
}

// Refused during a recording or at kMaxMacros macros, and when no import dialog callback is set.
void CMacroControlUI::ImportMacro() {
    if (!m_store || IsRecording() || m_macroList->count() >= kMaxMacros || !m_prompts.chooseImportFile) {
        return;
    }
    const std::optional<QString> file = m_prompts.chooseImportFile();
    if (!file || file->isEmpty()) {
        return;
    }
    // A file that fails the macro check is refused whole: nothing is added.
    store::FileCheck check;
    const std::optional<int> added = m_store->ImportMacro(ToPath(*file), &check);
    // The check is tested before `added`, so a refused file shows its problem instead of a plain
    // file error.
    if (!check.Accepted()) {
        InformDetail(kImportRefusedKey, QString::fromStdString(check.problem));
        return;
    }
    if (!added) {
        Inform(kFileFailedKey);
        return;
    }
    // The macro keeps the name it was saved with, unless another has it.
    const QString fileName = ImportedMacroName(ToPath(*file));
    // The file is read a second time for its name; when the name is empty or another macro has it,
    // the store's name stays.
    if (!fileName.isEmpty() && !NameInUse(fileName, *added)) {
        (void)m_store->RenameMacro(*added, fileName.toStdString());
    }
    FillMacroList(*added);
    NotifyNames();
    // The warnings are shown after the list is refreshed, so the imported macro is already
    // selected behind the message.
    if (!check.warnings.empty()) {
        InformDetail(kImportChangedKey, Lines(check.warnings));
    }
}

void CMacroControlUI::NotifyNames() const {
    if (m_page.macroNamesChanged) {
        m_page.macroNamesChanged(MacroNames());
    }
}

// ---- event list view -------------------------------------------------------

MacroActionRow* CMacroControlUI::RowAt(int row) const {
    // Null for a row out of range and for a row whose view has not been built yet.
    QListWidgetItem* item = m_eventList->item(row);
    return item != nullptr ? qobject_cast<MacroActionRow*>(m_eventList->itemWidget(item)) : nullptr;
}

// Only placeholder items are made here; EnsureRowViews builds widgets for the rows in sight.
void CMacroControlUI::ShowEvents() {
    m_syncing = true;
    m_eventList->clear();
    m_syncing = false;
    m_syncing = true;
    // Each placeholder has the row height, so the scroll range covers all steps even though most
    // have no widget.
    for (int row = 0; row < m_events.Size(); ++row) {
        auto* item = new QListWidgetItem(m_eventList);
        item->setSizeHint(QSize(0, MacroActionRow::kHeight));
    }
    m_syncing = false;
    EnsureRowViews();
    SyncSelectionView();
}

// Inserting an item moves the widgets of later rows down with their items, matching the moved
// events.
void CMacroControlUI::InsertRowView(int row) {
    m_syncing = true;
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(0, MacroActionRow::kHeight));
    m_eventList->insertItem(row, item);
    m_syncing = false;
    EnsureRowViews();
}

// The view keeps its pointer in the delay handler rather than a row number, because inserts and
// moves change its row.
void CMacroControlUI::CreateRowView(int row) {
    auto* view = new MacroActionRow(m_eventList);
    connect(view, &MacroActionRow::DelayEdited, this, [this, view] { OnRowDelayEdited(view); });
    view->Show(m_events.At(row), [this](const QString& key) { return Text(key); });
    m_eventList->setItemWidget(m_eventList->item(row), view);
}

// The count is the smaller of list and model, so no view is built for a row that only one of them
// has yet.
void CMacroControlUI::EnsureRowViews() {
    const int count = std::min(m_eventList->count(), m_events.Size());
    if (count == 0) {
        return;
    }
    // At least a tall screen's worth, so that a list not laid out yet shows
    // its first rows; scrolling and resizing make the rest.
    constexpr int kMargin = 4;
    constexpr int kLeastRows = 40;
    // At least 1, so the division below also works before layout, when rows may still have no
    // height.
    const int height = std::max(m_eventList->visualItemRect(m_eventList->item(0)).height(), 1);
    const int top = m_eventList->verticalScrollBar()->value();
    // For example, rows 30 high, scroll value 600 and a viewport 300 high give first 16 and last
    // max(34, 56) = 56, cut to count - 1.
    const int first = std::max(top / height - kMargin, 0);
    const int last =
        std::min(std::max((top + m_eventList->viewport()->height()) / height + kMargin, first + kLeastRows),
                 count - 1);
    for (int row = first; row <= last; ++row) {
        if (RowAt(row) == nullptr) {
            CreateRowView(row);
        }
    }
}

void CMacroControlUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the layout has given the list its height.
    QTimer::singleShot(0, this, [this] { EnsureRowViews(); });
}

void CMacroControlUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Deferred for the same reason: the new viewport height is known only after layout.
    QTimer::singleShot(0, this, [this] { EnsureRowViews(); });
}

// Rows without a view need nothing here: CreateRowView reads the current event when the row comes
// into sight.
void CMacroControlUI::UpdateRowView(int row) {
    if (MacroActionRow* view = RowAt(row); view != nullptr && m_events.IsRow(row)) {
        view->Show(m_events.At(row), [this](const QString& key) { return Text(key); });
    }
}

// m_events holds the selection; the widget follows it, and -1 clears the current row.
void CMacroControlUI::SyncSelectionView() {
    m_syncing = true;
    m_eventList->setCurrentRow(m_events.Selected());
    m_syncing = false;
}

void CMacroControlUI::ScheduleScroll() {
    m_scrollTimer.start();
}

void CMacroControlUI::SelectEvent(int row) {
    m_events.Select(row);
    SyncSelectionView();
}

// User clicks update the model's selection; changes made by the code are ignored because the model
// already holds them.
void CMacroControlUI::OnEventRowChanged(int row) {
    if (!m_syncing) {
        m_events.Select(row);
    }
}

// Finds the view's current row by pointer, stores the delay, and saves the whole macro at once.
void CMacroControlUI::OnRowDelayEdited(MacroActionRow* view) {
    for (int row = 0; row < m_eventList->count(); ++row) {
        if (RowAt(row) == view) {
            m_events.SetDelay(row, view->DelayValue());
            view->SetDelayText(m_events.At(row).delay);
            break;
        }
    }
    (void)SaveMacro();
}

// ---- editing the steps -----------------------------------------------------

void CMacroControlUI::MoveSelectedEvent(Move move) {
    // Moves are refused during a recording. For example, with 5 steps and step 0 selected, Up and
    // Top leave it in place, while Bottom moves it to row 4.
    const int from = m_events.Selected();
    if (from < 0 || IsRecording()) {
        return;
    }
    int to = from;
    switch (move) {
    case Move::Up:
        to = std::max(from - 1, 0);
        break;
    case Move::Down:
        to = std::min(from + 1, m_events.Size() - 1);
        break;
    case Move::Top:
        to = 0;
        break;
    case Move::Bottom:
        to = m_events.Size() - 1;
        break;
    }
    if (to != from) {
        m_events.Move(from, to);
        // Every row between the two ends has shifted by one, so each is redrawn.
        for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
            UpdateRowView(row);
        }
        SyncSelectionView();
        ScheduleScroll();
    }
    (void)SaveMacro();
}

// The model loses the step first; the item goes under m_syncing so the widget's own new current
// row does not overwrite the model's selection.
void CMacroControlUI::DeleteSelectedEvent() {
    const int row = m_events.Selected();
    if (row < 0 || IsRecording()) {
        return;
    }
    m_events.Remove(row);
    m_syncing = true;
    delete m_eventList->takeItem(row);
    m_syncing = false;
    SyncSelectionView();
    (void)SaveMacro();
}

void CMacroControlUI::DeleteAllEvents() {
    if (SelectedMacro() < 0 || IsRecording()) {
        return;
    }
    m_events.Clear();
    ShowEvents();
    (void)SaveMacro();
}

// Either all steps fit or none are inserted, so a click never gets its press without its release.
// For example, with room for 1, a 2-step click is refused.
bool CMacroControlUI::InsertHandMade(const std::vector<store::MacroEvent>& steps) {
    if (SelectedMacro() < 0) {
        return false;
    }
    if (m_events.Room() < static_cast<int>(steps.size())) {
        Inform(kEventLimitKey);
        return false;
    }
    const std::uint32_t delay = m_recorder.FixedDelay();
    // After the selected step, or at the end when nothing is selected.
    int row = m_events.HasSelection() ? m_events.Selected() + 1 : m_events.Size();
    for (store::MacroEvent step : steps) {
        step.delay = delay;
        if (!m_events.Insert(row, step)) {
            break;
        }
        InsertRowView(row);
        // Each inserted step becomes selected in turn, so the last one ends selected and the next
        // insert follows it.
        m_events.Select(row);
        ++row;
    }
    SyncSelectionView();
    ScheduleScroll();
    return SaveMacro();
}

bool CMacroControlUI::InsertMouseButton(CapturedButton button, bool down) {
    store::MacroEvent step;
    step.type = macro_type::kMouseButton;
    step.button = MacroButtonBit(button);
    step.down = down;
    return InsertHandMade({step});
}

// A press and a release of the same button, inserted as one block.
bool CMacroControlUI::InsertMouseClick(CapturedButton button) {
    store::MacroEvent press;
    press.type = macro_type::kMouseButton;
    press.button = MacroButtonBit(button);
    press.down = true;
    store::MacroEvent release = press;
    release.down = false;
    return InsertHandMade({press, release});
}

// `down` picks the left or up edit; the edit's number is stored in the step's button byte.
bool CMacroControlUI::InsertMouseMove(std::uint8_t type, bool down) {
    const QLineEdit* edit = type == macro_type::kMoveHorizontal ? (down ? m_moveLeftEdit : m_moveRightEdit)
                                                                : (down ? m_moveUpEdit : m_moveDownEdit);
    bool ok = false;
    const unsigned value = edit->text().toUInt(&ok);
    store::MacroEvent step;
    step.type = type;
    // Only the low 8 bits are kept: "300" gives 44, and text that is not a number gives 0.
    step.button = static_cast<std::uint8_t>((ok ? value : 0U) & 0xFFU);
    step.down = down;
    return InsertHandMade({step});
}

// ---- recording -------------------------------------------------------------

bool CMacroControlUI::UsesRecordingTime() const {
    return m_checkTime->isChecked();
}

// The edit is rewritten with the number used, e.g. "abc" becomes "0", with the cursor at its end.
std::uint32_t CMacroControlUI::ReadFixedDelay() {
    const std::uint32_t delay = EditNumber(m_fixedTimeEdit, kMaxMacroDelay);
    m_fixedTimeEdit->setText(QString::number(delay));
    m_fixedTimeEdit->setCursorPosition(static_cast<int>(m_fixedTimeEdit->text().size()));
    m_recorder.SetFixedDelay(delay);
    return delay;
}

// Ticked "macro_check_time" records with the fixed delay, unticked with measured delays; this
// start always appends.
bool CMacroControlUI::StartRecording() {
    return StartRecording(UsesRecordingTime() ? DelayMode::Fixed : DelayMode::Measured,
                          RecordVariant::Append);
}

bool CMacroControlUI::StartRecording(DelayMode mode, RecordVariant variant) {
    if (IsRecording() || SelectedMacro() < 0) {
        return false;
    }
    // Replace overwrites existing steps, so it may start on a full list; other variants need room.
    if (variant != RecordVariant::Replace && m_events.IsFull()) {
        Inform(kEventLimitKey);
        return false;
    }
    if (m_capture == nullptr) {
        Inform(kRecordUnavailableKey);
        return false;
    }
    // Only fixed mode reads the edit; measured mode passes on the delay the recorder already has.
    const std::uint32_t fixed = mode == DelayMode::Fixed ? ReadFixedDelay() : m_recorder.FixedDelay();
    // The recorder starts before the capture, so events delivered as soon as capture begins are
    // accepted.
    m_recorder.Start(mode, fixed, variant, m_clock());
    // If the capture cannot start, the recorder is stopped again, so IsRecording stays false.
    if (!m_capture->Start(*this, CaptureKind::Recording)) {
        m_recorder.Stop();
        Inform(kRecordUnavailableKey);
        return false;
    }
    SetRecordingLook(true);
    if (m_page.recordingChanged) {
        m_page.recordingChanged(true);
    }
    return true;
}

void CMacroControlUI::StopRecording() {
    if (!IsRecording()) {
        return;
    }
    // With the recorder stopped, any capture event still arriving fails the IsRecording checks and
    // is dropped.
    m_recorder.Stop();
    if (m_capture != nullptr) {
        m_capture->Stop();
    }
    SetRecordingLook(false);
    if (m_page.recordingChanged) {
        m_page.recordingChanged(false);
    }
    (void)SaveMacro();
}

// Disables the controls that could change the list during a recording and swaps the start and stop
// buttons.
void CMacroControlUI::SetRecordingLook(bool recording) {
    m_nameTab->setEnabled(!recording);
    m_actionTab->setEnabled(!recording);
    m_delayTab->setEnabled(!recording);
    m_eventList->setEnabled(!recording);
    m_checkTime->setEnabled(!recording);
    m_fixedTimeEdit->setEnabled(!recording);
    m_startButton->setVisible(!recording);
    m_stopButton->setVisible(recording);
    if (recording) {
        m_stopButton->StartPulse();
        // Outside our own windows keys arrive only when the system lets us
        // listen; say once per panel how to allow it.
        const QString hint = m_capture != nullptr && !m_capture->IsSystemWide() && !m_hintShown
                                 ? m_capture->SystemWideHintKey()
                                 : QString();
        // The system-wide hint appears only once per panel; after that, or with a system-wide
        // capture, the plain recording text shows.
        const QString key = hint.isEmpty() ? QString::fromLatin1(kRecordingKey) : hint;
        m_hintShown = m_hintShown || !hint.isEmpty();
        m_recordHint->setProperty("textKey", key);
        m_recordHint->setText(Text(key));
        m_recordHint->show();
    } else {
        m_stopButton->StopPulse();
        m_recordHint->hide();
    }
}

void CMacroControlUI::OnCapturedKey(const CapturedKey& key) {
    if (!IsRecording()) {
        return;
    }
    if (const std::optional<store::MacroEvent> event = m_recorder.FromKey(key)) {
        RecordEvent(*event, key.timeMs);
    }
}

void CMacroControlUI::OnCapturedMouseButton(const CapturedMouseButton& button) {
    if (!IsRecording()) {
        return;
    }
    // The stop button's current global rectangle is passed on at every click, so it stays right
    // after the window moves or resizes.
    m_recorder.SetIgnoredClickArea(QRect(m_stopButton->mapToGlobal(QPoint(0, 0)), m_stopButton->size()));
    if (const std::optional<store::MacroEvent> event = m_recorder.FromMouseButton(button)) {
        RecordEvent(*event, button.timeMs);
    }
}

void CMacroControlUI::RecordEvent(const store::MacroEvent& event, std::int64_t timeMs) {
    Apply(m_recorder.Record(m_events, event, timeMs));
}

// Replace overwrites a row, so only its view is redrawn; otherwise a new placeholder row is
// inserted for the recorded step.
void CMacroControlUI::Apply(const RecordOutcome& outcome) {
    if (outcome.status == RecordOutcome::Status::Recorded) {
        if (m_recorder.Variant() == RecordVariant::Replace) {
            UpdateRowView(outcome.row);
        } else {
            InsertRowView(outcome.row);
            if (m_events.Size() == 1) {
                UpdateRowView(0);
            }
            // When not negative, delayReceiver names one more row to redraw.
            if (outcome.delayReceiver >= 0) {
                UpdateRowView(outcome.delayReceiver);
            }
        }
        SyncSelectionView();
        ScheduleScroll();
    }
    // Checked even when the step was recorded, so the step that fills the list is kept before the
    // recording stops.
    if (outcome.listFull) {
        // The list is full: end here and say so rather than drop what follows.
        StopRecording();
        Inform(kEventLimitKey);
    }
}

// ---- prompts ---------------------------------------------------------------

bool CMacroControlUI::Confirm(const char* key) const {
    // Without a confirm callback the answer is no, so DeleteMacro never deletes unasked.
    return m_prompts.confirm && m_prompts.confirm(QString::fromLatin1(key));
}

void CMacroControlUI::Inform(const char* key) const {
    if (m_prompts.inform) {
        m_prompts.inform(QString::fromLatin1(key));
    }
}

void CMacroControlUI::InformDetail(const char* key, const QString& detail) const {
    if (m_prompts.informDetail) {
        m_prompts.informDetail(QString::fromLatin1(key), detail);
    } else {
        // Without a detail callback the plain message shows and the detail is dropped.
        Inform(key);
    }
}

} // namespace holta::editors
