/*
 * Drives the profile bar of a device page. It holds a combo of the profile names from a
 * store::CProfileList, an inline rename edit in the combo's place, and a foldable row of add,
 * copy, rename, reset, delete, import and export buttons. A combo change starts a single-shot
 * timer, and only when the timer fires does the list select the profile and ProfileSwitched go
 * out. Every action first flushes a pending switch and closes the rename edit, so it works on the
 * profile the combo shows. After list changes FillCombo rebuilds the combo with m_filling set, so
 * the rebuild starts no switch. Questions and messages go through m_prompts; a missing callback
 * counts as cancel or shows nothing.
 */
#include "editors/profile/CDeviceProfileUI.h"

#include "controls/PaintHelpers.h"
#include "editors/profile/ProfileCombo.h"
#include "editors/profile/ProfileToolButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>

namespace holta::editors {

Q_LOGGING_CATEGORY(lcProfileUi, "holta.editors.profile")

namespace {

namespace theme = controls::theme;

// Language keys of the panel's texts.
constexpr const char* kDeleteQuestionKey = "profile_delete_ask_text";
constexpr const char* kResetQuestionKey = "message_text_22";
constexpr const char* kNameUsedKey = "message_text_5";
constexpr const char* kNameBlankKey = "message_text_25";
constexpr const char* kFileFailedKey = "profile_file_failed_text";
constexpr const char* kImportRefusedKey = "profile_import_refused_text";

// Used both as each combo item's size hint in FillCombo and as %9 in the style sheet, so the popup
// rows and the style keep one height.
constexpr int kItemHeight = 30;

// QString::fromStdString reads the bytes as UTF-8, so profile names keep their characters.
QString ToQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The path is built from UTF-16 rather than from a narrow string, so file names outside the local
// code page keep their characters.
std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

void SetTextKeyToolTip(QWidget* widget, const char* key) {
    // The window's language pass resolves the key and keeps it for the next
    // language switch.
    widget->setToolTip(QString::fromLatin1(key));
    widget->setProperty("toolTipKey", QString::fromLatin1(key));
}

} // namespace

// The timer is single-shot, so a burst of combo changes gives one switch. UpdateButtons at the end
// disables every control, because m_list stays empty until InitProfileList.
CDeviceProfileUI::CDeviceProfileUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeviceProfile"));
    m_switchTimer.setSingleShot(true);
    m_switchTimer.setInterval(kSwitchDelayMs);
    m_switchTimer.setObjectName(QString::number(kSwitchTimerId));
    connect(&m_switchTimer, &QTimer::timeout, this, &CDeviceProfileUI::OnSwitchTimer);
    BuildControls();
    ApplyStyle();
    UpdateButtons();
}

CDeviceProfileUI::~CDeviceProfileUI() = default;

void CDeviceProfileUI::BuildControls() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);

    m_combo = new ProfileCombo(this);
    m_combo->setObjectName(QStringLiteral("device_profile_combo"));
    m_combo->setMinimumWidth(170);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setMaxVisibleItems(12);
    SetTextKeyToolTip(m_combo, "profile_combo_tip");
    row->addWidget(m_combo, 1);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("device_profile_name_edit"));
    m_nameEdit->setMinimumWidth(170);
    m_nameEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_nameEdit->hide();
    // The filter lets Escape cancel a rename; see eventFilter.
    m_nameEdit->installEventFilter(this);
    row->addWidget(m_nameEdit, 1);

    m_spreadButton = new ProfileToolButton(ProfileToolButton::Glyph::Spread, this);
    m_spreadButton->setObjectName(QStringLiteral("profile_fun_spread_btn"));
    m_spreadButton->setCheckable(true);
    // Checked at start, so the action buttons show until the spread button is toggled off.
    m_spreadButton->setChecked(true);
    SetTextKeyToolTip(m_spreadButton, "profile_menu_tip");
    row->addWidget(m_spreadButton);

    m_menu = new QWidget(this);
    m_menu->setObjectName(QStringLiteral("profile_menu_layout"));
    auto* menuRow = new QHBoxLayout(m_menu);
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->setSpacing(4);
    row->addWidget(m_menu);

    // The buttons are parented to m_menu, so hiding m_menu in ShowProfileMenu hides all of them.
    const auto addButton = [&](ProfileToolButton::Glyph glyph, const char* name, const char* tipKey) {
        auto* button = new ProfileToolButton(glyph, m_menu);
        button->setObjectName(QString::fromLatin1(name));
        SetTextKeyToolTip(button, tipKey);
        menuRow->addWidget(button);
        return button;
    };
    using Glyph = ProfileToolButton::Glyph;
    m_addButton = addButton(Glyph::Add, "device_add_btn", "profile_add_tip");
    m_copyButton = addButton(Glyph::Copy, "device_copy_btn", "profile_copy_tip");
    m_renameButton = addButton(Glyph::Rename, "device_profile_edit_save_btn", "profile_rename_tip");
    m_resetButton = addButton(Glyph::Reset, "device_reset_btn", "profile_reset_tip");
    m_deleteButton = addButton(Glyph::Delete, "device_sub_btn", "profile_delete_tip");
    menuRow->addSpacing(6);
    m_importButton = addButton(Glyph::Import, "device_import_btn", "profile_import_tip");
    m_exportButton = addButton(Glyph::Export, "device_export_btn", "profile_export_tip");

    connect(m_combo, &QComboBox::currentIndexChanged, this, &CDeviceProfileUI::OnComboIndexChanged);
    // editingFinished comes on Return and on focus loss; both commit the new name.
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &CDeviceProfileUI::CommitRename);
    connect(m_spreadButton, &QAbstractButton::toggled, this, &CDeviceProfileUI::ShowProfileMenu);
    connect(m_addButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::AddProfile);
    connect(m_copyButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::CopyProfile);
    // One button both opens the rename edit and commits it.
    connect(m_renameButton, &QAbstractButton::clicked, this, [this] {
        if (IsRenaming()) {
            CommitRename();
        } else {
            BeginRename();
        }
    });
    connect(m_resetButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::ResetProfile);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::DeleteProfile);
    connect(m_importButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::ImportProfile);
    connect(m_exportButton, &QAbstractButton::clicked, this, &CDeviceProfileUI::ExportProfile);
}

void CDeviceProfileUI::ApplyStyle() {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        theme::StyleSheet(
            QStringLiteral("#DeviceProfile { background: %1; }"
                           "QComboBox#device_profile_combo, QLineEdit#device_profile_name_edit {"
                           "  background: %2; color: %6; border: 1px solid %4; border-radius: 4px;"
                           "  min-height: 24px; max-height: 24px; padding: 0 8px; combobox-popup: 0; }"
                           "QComboBox#device_profile_combo:hover { background: %3; }"
                           "QComboBox#device_profile_combo:focus, QComboBox#device_profile_combo:on,"
                           "QLineEdit#device_profile_name_edit { border-color: %8; }"
                           "QLineEdit#device_profile_name_edit { selection-background-color: %8;"
                           "  selection-color: %5; }"
                           "QComboBox#device_profile_combo::drop-down { border: none; width: 20px; }"
                           "QComboBox#device_profile_combo::down-arrow { image: none; width: 0; height: 0; }"
                           "QComboBox#device_profile_combo:disabled { color: %7; }"
                           "QComboBox#device_profile_combo QAbstractItemView { background: %5; color: %6;"
                           "  border: 1px solid %4; outline: none; padding: 2px; }"
                           "QComboBox#device_profile_combo QAbstractItemView::item { min-height: %9px;"
                           "  padding-left: 8px; border: none; }"
                           "QComboBox#device_profile_combo QAbstractItemView::item:hover { background: %3; }"
                           "QComboBox#device_profile_combo QAbstractItemView::item:selected {"
                           "  background: %8; color: %5; }"
                           "QToolTip { background: %5; color: %6; border: 1px solid %4; }"))
            .arg(kItemHeight));
}

// Stops a pending switch and closes renaming before the list is replaced, so the timer cannot fire
// against the new list with the old combo index. The combo is refilled whether or not a profile
// was selected; the result says which.
bool CDeviceProfileUI::InitProfileList(int deviceKind, const std::filesystem::path& userDeviceFolder,
                                       const std::filesystem::path& defaultProfilePath) {
    m_switchTimer.stop();
    EndRename();
    m_list = std::make_unique<store::CProfileList>(deviceKind, userDeviceFolder, defaultProfilePath);
    const bool selected = m_list->InitProfileList();
    if (!selected) {
        qCWarning(lcProfileUi) << "no profile could be selected in"
                               << QString::fromStdString(userDeviceFolder.string());
    }
    FillCombo(m_list->GetSelectedIndex());
    return selected;
}

bool CDeviceProfileUI::Ready() const {
    return m_list && m_list->GetSelectedIndex() >= 0;
}

// m_filling makes OnComboIndexChanged ignore the index changes that clear() and setCurrentIndex
// emit. Only the upper bound is checked: with 3 profiles a current of 5 gives -1, and a current of
// -1 leaves nothing selected.
void CDeviceProfileUI::FillCombo(int current) {
    m_filling = true;
    m_combo->clear();
    if (m_list) {
        for (const store::ProfileListEntry& entry : m_list->Profiles()) {
            const QString name = ToQString(entry.name);
            m_combo->addItem(name, name);
            m_combo->setItemData(m_combo->count() - 1, QSize(0, kItemHeight), Qt::SizeHintRole);
        }
    }
    m_combo->setCurrentIndex(current < m_combo->count() ? current : -1);
    m_filling = false;
    UpdateButtons();
}

void CDeviceProfileUI::UpdateButtons() {
    const bool ready = Ready();
    const int count = m_combo->count();
    m_combo->setEnabled(ready);
    // store::kMaxProfiles caps how many profiles can be added.
    m_addButton->setEnabled(ready && count < store::kMaxProfiles);
    m_copyButton->setEnabled(ready);
    m_renameButton->setEnabled(ready);
    m_resetButton->setEnabled(ready);
    m_deleteButton->setEnabled(ready && count > 1); // the last profile stays
    m_importButton->setEnabled(ready);
    m_exportButton->setEnabled(ready);
}

// This is the combo's index, which can run ahead of the list's selected index while the switch
// timer runs.
int CDeviceProfileUI::GetSelectedIndex() const {
    return Ready() ? m_combo->currentIndex() : -1;
}

QString CDeviceProfileUI::GetSelectedUUID() const {
    return m_list ? ToQString(m_list->GetSelectedUUID()) : QString();
}

std::optional<std::filesystem::path> CDeviceProfileUI::SelectedProfilePath() const {
    return m_list ? m_list->SelectedProfilePath() : std::nullopt;
}

int CDeviceProfileUI::GetProfileCount() const {
    return m_list ? m_list->GetProfileCount() : 0;
}

std::optional<std::filesystem::path> CDeviceProfileUI::GetProfileFilePath(int index) const {
    return m_list ? m_list->GetProfileFilePath(index) : std::nullopt;
}

// With raiseEvent the change goes through the combo, so the timer runs and ProfileSwitched follows
// after the delay. Without it the list selects at once, with no signal; if that fails, the combo
// shows the list's selection again.
void CDeviceProfileUI::SelectProfile(int index, bool raiseEvent) {
    if (!Ready() || index < 0 || index >= m_combo->count()) {
        return;
    }
    if (raiseEvent) {
        m_combo->setCurrentIndex(index); // starts the switch timer when it changes
        return;
    }
    m_switchTimer.stop();
    if (!m_list->SelectProfile(index)) {
        FillCombo(m_list->GetSelectedIndex());
        return;
    }
    // The guard keeps this setCurrentIndex from starting the switch timer.
    m_filling = true;
    m_combo->setCurrentIndex(index);
    m_filling = false;
}

void CDeviceProfileUI::OnComboIndexChanged(int index) {
    if (m_filling || index < 0) {
        return;
    }
    EndRename();
    // Scrolling through several profiles quickly switches once, to the last index, kSwitchDelayMs
    // after the last change.
    m_switchTimer.start(); // restarts a running timer
}

void CDeviceProfileUI::OnSwitchTimer() {
    if (!Ready()) {
        return;
    }
    const int index = m_combo->currentIndex();
    // Example: the page is on profile 2; the user moves to 3 and back to 2 before the timer fires;
    // nothing is switched and no signal is sent.
    if (index < 0 || index == m_list->GetSelectedIndex()) {
        return; // back where the page already is
    }
    if (!m_list->SelectProfile(index)) {
        // The list changed on disk under us; show what it holds now.
        FillCombo(m_list->GetSelectedIndex());
        return;
    }
    emit ProfileSwitched(index);
}

// Runs a waiting switch right away, so the action that follows acts on the profile the combo shows
// and the page has already heard of it.
void CDeviceProfileUI::FlushPendingSwitch() {
    if (m_switchTimer.isActive()) {
        m_switchTimer.stop();
        OnSwitchTimer();
    }
}

void CDeviceProfileUI::AddProfile() {
    if (!Ready()) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    if (m_combo->count() >= store::kMaxProfiles) {
        return;
    }
    // On failure the combo is still refilled, so it shows whatever the list holds after the
    // attempt.
    const std::optional<int> added = m_list->AddProfile();
    if (!added) {
        Inform(QString::fromLatin1(kFileFailedKey));
        FillCombo(m_list->GetSelectedIndex());
        return;
    }
    FillCombo(m_list->GetSelectedIndex());
    // The new profile is selected through the combo, so ProfileSwitched reaches the page after the
    // switch delay.
    SelectProfile(*added, true);
}

void CDeviceProfileUI::CopyProfile() {
    if (!Ready()) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    // No ProfileSwitched follows a copy; the page's current profile is left as it was.
    const std::optional<int> copied = m_list->CopyProfile();
    if (!copied) {
        Inform(QString::fromLatin1(kFileFailedKey));
    }
    FillCombo(m_list->GetSelectedIndex());
}

void CDeviceProfileUI::DeleteProfile() {
    if (!Ready()) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    // The question is asked only when more than one profile exists, matching the enabled state of
    // the delete button.
    if (m_combo->count() <= 1 || !Confirm(QString::fromLatin1(kDeleteQuestionKey))) {
        return;
    }
    const bool deleted = m_list->DeleteProfile();
    if (!deleted) {
        Inform(QString::fromLatin1(kFileFailedKey));
    }
    FillCombo(m_list->GetSelectedIndex());
    if (deleted) {
        // The page's profile is gone whichever index now shows.
        emit ProfileSwitched(m_list->GetSelectedIndex());
    }
}

// Returns a store::RenameResult as an int; a bar that is not ready reports NameUsed. Only a
// successful rename refills the combo. The rename edit is not closed here; CommitRename does that.
int CDeviceProfileUI::RenameProfile(const QString& newName) {
    if (!Ready()) {
        return static_cast<int>(store::RenameResult::NameUsed);
    }
    FlushPendingSwitch();
    const store::RenameResult result = m_list->RenameProfile(newName.toStdString());
    if (result == store::RenameResult::Renamed) {
        FillCombo(m_list->GetSelectedIndex());
    }
    return static_cast<int>(result);
}

void CDeviceProfileUI::ResetProfile() {
    if (!Ready()) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    if (!Confirm(QString::fromLatin1(kResetQuestionKey))) {
        return;
    }
    // After a reset the combo is not rebuilt here; the page learns of it through ProfileReset.
    if (!m_list->ResetProfile()) {
        Inform(QString::fromLatin1(kFileFailedKey));
        return;
    }
    emit ProfileReset(m_list->GetSelectedIndex());
}

void CDeviceProfileUI::ImportProfile() {
    if (!Ready() || !m_prompts.chooseImportFile) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    const std::optional<QString> file = m_prompts.chooseImportFile();
    if (!file || file->isEmpty()) {
        return;
    }
    // A file that fails the profile check (it does not parse, lacks the
    // profile members, or holds values this device cannot take) is not
    // imported, and the user is told what is wrong with it.
    store::FileCheck check;
    // ImportProfile fills `check`. A refused check shows its problem under the message; a failure
    // with an accepted check shows the generic file message.
    if (m_list->ImportProfile(ToPath(*file), &check)) {
        FillCombo(m_list->GetSelectedIndex());
    } else if (!check.Accepted()) {
        InformDetail(QString::fromLatin1(kImportRefusedKey), QString::fromStdString(check.problem));
    } else {
        Inform(QString::fromLatin1(kFileFailedKey));
    }
}

void CDeviceProfileUI::ExportProfile() {
    if (!Ready() || !m_prompts.chooseExportFile) {
        return;
    }
    FlushPendingSwitch();
    EndRename();
    const std::optional<QString> file =
        m_prompts.chooseExportFile(m_combo->currentText() + QStringLiteral(".json"));
    if (!file || file->isEmpty()) {
        return;
    }
    if (!m_list->ExportProfile(ToPath(*file))) {
        Inform(QString::fromLatin1(kFileFailedKey));
    }
}

// Swaps the combo for the edit, filled with the current name and fully selected, so typing
// replaces the name.
void CDeviceProfileUI::BeginRename() {
    if (!Ready() || IsRenaming()) {
        return;
    }
    FlushPendingSwitch();
    m_nameEdit->setText(m_combo->currentText());
    m_combo->hide();
    m_nameEdit->show();
    m_nameEdit->selectAll();
    m_nameEdit->setFocus(Qt::OtherFocusReason);
    m_renameButton->setChecked(false);
}

bool CDeviceProfileUI::IsRenaming() const {
    return !m_nameEdit->isHidden();
}

void CDeviceProfileUI::CommitRename() {
    // m_committingRename blocks a second commit that the message box's focus change would start
    // while this one runs.
    if (!IsRenaming() || m_committingRename) {
        return; // editingFinished also arrives when the edit is hidden
    }
    m_committingRename = true;
    const QString name = m_nameEdit->text();
    // Ending the edit first: the message box below takes the focus, and the
    // edit must not commit a second time when it loses it.
    EndRename();
    // Renamed and any other result show no message.
    switch (RenameProfile(name)) {
    case static_cast<int>(store::RenameResult::NameUsed):
        Inform(QString::fromLatin1(kNameUsedKey));
        break;
    case static_cast<int>(store::RenameResult::NameBlank):
        Inform(QString::fromLatin1(kNameBlankKey));
        break;
    default:
        break;
    }
    m_committingRename = false;
}

void CDeviceProfileUI::EndRename() {
    if (!IsRenaming()) {
        return;
    }
    // Focus moves to the combo only when the edit held it, so hiding the edit takes focus from
    // nothing else.
    const bool hadFocus = m_nameEdit->hasFocus();
    m_nameEdit->hide();
    m_combo->show();
    if (hadFocus) {
        m_combo->setFocus(Qt::OtherFocusReason);
    }
}

bool CDeviceProfileUI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EndRename(); // cancel: the name stays as it was
        // Returning true consumes Escape, so it does not travel on to the window as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Called both by the spread button's toggled signal and directly. The check stops the loop: a
// direct call with false sets the button unchecked, which calls back with false and then finds the
// states equal.
void CDeviceProfileUI::ShowProfileMenu(bool show) {
    m_menu->setVisible(show);
    if (m_spreadButton->isChecked() != show) {
        m_spreadButton->setChecked(show);
    }
}

bool CDeviceProfileUI::IsProfileMenuVisible() const {
    return !m_menu->isHidden();
}

// With no confirm callback the answer is no, so delete and reset do nothing.
bool CDeviceProfileUI::Confirm(const QString& key) const {
    return m_prompts.confirm && m_prompts.confirm(key);
}

void CDeviceProfileUI::Inform(const QString& key) const {
    if (m_prompts.inform) {
        m_prompts.inform(key);
    }
}

// Without a detail callback only the message is shown, and the problem text is dropped.
void CDeviceProfileUI::InformDetail(const QString& key, const QString& detail) const {
    if (m_prompts.informDetail) {
        m_prompts.informDetail(key, detail);
    } else {
        Inform(key);
    }
}

} // namespace holta::editors
