#pragma once

#include "editors/profile/ProfilePrompts.h"
#include "store/ProfileList.h"

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

namespace holta::editors {

class ProfileToolButton;

// The profile selector of a device page: the combo of the page's profiles
// and the buttons that add, copy, rename, reset, delete, import and export
// them. The list and the files belong to store::CProfileList; this panel only
// shows them and turns clicks into its operations.
//
// Selecting another profile starts a 400 ms timer (restarted by every further
// selection); when it runs out the selection is stored and ProfileSwitched
// carries the index, so a quick walk through the list loads one profile.
class CDeviceProfileUI final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDeviceProfileUI)

public:
    static constexpr int kSwitchDelayMs = 400;
    static constexpr int kSwitchTimerId = 1055;

    explicit CDeviceProfileUI(QWidget* parent = nullptr);
    ~CDeviceProfileUI() override;

    // Reads (or on first use creates) the profile list of one device kind and
    // shows it, with the stored selection. No ProfileSwitched for it: the page
    // loads GetSelectedUUID() itself. False when no profile could be selected.
    [[nodiscard]] bool InitProfileList(int deviceKind, const std::filesystem::path& userDeviceFolder,
                                       const std::filesystem::path& defaultProfilePath);
    void SetPrompts(ProfilePrompts prompts) { m_prompts = std::move(prompts); }

    [[nodiscard]] int GetSelectedIndex() const;
    // The profile the page has loaded (the stored selection).
    [[nodiscard]] QString GetSelectedUUID() const;
    [[nodiscard]] std::optional<std::filesystem::path> SelectedProfilePath() const;
    [[nodiscard]] int GetProfileCount() const;
    [[nodiscard]] std::optional<std::filesystem::path> GetProfileFilePath(int index) const;

    // Selects `index` in the combo. With `raiseEvent` the switch timer runs as
    // for a user's selection; without it the selection is stored at once.
    void SelectProfile(int index, bool raiseEvent);
    // True while a selection waits for its timer.
    [[nodiscard]] bool IsSwitchPending() const { return m_switchTimer.isActive(); }

    // The operations behind the buttons, for menus and tests.
    void AddProfile();
    void CopyProfile();
    void DeleteProfile();
    // 1 renamed, 0 name used by another profile, 2 name blank.
    [[nodiscard]] int RenameProfile(const QString& newName);
    void ResetProfile();
    void ImportProfile();
    void ExportProfile();

    // Inline rename: the name edit over the combo. Enter or leaving the edit
    // commits, Escape cancels.
    void BeginRename();
    [[nodiscard]] bool IsRenaming() const;

    void ShowProfileMenu(bool show);
    [[nodiscard]] bool IsProfileMenuVisible() const;

signals:
    // The page loads (and downloads) the profile at `index`.
    void ProfileSwitched(int index);
    // The selected profile's file was replaced by the defaults; the page
    // reloads and downloads it.
    void ProfileReset(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyStyle();
    // Fills the combo from the list file, showing `current` without signals.
    void FillCombo(int current);
    void OnComboIndexChanged(int index);
    void OnSwitchTimer();
    // Runs a waiting switch now, so that an operation acts on the profile the
    // user sees selected.
    void FlushPendingSwitch();
    void CommitRename();
    void EndRename();
    void UpdateButtons();
    [[nodiscard]] bool Ready() const;
    [[nodiscard]] bool Confirm(const QString& key) const;
    void Inform(const QString& key) const;
    void InformDetail(const QString& key, const QString& detail) const;

    std::unique_ptr<store::CProfileList> m_list;
    ProfilePrompts m_prompts;
    QTimer m_switchTimer;
    bool m_filling = false;
    bool m_committingRename = false;

    QComboBox* m_combo = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QWidget* m_menu = nullptr;
    ProfileToolButton* m_spreadButton = nullptr;
    ProfileToolButton* m_addButton = nullptr;
    ProfileToolButton* m_copyButton = nullptr;
    ProfileToolButton* m_renameButton = nullptr;
    ProfileToolButton* m_resetButton = nullptr;
    ProfileToolButton* m_deleteButton = nullptr;
    ProfileToolButton* m_importButton = nullptr;
    ProfileToolButton* m_exportButton = nullptr;
};

} // namespace holta::editors
