#pragma once

#include <QString>
#include <cstdint>

namespace holta::editors {

// A colour component typed into an edit: the decimal number, 255 when it is
// larger, 0 when the edit is empty or holds no number.
[[nodiscard]] int ParseColourComponent(const QString& text);

// Which audio colour is edited after the user's choice: 1 the foreground,
// 0 the background. `selector` is the record's value (anything but 0 counts
// as 1), `background` and `foreground` the states of the two options.
[[nodiscard]] std::uint8_t NextColourSelector(std::uint8_t selector, bool background, bool foreground);

// `value` limited to 0..`top` for showing it in a control of that range.
[[nodiscard]] int ClampToRange(int value, int top);

} // namespace holta::editors
