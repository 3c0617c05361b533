#pragma once

#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyboardDefaultLayout.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "sim/FactoryLayout.h"
#include "store/MacroStore.h"
#include "support/SimFixture.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace holta::devices::test {

inline constexpr std::uint16_t kKeyboardKind = static_cast<std::uint16_t>(link::DeviceKind::Keyboard);

// A keyboard over the simulator, read once as the page does on arrival, with
// a factory key list and a macro store in a temporary folder.
struct KeyboardModelFixture : holta::test::KeyboardChannelFixture {
    QTemporaryDir folder;
    store::CMacroStore macros{folder.path().toStdString()};
    link::ReadAllResult readAll;
    KeyboardMaps maps;
    std::vector<store::KeyMapEntry> keys = FactoryKeyList();

    static std::vector<store::KeyMapEntry> FactoryKeyList() {
        std::vector<store::KeyMapEntry> list(kKeyboardLayoutKeys);
        for (std::size_t j = 0; j < list.size(); ++j) {
            const auto index = static_cast<std::uint16_t>(j);
            list[j].current = {index, KeyboardDefaultCode(j), 0};
            list[j].defaults = list[j].current;
        }
        return list;
    }

    void Attach(bool receiver = false) {
        channel.SetEndTransferDelay(std::chrono::milliseconds(0));
        if (receiver) {
            ConnectReceiver();
        } else {
            ConnectWired();
        }
        readAll = link::ReadAll(channel, kKeyboardKind);
        ASSERT_EQ(readAll.result, link::kOk);
        maps = BuildKeyboardMaps(readAll);
        sim.keyboard->ClearReceivedFrames();
        m_beginsBefore = sim.keyboard->BeginTransferCount();
        m_endsBefore = sim.keyboard->EndTransferCount();
    }

    // Begin and end frames since Attach.
    int Begins() const { return sim.keyboard->BeginTransferCount() - m_beginsBefore; }
    int Ends() const { return sim.keyboard->EndTransferCount() - m_endsBefore; }

    // Adds a macro of `events` key strokes; returns its number.
    int AddMacro(int events) {
        const std::optional<int> index = macros.NewMacro();
        EXPECT_TRUE(index.has_value());
        std::vector<store::MacroEvent> list;
        for (int i = 0; i < events; ++i) {
            list.push_back({10, static_cast<std::uint8_t>(0x04 + i % 26), i % 2 == 0, 20});
        }
        EXPECT_TRUE(macros.SaveMacro(*index, list));
        return *index;
    }

    // The 3 bytes the simulated keyboard holds at the position of layout key `j`.
    store::KeyCode DeviceCodeOfLayout(std::size_t j) const {
        const auto table = sim.keyboard->KeyTable();
        const std::size_t k = sim::KeyboardPositionOfLayout(j);
        return {table[3 * k], table[3 * k + 1], table[3 * k + 2]};
    }

private:
    int m_beginsBefore = 0;
    int m_endsBefore = 0;
};

} // namespace holta::devices::test
