#pragma once

#include "devicelink/hid/ReportDescriptor.h"

#include <cstdint>
#include <span>
#include <vector>

namespace holta::hid {

// One decoded element of a collection's reports: one per button capability
// (a 1-bit variable item or an array item), plus one per usage of each value
// capability. Built once per open; UnpackReport fills it in place.
struct HidData {
    bool isButton = false;
    std::uint16_t usagePage = 0;
    std::uint8_t reportId = 0;
    bool isSet = false;          // set by the last UnpackReport that decoded it
    std::size_t field = 0;       // index into ReportDescriptor::fields

    // Button part: usages currently pressed, in report order, limited to
    // [usageMin, usageMax]; zero-terminated when fewer than usages.size().
    std::uint16_t usageMin = 0;
    std::uint16_t usageMax = 0;
    std::vector<std::uint16_t> usages;   // size = maximum usage-list length

    // Value part.
    std::uint16_t usage = 0;
    std::uint32_t slot = 0;      // which of the field's Report Count slots holds this usage
    std::uint32_t rawValue = 0;
    std::int32_t scaledValue = 0;
};

// Elements of one report type of top-level collection `collection`, in the
// order: button capabilities, then value usages (each in descriptor order).
[[nodiscard]] std::vector<HidData> BuildElements(const ReportDescriptor& descriptor, std::size_t collection,
                                                 ReportType type);

// Decodes one report (byte 0 = report ID, 0 when the descriptor uses none)
// into the elements whose report ID equals byte 0. Elements of other reports
// are untouched. Returns false when a value element could not be decoded (the
// report is too short for it); elements decoded before it keep their values.
[[nodiscard]] bool UnpackReport(std::span<const std::uint8_t> report, const ReportDescriptor& descriptor,
                                std::span<HidData> elements);

// The event code a device sent: the first usage of the first element after a
// successful unpack (0 when there is none).
std::uint16_t FirstUsage(std::span<const HidData> elements);

} // namespace holta::hid
