#pragma once

#include <QWidget>

namespace holta::link {
struct DevicePageRecord;
}

namespace holta::shell {

// What the window shows for a device until its own page exists: the device's
// name and how it is connected.
class DevicePagePlaceholder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevicePagePlaceholder)

public:
    DevicePagePlaceholder(link::DevicePageRecord* record, QString name, QString note, QWidget* parent = nullptr);

    link::DevicePageRecord* Record() const { return m_record; }
    void SetConnection(QString text);
    void SetTexts(QString name, QString note);
    // A picture of the device below the heading (the page takes it over).
    void SetPicture(QWidget* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    link::DevicePageRecord* m_record;
    QString m_name;
    QString m_note;
    QString m_connection;
};

} // namespace holta::shell
