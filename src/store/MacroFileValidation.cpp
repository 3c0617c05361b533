/*
 * Checks a parsed macro document event by event and yields a FileCheck holding either one problem
 * or a list of warnings. CheckMacroDocument first checks the top-level object and the event count,
 * then runs EventProblem on each element in order. The first problem stops the scan and drops the
 * warnings gathered so far. EventProblem tests Type, Button, Action and Delay in that order and
 * returns the first failing message, naming the member through JsonLocation and quoting the value
 * with ValueText. Delays are read with the same MacroDelayValue that playback uses, so validation
 * and playback agree on every value.
 */
#include "store/MacroFileValidation.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/MacroEvent.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace holta::store {

namespace {

// The only Button values allowed for type 1: one single button bit each.
constexpr std::array<std::int64_t, 5> kMouseButtons{1, 2, 4, 8, 16};

bool KnownType(std::int64_t type) {
    return type == 1 || type == 4 || type == 5 || type == 9 || type == 10;
}

// An integer member, or nothing when it is absent or not a whole number.
std::optional<std::int64_t> WholeNumber(const Json::Value& value) {
    // true and false are refused outright rather than read as 1 or 0.
    if (value.isBool() || !value.isNumeric()) {
        return std::nullopt;
    }
    if (value.isInt64()) {
        return value.asInt64();
    }
    // Reached only for integers above the int64 range. Mapping them to the maximum makes every
    // range check below fail.
    if (value.isUInt64()) {
        return std::numeric_limits<std::int64_t>::max(); // far above every range checked here
    }
    const double d = value.asDouble();
    // A double must hold a whole value: 2.0 is taken as 2, while 2.5 gives nothing.
    if (d != static_cast<double>(static_cast<std::int64_t>(d))) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
}

// Renders a value for messages: strings are quoted, null reads as "missing", and objects, arrays
// and booleans read as "not a number". For example, an absent Type gives "... is missing, not a
// known event type".
std::string ValueText(const Json::Value& value) {
    if (value.isString()) {
        return '"' + value.asString() + '"';
    }
    if (value.isUInt64()) {
        return std::to_string(value.asUInt64());
    }
    if (value.isInt64()) {
        return std::to_string(value.asInt64());
    }
    if (value.isNull()) {
        return "missing";
    }
    // Non-integral numbers print through std::to_string, so 2.5 appears as "2.500000".
    return value.isNumeric() ? std::to_string(value.asDouble()) : "not a number";
}

// The problem of one event, empty when it may be used.
std::string EventProblem(const Json::Value& event, const JsonLocation& at, std::vector<std::string>& warnings,
                         const std::filesystem::path& file) {
    // A non-object element is refused before any member is read.
    if (!event.isObject()) {
        return at.Text() + " is not an event object";
    }
    const Json::Value& typeValue = json::Get(event, "Type");
    const auto type = WholeNumber(typeValue);
    if (!type || !KnownType(*type)) {
        return at.Member("Type").Text() + " is " + ValueText(typeValue) +
               ", not a known event type (1 mouse button, 4/5 mouse move, 9 modifier, 10 key)";
    }
    const Json::Value& buttonValue = json::Get(event, "Button");
    const auto button = WholeNumber(buttonValue);
    // Only reached with a known type, so dereferencing type is valid here.
    if (*type == 1) {
        if (!button ||
            std::find(kMouseButtons.begin(), kMouseButtons.end(), *button) == kMouseButtons.end()) {
            return at.Member("Button").Text() + " is " + ValueText(buttonValue) +
                   ", not a mouse button (1, 2, 4, 8 or 16)";
        }
    } else if (!button || *button < 0 || *button > 0xFF) {
        // Every other type must fit the device record's single button byte.
        return at.Member("Button").Text() + " is " + ValueText(buttonValue) + ", not a number from 0 to 255";
    }
    const std::string action = json::ToText(json::Get(event, "Action"));
    // The comparison is exact, so "Down" or "DOWN" is refused.
    if (action != "down" && action != "up") {
        return at.Member("Action").Text() + " is " + ValueText(json::Get(event, "Action")) +
               ", not \"down\" or \"up\"";
    }
    const Json::Value& delay = json::Get(event, "Delay");
    // Delay text that is not a number reads as 0 and passes. Only a negative result is refused.
    const std::int64_t wait = MacroDelayValue(delay);
    if (wait < 0) {
        return at.Member("Delay").Text() + " is " + ValueText(delay) + ", a negative delay";
    }
    // Too long is only a warning. The event is still accepted and later clamped to 65535 by
    // ParseMacroDelay.
    if (wait > std::int64_t{kMaxMacroDelay}) {
        warnings.push_back(AboutFile(file, at.Member("Delay").Text() + " is " + ValueText(delay) +
                                               " ms, more than the device holds; it plays as 65535 ms"));
    }
    return {};
}

} // namespace

// Builds a FileCheck through a series of early returns: a non-object document, a missing or
// non-array "Events", too many events, or the first bad event each set `problem` and stop.
// Otherwise only the warnings remain.
FileCheck CheckMacroDocument(const Json::Value& document, const std::filesystem::path& file) {
    FileCheck result;
    if (!document.isObject()) {
        result.problem = AboutFile(file, "is not a macro file (no JSON object could be read)");
        return result;
    }
    const Json::Value& events = json::Get(document, "Events");
    const JsonLocation at = JsonLocation().Member("Events");
    if (!events.isArray()) {
        result.problem =
            AboutFile(file, at.Text() + (events.isNull() ? " is missing" : " is not a list of events"));
        return result;
    }
    // The count is bounded before any event is examined, so an oversized list is refused without
    // scanning it.
    if (events.size() > static_cast<Json::ArrayIndex>(kMaxMacroEvents)) {
        result.problem =
            AboutFile(file, at.Text() + " holds " + std::to_string(events.size()) +
                                " events; a macro holds at most " + std::to_string(kMaxMacroEvents));
        return result;
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        std::string problem = EventProblem(events[i], at.Element(i), result.warnings, file);
        if (!problem.empty()) {
            result.problem = AboutFile(file, problem);
            // A refused document carries only its problem, never warnings from events checked
            // before it.
            result.warnings.clear();
            return result;
        }
    }
    return result;
}

FileCheck CheckMacroFile(const std::filesystem::path& file) {
    // Whatever ReadJsonFile returns goes through the same checks, so anything that is not a JSON
    // object is refused by the first test.
    return CheckMacroDocument(ReadJsonFile(file), file);
}

} // namespace holta::store
