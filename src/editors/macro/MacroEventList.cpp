/*
 * Keeps the edited macro's events together with a selected row, shifting the selection on each
 * insert, remove and move so it stays on the same event while that event survives.
 */
#include "editors/macro/MacroEventList.h"

#include <iterator>
#include <utility>

namespace holta::editors {

void CMacroEventList::Select(int row) {
    m_selected = IsRow(row) ? row : -1;
}

void CMacroEventList::Assign(std::vector<store::MacroEvent> events) {
    // A file made elsewhere may hold more than the limit: it is shown whole
    // (cutting it would lose steps at the next save), only nothing can be added.
    m_events = std::move(events);
    m_selected = -1;
}

void CMacroEventList::Clear() {
    m_events.clear();
    m_selected = -1;
}

bool CMacroEventList::Insert(int row, const store::MacroEvent& event) {
    if (IsFull() || row < 0 || row > Size()) {
        return false;
    }
    m_events.insert(m_events.begin() + row, event);
    // With row 2 selected, an insert at 2 moves the selection to 3, still on the same event.
    if (m_selected >= row) {
        ++m_selected;
    }
    return true;
}

void CMacroEventList::Remove(int row) {
    if (!IsRow(row)) {
        return;
    }
    m_events.erase(m_events.begin() + row);
    if (m_selected == row) {
        m_selected = -1;
    } else if (m_selected > row) {
        --m_selected;
    }
}

void CMacroEventList::Move(int from, int to) {
    if (!IsRow(from) || !IsRow(to) || from == to) {
        return;
    }
    const store::MacroEvent moved = m_events[Index(from)];
    m_events.erase(m_events.begin() + from);
    // Erasing first shifts the later rows up, so the insert puts the event exactly at row `to` of
    // the final list.
    m_events.insert(m_events.begin() + to, moved);
    if (m_selected == from) {
        m_selected = to;
    } else if (from < m_selected && m_selected <= to) {
        --m_selected;
    } else if (to <= m_selected && m_selected < from) {
        ++m_selected;
    }
}

void CMacroEventList::SetDelay(int row, std::uint32_t delay) {
    if (IsRow(row)) {
        // Stored as given; no limit is applied here.
        m_events[Index(row)].delay = delay;
    }
}

void CMacroEventList::ReplaceKeepingDelay(int row, const store::MacroEvent& event) {
    if (!IsRow(row)) {
        return;
    }
    store::MacroEvent& target = m_events[Index(row)];
    // Only these three fields are copied; the delay and every other field of the row stay.
    target.type = event.type;
    target.button = event.button;
    target.down = event.down;
}

} // namespace holta::editors
