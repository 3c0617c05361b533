/*
 * Turns raw HID report descriptor bytes into top-level collections and report fields. Run decodes
 * one item at a time and hands it to HandleMain, HandleGlobal or HandleLocal. Global state lasts
 * until changed or popped, while local state is cleared after every main item. Each Input, Output
 * or Feature item becomes a ReportField whose bit offset continues the running total for its
 * (type, report ID) pair. Finish then checks balance and ID use, and derives each collection's
 * report IDs and byte lengths. Every limit breach or malformed item makes the whole parse return
 * nothing.
 */
#include "devicelink/hid/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace holta::hid {

namespace {

// Limits that no real device comes near; past them the bytes are not a
// descriptor we can use, and rejecting them keeps memory and time bounded.
constexpr std::size_t kMaxItems = 16384;
constexpr std::size_t kMaxCollectionDepth = 32;
constexpr std::size_t kMaxPushDepth = 16;
constexpr std::size_t kMaxFields = 1024;
constexpr std::size_t kMaxLocalUsages = 1024;
constexpr std::uint32_t kMaxReportSize = 256;           // bits of one field slot
constexpr std::uint32_t kMaxReportCount = 4096;         // slots of one field
constexpr std::uint32_t kMaxReportBits = 4096u * 8u;    // one report, without its ID byte
constexpr std::uint64_t kMaxTotalSlots = 65536;         // all fields together

enum class ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

namespace MainTag {
constexpr std::uint8_t Input = 0x8;
constexpr std::uint8_t Output = 0x9;
constexpr std::uint8_t Collection = 0xA;
constexpr std::uint8_t Feature = 0xB;
constexpr std::uint8_t EndCollection = 0xC;
} // namespace MainTag

namespace GlobalTag {
constexpr std::uint8_t UsagePage = 0x0;
constexpr std::uint8_t LogicalMin = 0x1;
constexpr std::uint8_t LogicalMax = 0x2;
constexpr std::uint8_t PhysicalMin = 0x3;
constexpr std::uint8_t PhysicalMax = 0x4;
constexpr std::uint8_t UnitExponent = 0x5;
constexpr std::uint8_t Unit = 0x6;
constexpr std::uint8_t ReportSize = 0x7;
constexpr std::uint8_t ReportId = 0x8;
constexpr std::uint8_t ReportCount = 0x9;
constexpr std::uint8_t Push = 0xA;
constexpr std::uint8_t Pop = 0xB;
} // namespace GlobalTag

namespace LocalTag {
constexpr std::uint8_t Usage = 0x0;
constexpr std::uint8_t UsageMin = 0x1;
constexpr std::uint8_t UsageMax = 0x2;
constexpr std::uint8_t Delimiter = 0xA;
} // namespace LocalTag

struct Item {
    ItemType type = ItemType::Main;
    std::uint8_t tag = 0;
    std::uint8_t size = 0;      // 0, 1, 2 or 4 data bytes
    std::uint32_t data = 0;     // little-endian, zero-extended

    // Sign-extends by item size: size 1 with data 0xFF gives -1, size 2 with 0x8000 gives -32768,
    // and an item with no data gives 0.
    std::int32_t SignedData() const {
        switch (size) {
        case 1:
            return static_cast<std::int8_t>(data & 0xFFu);
        case 2:
            return static_cast<std::int16_t>(data & 0xFFFFu);
        case 4:
            return static_cast<std::int32_t>(data);
        default:
            return 0;
        }
    }
};

// A logical/physical bound as declared: the signed value by item size, and
// the same bits read unsigned for the common "0..255 in one byte" mistake.
struct Bound {
    std::int32_t value = 0;
    std::uint32_t raw = 0;
    std::uint8_t size = 0;

    // Keeps both readings so ResolveMax can choose between them once the matching minimum is
    // known.
    static Bound From(const Item& item) { return {item.SignedData(), item.data, item.size}; }
};

struct GlobalState {
    std::uint16_t usagePage = 0;
    Bound logicalMin;
    Bound logicalMax;
    Bound physicalMin;
    Bound physicalMax;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

// A local usage before the usage page of its main item is known.
struct PendingUsage {
    std::uint32_t value = 0;
    bool extended = false;   // a 4-byte item: carries its own page

    // A short usage is joined to the page in force at the main item, not at the usage item: page
    // 0x0001 and usage 0x30 give 0x00010030. An extended usage is kept whole.
    std::uint32_t Resolve(std::uint16_t usagePage) const {
        return extended ? value : (static_cast<std::uint32_t>(usagePage) << 16) | (value & 0xFFFFu);
    }
};

struct LocalState {
    std::vector<PendingUsage> usages;
    std::optional<PendingUsage> usageMin;
    std::optional<PendingUsage> usageMax;
    int delimiterDepth = 0;
    int delimiterSets = 0;   // sets opened so far; only the first one's usages count
};

// A maximum that reads below its minimum, while the minimum is not negative,
// was meant unsigned (e.g. Logical Maximum 255 written as one byte 0xFF).
std::int32_t ResolveMax(const Bound& min, const Bound& max) {
    // Example: a minimum of one byte 0x00 reads 0 and a maximum of one byte 0xFF reads -1. That is
    // below 0, so the raw 255 is used. A 4-byte maximum is never reinterpreted, because its raw
    // value may not fit an int32.
    if (min.value >= 0 && max.value < min.value && max.size < 4) {
        return static_cast<std::int32_t>(max.raw);
    }
    return max.value;
}

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<ReportDescriptor> Run() {
        std::size_t pos = 0;
        std::size_t items = 0;
        while (pos < m_bytes.size()) {
            // Long items count toward the limit too, so a run of them cannot make the loop
            // unbounded.
            if (++items > kMaxItems) {
                return std::nullopt;
            }
            const std::uint8_t prefix = m_bytes[pos];
            if (prefix == 0xFE) {
                // Long item: size byte, tag byte, data. No long item is defined,
                // so it is skipped whole.
                if (m_bytes.size() - pos < 3) {
                    return std::nullopt;
                }
                const std::size_t dataSize = m_bytes[pos + 1];
                if (m_bytes.size() - pos - 3 < dataSize) {
                    return std::nullopt;
                }
                pos += 3 + dataSize;
                continue;
            }
            static constexpr std::array<std::uint8_t, 4> kSizes = {0, 1, 2, 4};
            Item item;
            // In the prefix byte, bits 0-1 give the size code (3 means four bytes), bits 2-3 the
            // type and bits 4-7 the tag. For example, 0x75 decodes to a 1-byte Global item with
            // tag 7 (Report Size).
            item.size = kSizes[prefix & 0x3u];
            item.type = static_cast<ItemType>((prefix >> 2) & 0x3u);
            item.tag = static_cast<std::uint8_t>(prefix >> 4);
            if (m_bytes.size() - pos - 1 < item.size) {
                return std::nullopt;
            }
            for (std::size_t i = 0; i < item.size; ++i) {
                // Data bytes are assembled little-endian into the low bytes of data, and the rest
                // stays zero.
                item.data |= static_cast<std::uint32_t>(m_bytes[pos + 1 + i]) << (8 * i);
            }
            pos += 1 + item.size;
            if (!Handle(item)) {
                return std::nullopt;
            }
        }
        return Finish();
    }

private:
    bool Handle(const Item& item) {
        switch (item.type) {
        case ItemType::Main:
            return HandleMain(item);
        case ItemType::Global:
            return HandleGlobal(item);
        case ItemType::Local:
            return HandleLocal(item);
        // Reserved items are skipped without failing the parse.
        case ItemType::Reserved:
            return true;
        }
        return true;
    }

    bool HandleMain(const Item& item) {
        bool ok = true;
        switch (item.tag) {
        case MainTag::Input:
            ok = AddField(ReportType::Input, item.data);
            break;
        case MainTag::Output:
            ok = AddField(ReportType::Output, item.data);
            break;
        case MainTag::Feature:
            ok = AddField(ReportType::Feature, item.data);
            break;
        case MainTag::Collection:
            ok = OpenCollection();
            break;
        case MainTag::EndCollection:
            ok = CloseCollection();
            break;
        default:
            break;   // reserved main tags carry nothing we use
        }
        // Every main item, including Collection, End Collection and unknown tags, clears the local
        // state. Usages and delimiters therefore apply only up to the next main item.
        m_local = LocalState{};
        return ok;
    }

    bool HandleGlobal(const Item& item) {
        switch (item.tag) {
        case GlobalTag::UsagePage:
            // Only the low 16 bits of a Usage Page item are kept.
            m_global.usagePage = static_cast<std::uint16_t>(item.data & 0xFFFFu);
            break;
        case GlobalTag::LogicalMin:
            m_global.logicalMin = Bound::From(item);
            break;
        case GlobalTag::LogicalMax:
            m_global.logicalMax = Bound::From(item);
            break;
        case GlobalTag::PhysicalMin:
            m_global.physicalMin = Bound::From(item);
            break;
        case GlobalTag::PhysicalMax:
            m_global.physicalMax = Bound::From(item);
            break;
        case GlobalTag::UnitExponent:
        case GlobalTag::Unit:
            break;   // units do not change how a report is decoded
        case GlobalTag::ReportSize:
            if (item.data > kMaxReportSize) {
                return false;
            }
            m_global.reportSize = item.data;
            break;
        case GlobalTag::ReportCount:
            if (item.data > kMaxReportCount) {
                return false;
            }
            m_global.reportCount = item.data;
            break;
        case GlobalTag::ReportId:
            // ID 0 is reserved for "no report IDs"; a byte-sized ID is all a report carries.
            if (item.data == 0 || item.data > 0xFF) {
                return false;
            }
            m_global.reportId = static_cast<std::uint8_t>(item.data);
            m_result.usesReportIds = true;
            break;
        case GlobalTag::Push:
            if (m_globalStack.size() >= kMaxPushDepth) {
                return false;
            }
            // Push saves the whole global state, report ID included, and Pop restores it.
            // usesReportIds lives in the result and stays set.
            m_globalStack.push_back(m_global);
            break;
        case GlobalTag::Pop:
            if (m_globalStack.empty()) {
                return false;
            }
            m_global = m_globalStack.back();
            m_globalStack.pop_back();
            break;
        default:
            break;
        }
        return true;
    }

    bool HandleLocal(const Item& item) {
        if (item.tag == LocalTag::Delimiter) {
            // Delimiter data 1 opens a set and 0 closes it. Depth only ever moves between 0 and 1,
            // and any other value rejects the descriptor.
            if (item.data == 1) {
                if (m_local.delimiterDepth != 0) {
                    return false;   // sets do not nest
                }
                ++m_local.delimiterDepth;
                ++m_local.delimiterSets;
            } else if (item.data == 0) {
                if (m_local.delimiterDepth != 1) {
                    return false;
                }
                --m_local.delimiterDepth;
            } else {
                return false;
            }
            return true;
        }
        // Alternative usage sets after the first one name the same control again.
        if (m_local.delimiterSets > 1 && m_local.delimiterDepth > 0) {
            return true;
        }
        // Only a 4-byte Usage, Usage Minimum or Usage Maximum item carries its own page.
        const PendingUsage usage{item.data, item.size == 4};
        switch (item.tag) {
        case LocalTag::Usage:
            if (m_local.usages.size() >= kMaxLocalUsages) {
                return false;
            }
            m_local.usages.push_back(usage);
            break;
        case LocalTag::UsageMin:
            m_local.usageMin = usage;
            break;
        case LocalTag::UsageMax:
            m_local.usageMax = usage;
            break;
        default:
            break;   // designators and strings do not affect decoding
        }
        return true;
    }

    bool OpenCollection() {
        if (m_collectionDepth >= kMaxCollectionDepth) {
            return false;
        }
        // Only depth-0 collections are recorded. Nested ones only change the depth used for
        // balance checks. A collection with no usage gets usage 0 and the current page.
        if (m_collectionDepth == 0) {
            TopLevelCollection top;
            if (!m_local.usages.empty()) {
                const std::uint32_t usage = m_local.usages.front().Resolve(m_global.usagePage);
                top.usagePage = static_cast<std::uint16_t>(usage >> 16);
                top.usage = static_cast<std::uint16_t>(usage & 0xFFFFu);
            } else {
                top.usagePage = m_global.usagePage;
            }
            m_result.collections.push_back(std::move(top));
        }
        ++m_collectionDepth;
        return true;
    }

    bool CloseCollection() {
        // An End Collection with no open collection rejects the descriptor.
        if (m_collectionDepth == 0) {
            return false;
        }
        --m_collectionDepth;
        return true;
    }

    bool AddField(ReportType type, std::uint32_t flags) {
        // Depth above 0 means at least one top-level collection exists, so collections.size() - 1
        // below is the most recently opened one.
        if (m_collectionDepth == 0 || m_result.fields.size() >= kMaxFields) {
            return false;
        }
        if (m_local.delimiterDepth != 0) {
            return false;   // a usage set left open across a main item
        }
        ReportField field;
        field.type = type;
        field.reportId = m_global.reportId;
        field.bitSize = m_global.reportSize;
        field.count = m_global.reportCount;
        field.flags = flags;
        field.usagePage = m_global.usagePage;
        field.logicalMin = m_global.logicalMin.value;
        field.logicalMax = ResolveMax(m_global.logicalMin, m_global.logicalMax);
        field.physicalMin = m_global.physicalMin.value;
        field.physicalMax = ResolveMax(m_global.physicalMin, m_global.physicalMax);
        field.collection = m_result.collections.size() - 1;
        // Usages are resolved here rather than as they arrive, because a Usage Page item may
        // follow them before the main item.
        for (const PendingUsage& u : m_local.usages) {
            field.usages.push_back(u.Resolve(m_global.usagePage));
        }
        if (m_local.usageMin && m_local.usageMax) {
            const std::uint32_t min = m_local.usageMin->Resolve(m_global.usagePage);
            std::uint32_t max = m_local.usageMax->Resolve(m_global.usagePage);
            // A short Usage Maximum after an extended minimum shares its page.
            if (m_local.usageMin->extended && !m_local.usageMax->extended) {
                max = (min & 0xFFFF0000u) | (m_local.usageMax->value & 0xFFFFu);
            }
            // The range is kept only when both ends share a page and are in order. Otherwise
            // hasUsageRange stays false. Example: 0x00090001 to 0x00090005 gives buttons 1 to 5 of
            // page 9.
            if ((min >> 16) == (max >> 16) && min <= max) {
                field.hasUsageRange = true;
                field.usageMin = min;
                field.usageMax = max;
            }
        }

        // The largest single field is 256 bits times 4096 slots, which is 1,048,576 bits. Counting
        // in 64 bits keeps the sum with the offset exact.
        const std::uint64_t bits = static_cast<std::uint64_t>(field.bitSize) * field.count;
        m_totalSlots += field.count;
        if (m_totalSlots > kMaxTotalSlots) {
            return false;
        }
        // operator[] starts a new (type, ID) pair at bit 0. Fields of one pair are packed back to
        // back in descriptor order across all collections. For example, two Input fields of ID 1,
        // the first 8 bits times 2, get offsets 0 and 16.
        std::uint32_t& offset = m_offsets[{type, field.reportId}];
        if (offset + bits > kMaxReportBits) {
            return false;
        }
        field.bitOffset = offset;
        offset += static_cast<std::uint32_t>(bits);
        m_result.fields.push_back(std::move(field));
        return true;
    }

    std::optional<ReportDescriptor> Finish() {
        // An unclosed collection, or a descriptor with no collection at all, is rejected.
        if (m_collectionDepth != 0 || m_result.collections.empty()) {
            return std::nullopt;
        }
        // A report without an ID next to reports with IDs cannot be told apart
        // from them on the wire.
        if (m_result.usesReportIds) {
            for (const ReportField& f : m_result.fields) {
                if (f.reportId == 0) {
                    return std::nullopt;
                }
            }
        }
        // Every field's (type, ID) key was created in AddField, so the lookup reads that report's
        // total bits. Each field raises its collection's length for its type to the report's byte
        // size plus one ID byte. For example, 20 bits give (20 + 7) / 8 + 1 = 4 bytes.
        for (const ReportField& f : m_result.fields) {
            TopLevelCollection& top = m_result.collections[f.collection];
            if (m_result.usesReportIds) {
                top.reportIds.push_back(f.reportId);
            }
            const std::size_t bytes = (m_offsets[{f.type, f.reportId}] + 7u) / 8u + 1u;
            std::size_t& length = f.type == ReportType::Input    ? top.inputReportLength
                                  : f.type == ReportType::Output ? top.outputReportLength
                                                                 : top.featureReportLength;
            length = std::max(length, bytes);
        }
        for (TopLevelCollection& top : m_result.collections) {
            // Several fields usually share one ID, so the list is sorted and duplicates are
            // dropped.
            std::sort(top.reportIds.begin(), top.reportIds.end());
            top.reportIds.erase(std::unique(top.reportIds.begin(), top.reportIds.end()), top.reportIds.end());
        }
        return std::move(m_result);
    }

    std::span<const std::uint8_t> m_bytes;
    ReportDescriptor m_result;
    GlobalState m_global;
    std::vector<GlobalState> m_globalStack;
    LocalState m_local;
    std::size_t m_collectionDepth = 0;
    std::uint64_t m_totalSlots = 0;
    std::map<std::pair<ReportType, std::uint8_t>, std::uint32_t> m_offsets;   // next free bit per report
};

} // namespace

// Each call gets its own Parser, so calls share no state.
std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const std::uint8_t> bytes) {
    return Parser(bytes).Run();
}

} // namespace holta::hid
