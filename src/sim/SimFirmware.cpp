/*
 * Simulates a device's firmware. HandleFrame records each incoming frame, answers by itself for an
 * asleep device behind a receiver or for a malformed frame, asks the FaultPlan which faults fire,
 * runs the command on SimMemory through ExecuteCommand, and returns the answers with their delays
 * for the bus to queue. The other methods let tests read and change the memory, the faults and the
 * sleep flag. All state sits in one State object behind m_mutex, which every public method takes.
 */
#include "sim/SimFirmware.h"

#include "sim/FaultPlan.h"
#include "sim/SimCommands.h"
#include "sim/SimFrame.h"
#include "sim/SimMemory.h"

#include <algorithm>

namespace holta::sim {

struct SimFirmware::State {
    SimMemory memory;
    FaultPlan faults;
    bool asleep = false;
    // Every frame handed in, sound or not, oldest first, trimmed once it reaches kKeptFrames.
    std::vector<Frame> received;
    // Counted only for sound frames not swallowed by an Unplug fault, even when a Status fault
    // refuses them.
    int beginTransfers = 0;
    int endTransfers = 0;
};

namespace {

// Enough for any test; a long simulated session must not grow without bound.
constexpr std::size_t kKeptFrames = 10000;

// Only the first fired fault of a kind counts, so two StaleAnswer faults on one frame give one
// stale answer.
const SimFault* Find(const std::vector<SimFault>& fired, SimFault::Kind kind) {
    const auto it = std::find_if(fired.begin(), fired.end(), [kind](const SimFault& f) { return f.kind == kind; });
    return it == fired.end() ? nullptr : &*it;
}

// Clamps the range to the area: offset 8 and length 10 on a 12-byte area give bytes 8-11, and an
// offset at or past the end gives an empty vector.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& area, std::size_t offset, std::size_t length) {
    if (offset >= area.size()) {
        return {};
    }
    const std::size_t n = std::min(length, area.size() - offset);
    const auto at = area.begin() + static_cast<std::ptrdiff_t>(offset);
    return {at, at + static_cast<std::ptrdiff_t>(n)};
}

} // namespace

SimFirmware::SimFirmware(SimKind kind) : m_kind(kind), m_state(std::make_shared<State>()) {
    m_state->memory = SimMemory::Factory(kind);
}

SimOutcome SimFirmware::HandleFrame(std::span<const std::uint8_t> request, bool viaReceiver) {
    std::lock_guard lock(m_mutex);
    State& s = *m_state;
    const Frame req = ToFrame(request);
    // Dropping the older half at once keeps erasure rare: at 10000 frames, the first 5000 go.
    if (s.received.size() >= kKeptFrames) {
        s.received.erase(s.received.begin(), s.received.begin() + kKeptFrames / 2);
    }
    s.received.push_back(req);
    SimOutcome out;

    // Checked before soundness and faults, so a sleeping device behind a receiver neither advances
    // fault counts nor changes memory.
    if (viaReceiver && s.asleep) {
        // The receiver answers for a device it cannot reach.
        Frame a = AnswerFor(req, frame::kStatusOk);
        a[frame::kCode] = frame::kReceiverCode;
        a[frame::kData] = 0x00;
        Seal(a);
        out.answers.push_back({a, 0});
        return out;
    }
    // A malformed frame is rejected before FaultPlan sees it, so it uses up no fault's frame
    // count.
    if (!RequestIsSound(req)) {
        Frame a = AnswerFor(req, frame::kStatusRejected);
        Seal(a);
        out.answers.push_back({a, 0});
        return out;
    }

    const std::uint8_t c = req[frame::kCode];
    const std::vector<SimFault> fired = s.faults.OnFrame(c);
    if (Find(fired, SimFault::Kind::Unplug) != nullptr) {
        // Gone as the frame arrived: nothing is acted on, nothing answered.
        out.unplug = true;
        return out;
    }
    if (c == code::kBeginTransfer) {
        ++s.beginTransfers;
    } else if (c == code::kEndTransfer) {
        ++s.endTransfers;
    }

    Frame answer = AnswerFor(req, frame::kStatusOk);
    if (const SimFault* refusal = Find(fired, SimFault::Kind::Status)) {
        answer[frame::kStatus] = refusal->status;   // refused: nothing stored, nothing read
    } else {
        ExecuteCommand(s.memory, req, answer);
    }
    // Sealed before the BadChecksum step below, which then inverts the low checksum byte of the
    // sealed frame.
    Seal(answer);

    // NoAnswer still lets the command take effect above; only the reply is dropped.
    if (Find(fired, SimFault::Kind::NoAnswer) != nullptr) {
        return out;
    }
    const SimFault* slow = Find(fired, SimFault::Kind::SlowAnswer);
    // A negative delayMs counts as 0. The stale answer is listed first, and both answers share the
    // one delay.
    const int delay = slow != nullptr ? std::max(slow->delayMs, 0) : 0;
    if (const SimFault* stale = Find(fired, SimFault::Kind::StaleAnswer)) {
        Frame old = AnswerFor(req, frame::kStatusOk);
        old[frame::kCode] = stale->staleCode;
        Seal(old);
        out.answers.push_back({old, delay});
    }
    if (Find(fired, SimFault::Kind::BadChecksum) != nullptr) {
        answer[frame::kChecksumLow] = static_cast<std::uint8_t>(~answer[frame::kChecksumLow]);
    }
    out.answers.push_back({answer, delay});
    return out;
}

void SimFirmware::InjectFault(const SimFault& fault) {
    std::lock_guard lock(m_mutex);
    m_state->faults.Add(fault);
}

void SimFirmware::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_state->faults.Clear();
}

void SimFirmware::SetAsleep(bool asleep) {
    std::lock_guard lock(m_mutex);
    m_state->asleep = asleep;
}

bool SimFirmware::Asleep() const {
    std::lock_guard lock(m_mutex);
    return m_state->asleep;
}

std::vector<std::uint8_t> SimFirmware::InfoBlock() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.info;
}

std::vector<std::uint8_t> SimFirmware::Settings(std::size_t offset, std::size_t length) const {
    std::lock_guard lock(m_mutex);
    return Slice(m_state->memory.settings, offset, length);
}

std::vector<std::uint8_t> SimFirmware::KeyTable() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.keyTable;
}

std::vector<std::uint8_t> SimFirmware::KeyLedTable() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.keyLeds;
}

std::vector<std::uint8_t> SimFirmware::MacroArea() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.macros;
}

std::vector<std::uint8_t> SimFirmware::KeyColours(std::size_t bank) const {
    std::lock_guard lock(m_mutex);
    return Slice(m_state->memory.keyColours, bank * kColourBankSize, kColourBankSize);
}

std::vector<std::uint8_t> SimFirmware::LightFrame() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.lightFrame;
}

std::vector<std::uint8_t> SimFirmware::RecoilArea() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.recoil;
}

std::vector<std::uint8_t> SimFirmware::PowerStatus() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.power;
}

void SimFirmware::SetPowerStatus(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    auto& power = m_state->memory.power;
    // Zeroes the whole area first, so a shorter input leaves the tail at 0; a longer input is cut
    // to the area size.
    std::fill(power.begin(), power.end(), 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), power.size()), power.begin());
}

SimMemory SimFirmware::Memory() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory;
}

void SimFirmware::RestoreMemory(const SimMemory& memory) {
    std::lock_guard lock(m_mutex);
    SimMemory& mine = m_state->memory;
    // An area is restored only if its size matches this device's, so a snapshot from another kind
    // of device cannot resize memory. Info, power, key LEDs and the light frame are never
    // restored.
    for (auto area : {&SimMemory::settings, &SimMemory::keyTable, &SimMemory::macros, &SimMemory::keyColours,
                      &SimMemory::recoil}) {
        if ((memory.*area).size() == (mine.*area).size()) {
            mine.*area = memory.*area;
        }
    }
}

void SimFirmware::SetInfoByte(std::size_t index, std::uint8_t value) {
    std::lock_guard lock(m_mutex);
    SimMemory& m = m_state->memory;
    if (index >= m.info.size()) {
        return;
    }
    m.info[index] = value;
    // The macro area follows the macro unit count: a value of 3 resizes it to 3 * kMacroUnit
    // bytes, zero-filling new space or cutting off the end.
    if (index == kInfoMacroUnits) {
        m.macros.resize(std::size_t{value} * kMacroUnit, 0);
    }
}

bool SimFirmware::HostLightControlled() const {
    std::lock_guard lock(m_mutex);
    return m_state->memory.hostLightControl;
}

std::vector<std::array<std::uint8_t, 64>> SimFirmware::ReceivedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_state->received;
}

void SimFirmware::ClearReceivedFrames() {
    std::lock_guard lock(m_mutex);
    m_state->received.clear();
}

int SimFirmware::BeginTransferCount() const {
    std::lock_guard lock(m_mutex);
    return m_state->beginTransfers;
}

int SimFirmware::EndTransferCount() const {
    std::lock_guard lock(m_mutex);
    return m_state->endTransfers;
}

} // namespace holta::sim
