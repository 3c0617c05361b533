#pragma once

#include "controls/NotifyingControl.h"
#include "editors/devicelist/DeviceKindIcons.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace holta::editors {

class CDeviceSelectOption;
class CSynchroToggle;
class DeviceEntryPage;

// One device in the main window's device list: the device's icon option
// (`device_select`), its name (`device_select_name`) and the synchronised
// lighting switch (`synchro_device_select`). The entry also runs the timers
// that drive its page: the first read, light frames, power polling and the
// receiver reachability check.
class CDeviceOptionUI final : public QWidget, public controls::NotifyingControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDeviceOptionUI)

public:
    static constexpr int kAnimationTimer = 1000;
    static constexpr int kFirstRunTimer = 1001;
    static constexpr int kPowerTimer = 1005;
    static constexpr int kReceiverTimer = 1007;
    // The main window's message that shows (1) or hides (0) an entry.
    static constexpr int kReachabilityMessage = 3331;
    static constexpr int kFailureWrap = 20;

    enum class Image { Normal, Selected, SynchroNormal, SynchroSelected };

    // Delivers message 3331: the page number and 1 (reachable) or 0 (gone).
    using ReachabilityCallback = std::function<void(int pageNumber, int reachable)>;
    // Turns a language key into the text to show.
    using TextLookup = std::function<QString(const QString& key)>;

    explicit CDeviceOptionUI(QWidget* parent = nullptr);
    ~CDeviceOptionUI() override;

    void SetKind(int kind, int subKind);
    [[nodiscard]] int Kind() const { return m_kind; }
    [[nodiscard]] int SubKind() const { return m_subKind; }
    [[nodiscard]] QString NameTextId() const { return m_icons.nameTextId; }
    [[nodiscard]] QString ImagePath(Image which) const;
    // The image `device_select` shows in its current state.
    [[nodiscard]] QString CurrentImage() const;

    // The page is not owned; it outlives its entry. Null stops the timers.
    void LinkPage(DeviceEntryPage* page);
    [[nodiscard]] DeviceEntryPage* Page() const { return m_page; }
    void SetRepaintControl(QWidget* control);
    void SetReachabilityCallback(ReachabilityCallback callback);
    void SetTextLookup(TextLookup lookup);

    void BindTab(const QString& tabName, int index);
    [[nodiscard]] QString BoundTabName() const;
    [[nodiscard]] int BoundTabIndex() const;
    void SetSecondTab(const QString& tabName, int index);
    [[nodiscard]] QString SecondTabName() const { return m_secondTabName; }
    [[nodiscard]] int SecondTabIndex() const { return m_secondTabIndex; }

    void SetGroup(const QString& group);
    [[nodiscard]] QString Group() const { return m_group; }
    void SetName(const QString& text);
    [[nodiscard]] QString Name() const;
    // The smaller line under the name, such as how the device is connected.
    void SetStatusText(const QString& text);
    [[nodiscard]] QString StatusText() const;

    void Select(bool on);
    [[nodiscard]] bool Selected() const;
    void SetSynchronised(bool on);
    void ShowSynchronisedOption(bool show);
    [[nodiscard]] bool Synchronised() const;

    void SetVisible(bool on);
    [[nodiscard]] bool Visible() const { return m_visibleFlag; }
    [[nodiscard]] int FailureCount() const { return m_failures; }

    // Starts the first read half a second from now.
    void Start();

    // Timer state, and a way to run a timer's work now, for the owner and tests.
    [[nodiscard]] bool IsTimerActive(int timerId) const;
    [[nodiscard]] int TimerInterval(int timerId) const;
    void FireTimer(int timerId);

signals:
    void selectChanged(bool selected);
    void synchronisedChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QTimer* TimerFor(int timerId);
    [[nodiscard]] const QTimer* TimerFor(int timerId) const;
    void StartTimer(int timerId, int milliseconds);
    void StopTimer(int timerId);
    void StopAllTimers();

    void OnFirstRun();
    void OnAnimation();
    void OnPower();
    void OnReceiverCheck();
    void SendReachability(int reachable) const;

    void OnSelectToggled(bool on);
    void ApplyImage();
    void ApplyNameTexts();
    [[nodiscard]] QString Lookup(const QString& key) const;

    CDeviceSelectOption* m_select;
    CSynchroToggle* m_synchro;
    QLabel* m_name;
    QLabel* m_status;
    QTimer m_animationTimer;
    QTimer m_firstRunTimer;
    QTimer m_powerTimer;
    QTimer m_receiverTimer;

    DeviceEntryPage* m_page = nullptr;
    QPointer<QWidget> m_repaintControl;
    ReachabilityCallback m_reachability;
    TextLookup m_lookup;

    int m_kind = 0;
    int m_subKind = 0;
    DeviceKindIcons m_icons;
    bool m_explicitName = false;
    QString m_tabName;
    int m_tabIndex = -1;
    QString m_secondTabName;
    int m_secondTabIndex = -1;
    QString m_group;
    bool m_visibleFlag = true;
    int m_failures = 0;
    bool m_deviceAway = false;   // the receiver said its device does not answer; read again when it does
    bool m_hot = false;
};

} // namespace holta::editors
