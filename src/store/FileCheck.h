#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace holta::store {

// The verdict on a file the user hands in (an import, a file to apply). Every
// text names the file and the member that is wrong, ready for the user.
struct FileCheck {
    std::string problem;               // empty when the file may be used
    std::vector<std::string> warnings; // what is used with a change (a value clamped)

    [[nodiscard]] bool Accepted() const { return problem.empty(); }
};

// Builds the "where" of a message: "Device"[0]."LightInfo"."Red".
class JsonLocation {
public:
    JsonLocation() = default;
    [[nodiscard]] JsonLocation Member(const char* key) const;
    [[nodiscard]] JsonLocation Element(unsigned index) const;
    [[nodiscard]] const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// "<file>: <what>" for messages about one file.
[[nodiscard]] std::string AboutFile(const std::filesystem::path& file, const std::string& what);

} // namespace holta::store
