/*
 * Holds one open HID collection as a shared Session: the connection, plus element tables for
 * input, output and feature reports. The mutex is held only to swap or copy the session pointer.
 * Each operation takes a copy through Current and works on it outside the lock, so a concurrent
 * Close or re-Open only drops the record's own reference. The old Session is destroyed when the
 * last in-flight call releases its copy. Reads and writes go through Transfer, which records the
 * status of each failure for LastFailure.
 */
#include "devicelink/hid/HidDevice.h"

namespace holta::hid {

namespace {
// Session::elements is indexed by the enum's numeric value.
std::size_t TypeIndex(ReportType type) { return static_cast<std::size_t>(type); }
} // namespace

HidDevice::~HidDevice() { Close(); }

bool HidDevice::Open(HidTransport& transport, const std::string& path, HidAccess access) {
    // Closing first wakes any call blocked on the old connection before the new one is installed.
    Close();
    // The session is built completely before the lock is taken, so other threads never see a
    // half-built one, and transport.Open runs without the mutex.
    auto session = std::make_shared<Session>();
    session->connection = transport.Open(path, access);
    if (!session->connection) {
        return false;
    }
    for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) {
        session->elements[TypeIndex(type)] =
            BuildElements(session->connection->Node().descriptor, session->connection->CollectionIndex(), type);
    }
    std::lock_guard lock(m_mutex);
    m_session = std::move(session);
    m_path = path;
    // A new open starts with no recorded failure.
    m_lastFailure = IoStatus::Ok;
    return true;
}

void HidDevice::Close() {
    std::shared_ptr<Session> closing;
    {
        std::lock_guard lock(m_mutex);
        // The session is taken out under the lock, and Cancel is called after the lock is
        // released, so the mutex is never held while calling into the stream.
        closing = std::move(m_session);
        m_session.reset();
        m_path.clear();
    }
    // Wakes a reader or writer blocked on this connection; it keeps its own
    // reference, so the stream is released when the last call has returned.
    if (closing) {
        closing->connection->Cancel();
    }
}

bool HidDevice::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_session != nullptr;
}

std::shared_ptr<HidDevice::Session> HidDevice::Current() const {
    std::lock_guard lock(m_mutex);
    return m_session;
}

template <typename Io>
bool HidDevice::Transfer(std::size_t* transferred, Io&& io) {
    // Zeroed first, so a closed record or a failed transfer reports 0 bytes.
    if (transferred != nullptr) {
        *transferred = 0;
    }
    const auto session = Current();
    if (!session) {
        // A closed record returns false without changing m_lastFailure.
        return false;
    }
    const IoResult r = io(*session->connection);
    if (!r.ok()) {
        std::lock_guard lock(m_mutex);
        // Only failures write this, so a later success does not clear it.
        m_lastFailure = r.status;
        return false;
    }
    if (transferred != nullptr) {
        *transferred = r.bytes;
    }
    return true;
}

bool HidDevice::ReadReport(std::span<std::uint8_t> buffer, std::size_t* transferred, int timeoutMs) {
    return Transfer(transferred, [&](HidConnection& c) { return c.Read(buffer, timeoutMs); });
}

bool HidDevice::WriteReport(std::span<const std::uint8_t> report, std::size_t* transferred, int timeoutMs) {
    return Transfer(transferred, [&](HidConnection& c) { return c.Write(report, timeoutMs); });
}

IoStatus HidDevice::LastFailure() const {
    std::lock_guard lock(m_mutex);
    return m_lastFailure;
}

bool HidDevice::UnpackReport(std::span<const std::uint8_t> report, ReportType type) {
    const auto session = Current();
    if (!session) {
        return false;
    }
    // Decodes into the tables of the session copied above; if the record is reopened meanwhile,
    // the result lands in the old session and the new Elements does not show it.
    return hid::UnpackReport(report, session->connection->Node().descriptor, session->elements[TypeIndex(type)]);
}

std::span<const HidData> HidDevice::Elements(ReportType type) const {
    const auto session = Current();
    if (!session) {
        return {};
    }
    // The span points into the session's vector; after the local copy is released, only the
    // record's own reference keeps that vector alive.
    return session->elements[TypeIndex(type)];
}

std::string HidDevice::Path() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

HidCaps HidDevice::Caps() const {
    const auto s = Current();
    // The getters below return defaults or zeros when no session is open.
    return s ? s->connection->Caps() : HidCaps{};
}

std::uint16_t HidDevice::VendorId() const {
    const auto s = Current();
    return s ? s->connection->Node().vendorId : 0;
}

std::uint16_t HidDevice::ProductId() const {
    const auto s = Current();
    return s ? s->connection->Node().productId : 0;
}

std::uint16_t HidDevice::InterfaceNumber() const {
    const auto s = Current();
    return s ? s->connection->Node().interfaceNumber : 0;
}

std::uint16_t HidDevice::CollectionNumber() const {
    const auto s = Current();
    return s ? s->connection->CollectionNumber() : 0;
}

} // namespace holta::hid
