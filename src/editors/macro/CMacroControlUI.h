#pragma once

#include "editors/capture/InputCapture.h"
#include "editors/macro/MacroEventList.h"
#include "editors/macro/MacroPageLink.h"
#include "editors/macro/MacroPrompts.h"
#include "editors/macro/MacroRecorder.h"

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace holta::store {
class CMacroStore;
}

namespace holta::controls {
class CRedioMacroButtonUI;
}

namespace holta::editors {

class MacroActionRow;

// The macro editor of a keyboard or mouse page: the device's macro list
// ("macro.config" in the user device folder) on the left, the steps of the
// selected macro in the middle, recording and hand-made mouse steps on the
// right. Every change of the steps is saved to the macro's file at once;
// macros reach the device when the page writes its keys.
//
// Recording listens through an InputCapture; each key or button becomes a
// step whose delay is measured, fixed or zero.
class CMacroControlUI final : public QWidget, public InputCaptureSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMacroControlUI)

public:
    static constexpr int kScrollTimerId = 4101;
    static constexpr int kScrollDelayMs = 50;

    using TextResolver = std::function<QString(const QString& key)>;
    using Clock = std::function<std::int64_t()>;

    explicit CMacroControlUI(QWidget* parent = nullptr);
    ~CMacroControlUI() override;

    void SetPrompts(MacroPrompts prompts) { m_prompts = std::move(prompts); }
    void SetPageLink(MacroPageLink link) { m_page = std::move(link); }
    // Turns language keys into texts; without one the keys show.
    void SetTextResolver(TextResolver text);
    // The capture recording listens through (owned by the window).
    void SetInputCapture(InputCapture* capture) { m_capture = capture; }
    // Milliseconds of the clock the captured events are stamped with.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The user device folder; fills the macro list from its "macro.config".
    void SetFolder(const std::filesystem::path& userDeviceFolder);
    void LoadList();
    [[nodiscard]] QStringList MacroNames() const;

    [[nodiscard]] int SelectedMacro() const;
    // Selects a macro and shows its steps (-1: none).
    void SelectMacro(int index);
    [[nodiscard]] const CMacroEventList& Events() const { return m_events; }
    void SelectEvent(int row);

    // The operations behind the controls, for the window's menus and tests.
    // The new macro's name, or nothing (50 macros, or the file failed).
    std::optional<QString> AddMacro();
    enum class RenameOutcome { Nothing, Renamed, NameUsed };
    RenameOutcome RenameMacro(const QString& newName);
    // A macro other than `except` is called `name` (case does not count).
    [[nodiscard]] bool NameInUse(const QString& name, int except = -1) const;
    // Asks, then deletes the selected macro and renumbers every key that
    // refers to a macro in every profile of the device.
    void DeleteMacro();
    bool SaveMacro();
    void CancelEdits();
    void ExportMacro();
    void ImportMacro();

    bool StartRecording(DelayMode mode, RecordVariant variant);
    // With the start button's mode (fixed when "macro_check_time" is ticked).
    bool StartRecording();
    void StopRecording();
    [[nodiscard]] bool IsRecording() const { return m_recorder.IsRecording(); }
    [[nodiscard]] bool UsesRecordingTime() const;

    // A hand-made step after the selected one (at the top of an empty
    // list), with the fixed delay; then saved.
    bool InsertMouseButton(CapturedButton button, bool down);
    bool InsertMouseClick(CapturedButton button);
    // type 4 or 5; "down" is left or up.
    bool InsertMouseMove(std::uint8_t type, bool down);

    enum class Move { Up, Down, Top, Bottom };
    void MoveSelectedEvent(Move move);
    void DeleteSelectedEvent();
    void DeleteAllEvents();

    // The commands of the step menu ("redio_later_record_time", "left_click", ...).
    bool RunActionCommand(const QString& command);
    // Opens the step menu at a global position.
    void ShowActionMenu(const QPoint& globalPosition);

    // InputCaptureSink
    void OnCapturedKey(const CapturedKey& key) override;
    void OnCapturedMouseButton(const CapturedMouseButton& button) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ApplyStyle();
    void ConnectControls();
    void SetKeyText(QWidget* widget, const char* key);
    void Retranslate();

    void FillMacroList(int select);
    void UpdateMacroControls();
    void ShowEvents();
    void InsertRowView(int row);
    // Row widgets exist only for the rows in sight (and a few around them):
    // a macro of thousands of steps would otherwise build thousands of edits.
    void EnsureRowViews();
    void CreateRowView(int row);
    void UpdateRowView(int row);
    void SyncSelectionView();
    void ScheduleScroll();
    void OnRowDelayEdited(MacroActionRow* row);
    void OnMacroRowChanged(int row);
    void OnEventRowChanged(int row);

    void Apply(const RecordOutcome& outcome);
    void RecordEvent(const store::MacroEvent& event, std::int64_t timeMs);
    bool InsertHandMade(const std::vector<store::MacroEvent>& steps);
    void SetRecordingLook(bool recording);
    std::uint32_t ReadFixedDelay();
    [[nodiscard]] MacroActionRow* RowAt(int row) const;
    [[nodiscard]] bool Confirm(const char* key) const;
    void Inform(const char* key) const;
    void InformDetail(const char* key, const QString& detail) const;
    void NotifyNames() const;
    [[nodiscard]] QString Text(const QString& key) const;

    std::unique_ptr<store::CMacroStore> m_store;
    std::filesystem::path m_folder;
    MacroPrompts m_prompts;
    MacroPageLink m_page;
    TextResolver m_text;
    InputCapture* m_capture = nullptr;
    Clock m_clock;
    CMacroEventList m_events;
    CMacroRecorder m_recorder;
    QTimer m_scrollTimer;
    bool m_syncing = false;
    bool m_hintShown = false;

    QWidget* m_nameTab = nullptr;
    QWidget* m_actionTab = nullptr;
    QWidget* m_delayTab = nullptr;
    QWidget* m_actionLayout = nullptr;
    QWidget* m_moveLayout = nullptr;
    QListWidget* m_macroList = nullptr;
    QListWidget* m_eventList = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_checkTime = nullptr;
    QLineEdit* m_fixedTimeEdit = nullptr;
    QLineEdit* m_moveLeftEdit = nullptr;
    QLineEdit* m_moveRightEdit = nullptr;
    QLineEdit* m_moveUpEdit = nullptr;
    QLineEdit* m_moveDownEdit = nullptr;
    QLabel* m_recordHint = nullptr;
    controls::CRedioMacroButtonUI* m_startButton = nullptr;
    controls::CRedioMacroButtonUI* m_stopButton = nullptr;
    QAbstractButton* m_addButton = nullptr;
    QAbstractButton* m_subButton = nullptr;
    QAbstractButton* m_editButton = nullptr;
    QAbstractButton* m_exportButton = nullptr;
    QAbstractButton* m_importButton = nullptr;
};

} // namespace holta::editors
