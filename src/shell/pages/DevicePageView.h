#pragma once

#include "devices/page/CQuillonUSBDevice.h"
#include "editors/profile/ProfilePrompts.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace holta::controls {
class CCircleProgressUI;
}
namespace holta::editors {
class CDeviceProfileUI;
}

namespace holta::shell {

// One device as the window shows it: a heading with the device's name, how
// it is connected, a busy ring while the device works and the profile
// selector, above the device's own page.
class DevicePageView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevicePageView)

public:
    using TextLookup = std::function<QString(const QString& key)>;

    DevicePageView(link::DevicePageRecord& record, store::DataFolders folders, TextLookup text,
                   editors::ProfilePrompts prompts, QWidget* parent = nullptr);

    [[nodiscard]] link::DevicePageRecord* Record() const { return &m_page->Record(); }
    [[nodiscard]] devices::CQuillonUSBDevice* Page() const { return m_page; }
    [[nodiscard]] editors::CDeviceProfileUI* ProfilePanel() const { return m_profiles; }

    void SetName(const QString& name);
    void SetConnection(const QString& text);
    // The last command failure, or nothing.
    void SetStatus(const QString& text);
    [[nodiscard]] QString Status() const;

private:
    void OnBusyChanged(bool busy);
    void LoadSelectedProfile();
    void OnProfileSwitched(int index);
    [[nodiscard]] QString Text(const QString& key) const;

    devices::CQuillonUSBDevice* m_page = nullptr;
    editors::CDeviceProfileUI* m_profiles = nullptr;
    controls::CCircleProgressUI* m_busyRing = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_busyAnimation;
    TextLookup m_text;
};

} // namespace holta::shell
