#pragma once

#include <cstdint>
#include <json/value.h>
#include <string>

namespace holta::store::json {

// Type-checked access to documents that come from files. A member of the
// wrong type reads as the caller's default instead of throwing.

// The member `key` of `object`, or null when `object` is not an object or
// lacks the member. Never adds anything to the tree.
[[nodiscard]] const Json::Value& Get(const Json::Value& object, const char* key);
// Element `index` of `array`, or null when it is not an array or too short.
[[nodiscard]] const Json::Value& At(const Json::Value& array, Json::ArrayIndex index);

// The member `key` of `object`, added as null when absent. Used by the
// profile readers, whose lookups leave the members they looked for behind
// (a later save then writes them as null). A non-object yields a detached null.
[[nodiscard]] const Json::Value& Touch(Json::Value& object, const char* key);

// Numbers never wrap: a value outside the field's range is held at its
// nearest end (a stored 300 reads as 255, -1 as 0), so a damaged file cannot
// turn a large value into a small one.
[[nodiscard]] std::int64_t ToInt(const Json::Value& value, std::int64_t fallback = 0);
[[nodiscard]] std::uint8_t ToByte(const Json::Value& value);  // 0-255
[[nodiscard]] std::uint16_t ToWord(const Json::Value& value); // 0-65535
[[nodiscard]] std::int32_t ToInt32(const Json::Value& value); // signed 32-bit range
[[nodiscard]] bool ToBool(const Json::Value& value);          // true/false, or non-zero number
[[nodiscard]] std::string ToText(const Json::Value& value, const std::string& fallback = {});

// For writers: turns `value` into an object (or array) when it is anything
// else, so that member or element assignment cannot throw, and returns it.
Json::Value& MakeObject(Json::Value& value);
Json::Value& MakeArray(Json::Value& value);
// Member `key` of `object` (made an object first).
Json::Value& Member(Json::Value& object, const char* key);
// Element `index` of `array` (made an array first), extending it with nulls.
Json::Value& Element(Json::Value& array, Json::ArrayIndex index);

// Number of elements when `value` is an array, else 0.
[[nodiscard]] Json::ArrayIndex Count(const Json::Value& value);

} // namespace holta::store::json
