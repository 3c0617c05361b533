#include "store/JsonAccess.h"

#include <cmath>
#include <limits>

namespace holta::store::json {
namespace {

const Json::Value& NullValue() {
    static const Json::Value null;
    return null;
}

} // namespace

const Json::Value& Get(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return NullValue();
    }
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
    return object[key];
}

std::int64_t ToInt(const Json::Value& value, std::int64_t fallback) {
    if (value.isInt64()) {
        return value.asInt64();
    }
    if (value.isUInt64()) {
        return static_cast<std::int64_t>(value.asUInt64());
    }
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    if (value.isDouble()) {
        const double d = value.asDouble();
        constexpr double limit = 9.2e18;
        if (std::isfinite(d) && d > -limit && d < limit) {
            return static_cast<std::int64_t>(d);
        }
    }
    return fallback;
}

std::uint8_t ToByte(const Json::Value& value) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(ToInt(value)) & 0xFFU);
}

std::uint16_t ToWord(const Json::Value& value) {
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(ToInt(value)) & 0xFFFFU);
}

std::int32_t ToInt32(const Json::Value& value) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(ToInt(value)) & 0xFFFFFFFFU));
}

bool ToBool(const Json::Value& value) {
    if (value.isBool()) {
        return value.asBool();
    }
    if (value.isNumeric()) {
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
    return MakeArray(array)[index];
}

Json::ArrayIndex Count(const Json::Value& value) {
    return value.isArray() ? value.size() : 0;
}

} // namespace holta::store::json
