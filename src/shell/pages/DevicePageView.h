#pragma once

#include "devices/page/CQuillonUSBDevice.h"
#include "shell/pages/PageServices.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace holta::controls {
class CCircleProgressUI;
}
namespace holta::editors {
class CDeviceProfileUI;
class CKeySetControlUI;
class CLightControlUI;
class CMacroControlUI;
class KeyEditorPage;
class LightEditorPage;
} // namespace holta::editors

class QTabWidget;

namespace holta::shell {

// One device as the window shows it: a heading with the device's name, how
// it is connected, a busy ring while the device works and the profile
// selector, above the device's own page.
class DevicePageView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevicePageView)

public:
    using TextLookup = std::function<QString(const QString& key)>;
    // Language key of the message that the device has not been read.
    static constexpr const char* kDeviceNotReadKey = "device_not_read_text";

    DevicePageView(link::DevicePageRecord& record, PageServices services, QWidget* parent = nullptr);
    ~DevicePageView() override;

    [[nodiscard]] link::DevicePageRecord* Record() const { return &m_page->Record(); }
    [[nodiscard]] devices::CQuillonUSBDevice* Page() const { return m_page; }
    [[nodiscard]] editors::CDeviceProfileUI* ProfilePanel() const { return m_profiles; }
    [[nodiscard]] editors::CKeySetControlUI* KeyEditor() const { return m_keyEditor; }
    [[nodiscard]] editors::CLightControlUI* LightEditor() const { return m_lightEditor; }
    [[nodiscard]] editors::CMacroControlUI* MacroEditor() const { return m_macroEditor; }
    // The editors' tabs: keys, lighting, macros.
    [[nodiscard]] QTabWidget* FunctionTabs() const { return m_tabs; }

    // A key of the picture was clicked: the key editor shows it.
    void OnKeyClicked(int position);
    // Keys were selected by dragging over the picture.
    void OnKeysSelected();
    // The device went away: recording and key capture end.
    void StopEditing();
    // Texts of the current language onto the editors.
    void Retranslate();

    void SetName(const QString& name);
    void SetConnection(const QString& text);
    // The last command failure, or nothing.
    void SetStatus(const QString& text);
    [[nodiscard]] QString Status() const;
    // The busy ring shows (and the editors are held) while the device works.
    [[nodiscard]] bool BusyShown() const;

signals:
    // A macro recording started or ended: the window keeps the device while it runs.
    void recordingChanged(bool recording);

private:
    void OnBusyChanged(bool busy);
    void OnCommandFailed(int result, const QString& stage);
    void ShowBusy(bool busy);
    void MakeFunctionTabs();
    void AddLightEditor(std::unique_ptr<editors::LightEditorPage> link);
    void BuildKeyboardEditors();
    void BuildMousePadEditors();
    void LoadSelectedProfile();
    void OnProfileSwitched(int index);
    [[nodiscard]] QString Text(const QString& key) const;

    devices::CQuillonUSBDevice* m_page = nullptr;
    editors::CDeviceProfileUI* m_profiles = nullptr;
    controls::CCircleProgressUI* m_busyRing = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_status = nullptr;
    editors::CKeySetControlUI* m_keyEditor = nullptr;
    editors::CLightControlUI* m_lightEditor = nullptr;
    editors::CMacroControlUI* m_macroEditor = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::unique_ptr<editors::KeyEditorPage> m_keyLink;
    std::unique_ptr<editors::LightEditorPage> m_lightLink;
    QTimer m_busyAnimation;
    QTimer m_busyDelay;
    PageServices m_services;
    bool m_toldNotRead = false;
};

} // namespace holta::shell
