// Parses the input as a report descriptor and, when it parses, decodes the
// rest of the input as reports for every collection and report type.
//
// Input layout: [2-byte little-endian descriptor length][descriptor][reports],
// where the reports are a sequence of [1-byte length][bytes].

#include "devicelink/hid/HidReport.h"
#include "devicelink/hid/ReportDescriptor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace holta::hid;
    if (size < 2) {
        return 0;
    }
    const std::span<const std::uint8_t> input(data, size);
    const std::size_t descriptorLength = std::min<std::size_t>(input[0] | (std::size_t{input[1]} << 8), size - 2);
    const auto descriptorBytes = input.subspan(2, descriptorLength);
    auto reports = input.subspan(2 + descriptorLength);

    const auto descriptor = ParseReportDescriptor(descriptorBytes);
    if (!descriptor) {
        return 0;
    }

    std::vector<std::vector<HidData>> elementSets;
    for (std::size_t c = 0; c < descriptor->collections.size(); ++c) {
        for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) {
            elementSets.push_back(BuildElements(*descriptor, c, type));
        }
    }
    while (!reports.empty()) {
        const std::size_t length = std::min<std::size_t>(reports[0], reports.size() - 1);
        const auto report = reports.subspan(1, length);
        reports = reports.subspan(1 + length);
        for (auto& elements : elementSets) {
            (void)UnpackReport(report, *descriptor, elements);
            (void)FirstUsage(elements);
        }
    }
    return 0;
}
