/*
 * Implements tolerant accessors over JsonCpp trees. Lookups return one shared static null instead
 * of throwing or inserting; only Touch inserts. Numeric conversions go through ToInt and then
 * saturate to the target range. Writer helpers coerce a value to an object or array before
 * indexing, so assignment cannot throw on wrong types.
 */
#include "store/JsonAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace holta::store::json {
namespace {

// A function-local static, so every returned reference to it stays valid for the life of the
// program.
const Json::Value& NullValue() {
    static const Json::Value null;
    return null;
}

} // namespace

const Json::Value& Get(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return NullValue();
    }
    // find with an explicit range looks up without inserting, unlike operator[] on a non-const
    // value.
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found != nullptr ? *found : NullValue();
}

const Json::Value& At(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) {
        return NullValue();
    }
    return array[index];
}

const Json::Value& Touch(Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return NullValue();
    }
    // Non-const operator[] adds the member as null when it is absent.
    return object[key];
}

std::int64_t ToInt(const Json::Value& value, std::int64_t fallback) {
    // isInt64 is true for every integer that fits, so the unsigned branch is reached only by
    // values above the int64 maximum.
    if (value.isInt64()) {
        return value.asInt64();
    }
    if (value.isUInt64()) {
        // Above the signed range: saturate rather than turn into a negative number.
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    if (value.isDouble()) {
        const double d = value.asDouble();
        // The limit sits just under the int64 maximum, so the cast below cannot overflow, and
        // infinities land in the saturating branches. For example 1e19 gives the maximum, 2.9
        // gives 2 and -2.9 gives -2.
        constexpr double limit = 9.2e18;
        if (std::isnan(d)) {
            return fallback;
        }
        if (d >= limit) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (d <= -limit) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(d);
    }
    return fallback;
}

std::uint8_t ToByte(const Json::Value& value) {
    // Strings and nulls read as 0 through ToInt's fallback, and 300 reads as 255.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(ToInt(value), 0, 0xFF));
}

std::uint16_t ToWord(const Json::Value& value) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(ToInt(value), 0, 0xFFFF));
}

std::int32_t ToInt32(const Json::Value& value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ToInt(value), std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool ToBool(const Json::Value& value) {
    if (value.isBool()) {
        return value.asBool();
    }
    if (value.isNumeric()) {
        // ToInt truncates 0.5 to 0, so the double test keeps 0.5 true.
        return ToInt(value) != 0 || (value.isDouble() && value.asDouble() != 0.0);
    }
    return false;
}

std::string ToText(const Json::Value& value, const std::string& fallback) {
    return value.isString() ? value.asString() : fallback;
}

Json::Value& MakeObject(Json::Value& value) {
    if (!value.isObject()) {
        value = Json::Value(Json::objectValue);
    }
    return value;
}

Json::Value& MakeArray(Json::Value& value) {
    if (!value.isArray()) {
        value = Json::Value(Json::arrayValue);
    }
    return value;
}

Json::Value& Member(Json::Value& object, const char* key) {
    return MakeObject(object)[key];
}

Json::Value& Element(Json::Value& array, Json::ArrayIndex index) {
    // Indexing past the end through non-const operator[] extends the array with nulls.
    return MakeArray(array)[index];
}

Json::ArrayIndex Count(const Json::Value& value) {
    return value.isArray() ? value.size() : 0;
}

} // namespace holta::store::json
