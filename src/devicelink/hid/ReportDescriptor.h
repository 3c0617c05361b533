#pragma once

#include "devicelink/hid/HidTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace holta::hid {

// One Input, Output or Feature main item of a report descriptor, with the
// global and local state in force where it was declared.
struct ReportField {
    ReportType type = ReportType::Input;
    std::uint8_t reportId = 0;      // 0 when the descriptor declares no report IDs
    std::uint32_t bitOffset = 0;    // from the first byte after the report ID byte
    std::uint32_t bitSize = 0;      // Report Size
    std::uint32_t count = 0;        // Report Count
    std::uint32_t flags = 0;        // main item data (bit 0 constant, bit 1 variable, bit 2 relative, ...)
    std::uint16_t usagePage = 0;    // global Usage Page at the item
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::int32_t physicalMin = 0;
    std::int32_t physicalMax = 0;
    // Local usages as declared. Each entry is an extended usage: page << 16 | id
    // (a 4-byte Usage item carries its own page, a shorter one takes usagePage).
    std::vector<std::uint32_t> usages;
    bool hasUsageRange = false;     // Usage Minimum/Maximum were given
    std::uint32_t usageMin = 0;     // extended usage
    std::uint32_t usageMax = 0;     // extended usage
    std::size_t collection = 0;     // index into ReportDescriptor::collections

    bool isConstant() const { return (flags & 0x01u) != 0; }
    bool isVariable() const { return (flags & 0x02u) != 0; }
    bool isArray() const { return !isVariable(); }
};

// A top-level (depth 0) collection, numbered in descriptor order.
struct TopLevelCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::vector<std::uint8_t> reportIds;   // ascending, unique; empty when the descriptor uses none
    // Longest report of each type in bytes, including the report ID byte, which
    // is counted even when the descriptor uses no IDs (0 when there is none).
    std::size_t inputReportLength = 0;
    std::size_t outputReportLength = 0;
    std::size_t featureReportLength = 0;
};

struct ReportDescriptor {
    std::vector<TopLevelCollection> collections;
    std::vector<ReportField> fields;       // in descriptor order
    bool usesReportIds = false;
};

// Parses a raw report descriptor. Returns nothing when the bytes are not a
// usable descriptor (truncated item, unbalanced collections, main item outside
// any collection, absurd sizes). Never reads outside the given bytes.
[[nodiscard]] std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const std::uint8_t> bytes);

// The collection number the device table uses for top-level collection
// `index` (0-based) of a node with `collectionCount` collections: 1-based
// index when there are several, 0 when there is exactly one.
inline std::uint16_t CollectionNumber(std::size_t index, std::size_t collectionCount) {
    return collectionCount > 1 ? static_cast<std::uint16_t>(index + 1) : 0;
}

} // namespace holta::hid
