/*
 * Makes a raw stream opened on a HID node behave as one top-level collection of that node. Caps
 * come from that collection's descriptor entry, reads skip reports of other collections, and
 * writes refuse report IDs the collection does not declare. When the descriptor uses no report
 * IDs, Read puts the body at byte 1 and sets byte 0 to 0, so callers always find the report ID in
 * byte 0.
 */
#include "devicelink/hid/HidTransport.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace holta::hid {

namespace {
using Clock = std::chrono::steady_clock;

// Never negative: once the deadline has passed this gives 0.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

HidConnection::HidConnection(std::unique_ptr<RawHidStream> stream, NodeInfo node, std::size_t collectionIndex)
    : m_stream(std::move(stream)), m_node(std::move(node)), m_collection(collectionIndex) {
    // An out-of-range collection index leaves m_caps at its defaults.
    if (m_collection < m_node.descriptor.collections.size()) {
        const TopLevelCollection& c = m_node.descriptor.collections[m_collection];
        m_caps.usagePage = c.usagePage;
        m_caps.usage = c.usage;
        m_caps.inputReportLength = c.inputReportLength;
        m_caps.outputReportLength = c.outputReportLength;
        m_caps.featureReportLength = c.featureReportLength;
    }
}

std::uint16_t HidConnection::CollectionNumber() const {
    return hid::CollectionNumber(m_collection, m_node.descriptor.collections.size());
}

// Without report IDs only 0 is accepted. With IDs, only those listed for this collection are
// accepted, and an out-of-range collection accepts none.
bool HidConnection::AcceptsReportId(std::uint8_t id) const {
    if (!m_node.descriptor.usesReportIds) {
        return id == 0;
    }
    if (m_collection >= m_node.descriptor.collections.size()) {
        return false;
    }
    const auto& ids = m_node.descriptor.collections[m_collection].reportIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

IoResult HidConnection::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
    if (buffer.empty()) {
        // Byte 0 is always the report ID, so there must be room for at least that byte.
        return {IoStatus::Error, 0, EINVAL};
    }
    const bool withIds = m_node.descriptor.usesReportIds;
    const bool infinite = timeoutMs < 0;
    // The deadline is set once, so skipped reports use up the same budget. With a 100 ms timeout
    // and a foreign report at 30 ms, the next wait is 70 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
    // Reports of other collections of the same node arrive on this stream too;
    // they are skipped until one of ours arrives or the time is up.
    for (;;) {
        const int wait = infinite ? kInfiniteTimeout : RemainingMs(deadline);
        // Without IDs the stream fills the buffer from byte 1, leaving byte 0 for the synthetic
        // ID.
        IoResult r = withIds ? m_stream->Read(buffer, wait) : m_stream->Read(buffer.subspan(1), wait);
        if (!r.ok()) {
            return r;
        }
        if (!withIds) {
            buffer[0] = 0;
            // Counts the synthetic ID byte: an 8-byte body is returned as 9 bytes.
            r.bytes += 1;
            return r;
        }
        // A zero-byte read carries no ID byte and is skipped like a foreign report.
        if (r.bytes > 0 && AcceptsReportId(buffer[0])) {
            return r;
        }
        // Checked only after a skipped report. With a timeout of 0 that means a single poll.
        if (!infinite && RemainingMs(deadline) == 0) {
            return {IoStatus::Timeout, 0, 0};
        }
    }
}

IoResult HidConnection::Write(std::span<const std::uint8_t> report, int timeoutMs) {
    // The stream is not touched in this case.
    if (report.empty() || !AcceptsReportId(report[0])) {
        // Never send a report this collection does not declare: the node may
        // belong to another function of the device.
        return {IoStatus::Error, 0, EINVAL};
    }
    return m_stream->Write(report, timeoutMs);
}

void HidConnection::Cancel() { m_stream->Cancel(); }

} // namespace holta::hid
