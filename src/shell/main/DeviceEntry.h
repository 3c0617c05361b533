#pragma once

#include "editors/devicelist/DeviceKindIcons.h"

#include <QPushButton>

namespace holta::link {
struct DevicePageRecord;
}

namespace holta::shell {

// Icon and name key of the device a page serves.
editors::DeviceKindIcons EntryIcons(const link::DevicePageRecord& record);

// One device in the window's device list: its icon, name and how it is
// connected. Checked while its page is shown.
class DeviceEntry final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceEntry)

public:
    DeviceEntry(link::DevicePageRecord* record, QString name, QWidget* parent = nullptr);

    link::DevicePageRecord* Record() const { return m_record; }
    void SetConnection(QString text);
    void SetName(QString name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    link::DevicePageRecord* m_record;
    QString m_name;
    QString m_connection;
};

} // namespace holta::shell
