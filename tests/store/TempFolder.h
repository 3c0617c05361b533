/*
 * Gives each test its own temporary folder and small file helpers. TempFolder creates a unique
 * folder with mkdtemp under the system temp path and removes it with everything inside when it
 * goes out of scope, ignoring removal errors. Copying is deleted so only one object removes a
 * given folder. Label turns text into a readable test name, and WriteText and ReadText move whole
 * files.
 */
#pragma once

#include "store/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace holta::store::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holta-store-XXXXXX").string();
        // On failure m_path stays empty.
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing in the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// A test-name-friendly label: letters and digits kept, any other byte as
// '_' and its two hex digits, so that different texts keep different names.
inline std::string Label(std::string_view text) {
    std::string label;
    // Only the first 48 characters are used; for example `{"c"` becomes "_7B_22c_22".
    for (const char c : text.substr(0, 48)) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            label += c;
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            label += '_';
            label += kHex[byte >> 4];
            label += kHex[byte & 0x0F];
        }
    }
    // An empty text becomes "empty" so a test name is never blank.
    return label.empty() ? "empty" : label;
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    // Binary mode writes the bytes unchanged; write errors are not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
    // A missing or unreadable file reads as "<missing>", so comparisons fail visibly instead of
    // throwing.
    return ReadWholeFile(file).value_or("<missing>");
}

} // namespace holta::store::test
