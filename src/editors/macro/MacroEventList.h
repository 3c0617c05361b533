#pragma once

#include "editors/macro/MacroLimits.h"
#include "store/MacroEvent.h"

#include <cstddef>
#include <vector>

namespace holta::editors {

// The events of the macro being edited, in playing order, and the selected
// row (-1 for none). Each event's delay is the wait after it. Inserting into
// a list of kMaxMacroEvents or more is refused.
class CMacroEventList {
public:
    [[nodiscard]] int Size() const { return static_cast<int>(m_events.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_events.empty(); }
    [[nodiscard]] bool IsFull() const { return Size() >= kMaxMacroEvents; }
    [[nodiscard]] int Room() const { return kMaxMacroEvents - Size(); }
    [[nodiscard]] const store::MacroEvent& At(int row) const { return m_events[Index(row)]; }
    [[nodiscard]] const std::vector<store::MacroEvent>& Events() const { return m_events; }

    [[nodiscard]] int Selected() const { return m_selected; }
    [[nodiscard]] bool HasSelection() const { return m_selected >= 0; }
    // Out-of-range rows clear the selection.
    void Select(int row);

    // Replaces everything and selects nothing.
    void Assign(std::vector<store::MacroEvent> events);
    void Clear();
    // False (and nothing changed) when the list is full or `row` is outside 0..Size().
    [[nodiscard]] bool Insert(int row, const store::MacroEvent& event);
    void Remove(int row);
    // Moves `from` to `to` (both valid rows); the selection follows a moved selected row.
    void Move(int from, int to);
    void SetDelay(int row, std::uint32_t delay);
    // Takes the kind of `event` (type, button, action) and keeps the row's delay.
    void ReplaceKeepingDelay(int row, const store::MacroEvent& event);

    [[nodiscard]] bool IsRow(int row) const { return row >= 0 && row < Size(); }

private:
    [[nodiscard]] static std::size_t Index(int row) { return static_cast<std::size_t>(row); }

    std::vector<store::MacroEvent> m_events;
    int m_selected = -1;
};

} // namespace holta::editors
