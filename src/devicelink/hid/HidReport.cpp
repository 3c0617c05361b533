#include "devicelink/hid/HidReport.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace holta::hid {

namespace {

// Longest usage list one button element keeps; longer lists are cut.
constexpr std::size_t kMaxUsageList = 4096;

std::uint16_t PageOf(std::uint32_t extendedUsage) { return static_cast<std::uint16_t>(extendedUsage >> 16); }
std::uint16_t IdOf(std::uint32_t extendedUsage) { return static_cast<std::uint16_t>(extendedUsage & 0xFFFFu); }

bool IsButtonField(const ReportField& f) { return f.isArray() || f.bitSize == 1; }
bool GivesElements(const ReportField& f) { return !f.isConstant() && f.bitSize > 0 && f.count > 0; }

// The field's usages in order: the listed ones, then the range.
class UsageList {
public:
    explicit UsageList(const ReportField& f) : m_field(f) {}

    std::uint64_t Size() const {
        const std::uint64_t range = m_field.hasUsageRange ? std::uint64_t{m_field.usageMax} - m_field.usageMin + 1 : 0;
        return m_field.usages.size() + range;
    }

    std::optional<std::uint32_t> At(std::uint64_t index) const {
        if (index < m_field.usages.size()) {
            return m_field.usages[static_cast<std::size_t>(index)];
        }
        index -= m_field.usages.size();
        if (m_field.hasUsageRange && index <= std::uint64_t{m_field.usageMax} - m_field.usageMin) {
            return static_cast<std::uint32_t>(m_field.usageMin + index);
        }
        return std::nullopt;
    }

    // Usage of slot `slot` of a variable item: one usage per slot, the last
    // one repeated when there are fewer usages than slots.
    std::uint32_t ForSlot(std::uint32_t slot) const {
        const std::uint64_t size = Size();
        if (size == 0) {
            return static_cast<std::uint32_t>(m_field.usagePage) << 16;
        }
        return *At(std::min<std::uint64_t>(slot, size - 1));
    }

    std::uint16_t Page() const {
        const std::uint64_t size = Size();
        return size == 0 ? m_field.usagePage : PageOf(*At(0));
    }

private:
    const ReportField& m_field;
};

// Reads `bitSize` bits (the low 32 of them) at `bitOffset` of the report
// body; nothing when the body is too short to hold them all.
std::optional<std::uint32_t> ReadBits(std::span<const std::uint8_t> body, std::uint64_t bitOffset,
                                      std::uint32_t bitSize) {
    if (bitOffset + bitSize > std::uint64_t{body.size()} * 8u) {
        return std::nullopt;
    }
    const std::uint32_t used = std::min<std::uint32_t>(bitSize, 32);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < used; ++i) {
        const std::uint64_t bit = bitOffset + i;
        if ((body[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1u) {
            value |= 1u << i;
        }
    }
    return value;
}

// The field value as a number: sign-extended when the logical range allows
// negative values.
std::int64_t AsLogical(std::uint32_t raw, const ReportField& f) {
    if (f.logicalMin >= 0 || f.bitSize >= 32) {
        return f.logicalMin >= 0 ? std::int64_t{raw} : std::int64_t{static_cast<std::int32_t>(raw)};
    }
    const std::uint32_t sign = 1u << (f.bitSize - 1);
    return static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
}

// Scaled value of a value item: the logical value mapped onto the physical
// range (the logical one when no physical range is given); 0 when the value
// lies outside the logical range or the ranges cannot be used.
std::int32_t Scale(std::uint32_t raw, const ReportField& f) {
    const std::int64_t lmin = f.logicalMin;
    const std::int64_t lmax = f.logicalMax;
    std::int64_t pmin = f.physicalMin;
    std::int64_t pmax = f.physicalMax;
    if (pmin == 0 && pmax == 0) {
        pmin = lmin;
        pmax = lmax;
    }
    const std::int64_t v = AsLogical(raw, f);
    if (lmax <= lmin || v < lmin || v > lmax) {
        return 0;
    }
    const std::int64_t scaled = (v - lmin) * (pmax - pmin) / (lmax - lmin) + pmin;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Appends the usages of `page` that button field `f` reports as on, in slot
// order. Slots past the end of a short report count as off.
void CollectOnUsages(const ReportField& f, std::uint16_t page, std::span<const std::uint8_t> body,
                     std::vector<std::uint16_t>& out) {
    const UsageList list(f);
    for (std::uint32_t slot = 0; slot < f.count && out.size() < kMaxUsageList; ++slot) {
        const auto raw = ReadBits(body, std::uint64_t{f.bitOffset} + std::uint64_t{slot} * f.bitSize, f.bitSize);
        if (!raw) {
            break;
        }
        std::optional<std::uint32_t> usage;
        if (f.isVariable()) {
            if (*raw != 0) {
                usage = list.ForSlot(slot);
            }
        } else {
            const std::int64_t v = AsLogical(*raw, f);
            if (v >= f.logicalMin && v <= f.logicalMax) {
                usage = list.At(static_cast<std::uint64_t>(v - f.logicalMin));
            }
        }
        if (usage && IdOf(*usage) != 0 && PageOf(*usage) == page) {
            out.push_back(IdOf(*usage));
        }
    }
}

// The usages one report turns on, per (collection, report type, usage page),
// gathered once per report however many button elements share them.
class OnUsages {
public:
    OnUsages(const ReportDescriptor& descriptor, std::span<const std::uint8_t> body, std::uint8_t reportId)
        : m_descriptor(descriptor), m_body(body), m_reportId(reportId) {}

    const std::vector<std::uint16_t>& For(const ReportField& own, std::uint16_t page) {
        for (const Entry& e : m_entries) {
            if (e.collection == own.collection && e.type == own.type && e.page == page) {
                return e.usages;
            }
        }
        Entry entry{own.collection, own.type, page, {}};
        // Like the platform parser, every usage of the page that the report
        // turns on is listed; each element then narrows it to its own range.
        for (const ReportField& f : m_descriptor.fields) {
            if (f.collection == own.collection && f.type == own.type && f.reportId == m_reportId &&
                GivesElements(f) && IsButtonField(f)) {
                CollectOnUsages(f, page, m_body, entry.usages);
            }
        }
        m_entries.push_back(std::move(entry));
        return m_entries.back().usages;
    }

private:
    struct Entry {
        std::size_t collection;
        ReportType type;
        std::uint16_t page;
        std::vector<std::uint16_t> usages;
    };
    const ReportDescriptor& m_descriptor;
    std::span<const std::uint8_t> m_body;
    std::uint8_t m_reportId;
    std::vector<Entry> m_entries;
};

void UnpackButtons(HidData& element, const ReportDescriptor& descriptor, OnUsages& onUsages) {
    const std::vector<std::uint16_t>& on = onUsages.For(descriptor.fields[element.field], element.usagePage);
    std::size_t kept = 0;
    for (std::uint16_t usage : on) {
        if (kept >= element.usages.size()) {
            break;
        }
        if (usage >= element.usageMin && usage <= element.usageMax) {
            element.usages[kept++] = usage;
        }
    }
    if (kept < element.usages.size()) {
        element.usages[kept] = 0;
    }
}

bool UnpackValue(HidData& element, const ReportDescriptor& descriptor, std::span<const std::uint8_t> body) {
    const ReportField& f = descriptor.fields[element.field];
    const auto raw = ReadBits(body, std::uint64_t{f.bitOffset} + std::uint64_t{element.slot} * f.bitSize, f.bitSize);
    if (!raw) {
        return false;
    }
    element.rawValue = *raw;
    element.scaledValue = Scale(*raw, f);
    return true;
}

} // namespace

std::vector<HidData> BuildElements(const ReportDescriptor& descriptor, std::size_t collection, ReportType type) {
    std::vector<HidData> buttons;
    std::vector<HidData> values;
    for (std::size_t index = 0; index < descriptor.fields.size(); ++index) {
        const ReportField& f = descriptor.fields[index];
        if (f.collection != collection || f.type != type || !GivesElements(f)) {
            continue;
        }
        const UsageList list(f);
        if (IsButtonField(f)) {
            HidData e;
            e.isButton = true;
            e.usagePage = list.Page();
            e.reportId = f.reportId;
            e.field = index;
            // The range the field can name: its slots' usages for a bitmap,
            // every listed usage for an array.
            const std::uint64_t reach = f.isVariable() ? std::min<std::uint64_t>(f.count, list.Size()) : list.Size();
            bool any = false;
            const auto include = [&](std::uint32_t usage) {
                if (PageOf(usage) != e.usagePage) {
                    return;
                }
                e.usageMin = any ? std::min(e.usageMin, IdOf(usage)) : IdOf(usage);
                e.usageMax = any ? std::max(e.usageMax, IdOf(usage)) : IdOf(usage);
                any = true;
            };
            const std::uint64_t listed = std::min<std::uint64_t>(reach, f.usages.size());
            for (std::uint64_t i = 0; i < listed; ++i) {
                include(f.usages[static_cast<std::size_t>(i)]);
            }
            if (reach > listed) {
                // The rest comes from the range, which is contiguous: its ends are enough.
                include(*list.At(listed));
                include(*list.At(reach - 1));
            }
            buttons.push_back(std::move(e));
        } else {
            const std::uint64_t size = list.Size();
            const std::uint32_t slots = static_cast<std::uint32_t>(std::min<std::uint64_t>(f.count, std::max<std::uint64_t>(size, 1)));
            for (std::uint32_t slot = 0; slot < slots; ++slot) {
                HidData e;
                const std::uint32_t usage = list.ForSlot(slot);
                e.usagePage = PageOf(usage);
                e.usage = IdOf(usage);
                e.reportId = f.reportId;
                e.field = index;
                e.slot = slot;
                values.push_back(std::move(e));
            }
        }
    }
    // Each button element holds as many usages as the collection's buttons of
    // its page can report at once.
    for (HidData& e : buttons) {
        std::uint64_t length = 0;
        for (const ReportField& f : descriptor.fields) {
            if (f.collection == collection && f.type == type && GivesElements(f) && IsButtonField(f) &&
                UsageList(f).Page() == e.usagePage) {
                length += f.count;
            }
        }
        e.usages.assign(static_cast<std::size_t>(std::min<std::uint64_t>(length, kMaxUsageList)), 0);
    }
    buttons.insert(buttons.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    return buttons;
}

bool UnpackReport(std::span<const std::uint8_t> report, const ReportDescriptor& descriptor,
                  std::span<HidData> elements) {
    if (report.empty()) {
        return true;
    }
    const std::uint8_t id = report[0];
    const auto body = report.subspan(1);
    OnUsages onUsages(descriptor, body, id);
    for (HidData& element : elements) {
        if (element.reportId != id || element.field >= descriptor.fields.size()) {
            continue;
        }
        if (element.isButton) {
            UnpackButtons(element, descriptor, onUsages);
        } else if (!UnpackValue(element, descriptor, body)) {
            return false;
        }
        element.isSet = true;
    }
    return true;
}

std::uint16_t FirstUsage(std::span<const HidData> elements) {
    if (elements.empty() || !elements.front().isButton || elements.front().usages.empty()) {
        return 0;
    }
    return elements.front().usages.front();
}

} // namespace holta::hid
