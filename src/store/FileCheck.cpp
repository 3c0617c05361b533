/*
 * Builds the quoted, dotted and bracketed member paths used in messages about user files; each
 * call returns a new location, so one parent can be extended in several directions.
 */
#include "store/FileCheck.h"

namespace holta::store {

JsonLocation JsonLocation::Member(const char* key) const {
    JsonLocation next = *this;
    // Only a member that follows something gets a dot, and indexes never do:
    // Member("Device").Element(0).Member("Red") gives "Device"[0]."Red".
    if (!next.m_text.empty()) {
        next.m_text += '.';
    }
    next.m_text += '"';
    next.m_text += key;
    next.m_text += '"';
    return next;
}

JsonLocation JsonLocation::Element(unsigned index) const {
    JsonLocation next = *this;
    next.m_text += '[' + std::to_string(index) + ']';
    return next;
}

std::string AboutFile(const std::filesystem::path& file, const std::string& what) {
    return file.string() + ": " + what;
}

} // namespace holta::store
