/*
 * Provides gtest fixtures over the default device simulation. SimFixture owns the simulation and
 * turns a node and collection number into the transport path, reporting a test failure when none
 * exists. Collection 4 is used for commands and 3 for events. KeyboardChannelFixture opens its
 * command channel over the wired keyboard node or the receiver node, marks it connected with the
 * matching mode, then clears the keyboard's received frames.
 */
#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "sim/SimTransport.h"

#include <gtest/gtest.h>

#include <string>

namespace holta::test {

// The default simulation and helpers to reach a node's collections.
struct SimFixture : ::testing::Test {
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();

    std::string CollectionPath(int node, std::uint16_t collection) const {
        std::string path = sim.transport->CollectionPath(node, collection);
        // A missing collection is a non-fatal failure; the empty path is still returned and the
        // caller's open then fails.
        if (path.empty()) {
            ADD_FAILURE() << "node " << node << " has no collection " << collection;
        }
        return path;
    }
    std::string CommandPath(int node) const { return CollectionPath(node, 4); }
    std::string EventPath(int node) const { return CollectionPath(node, 3); }

    // Frames of one command code the firmware received.
    static std::vector<std::array<std::uint8_t, 64>> FramesWithCode(const sim::SimFirmware& firmware,
                                                                     std::uint8_t code) {
        std::vector<std::array<std::uint8_t, 64>> frames;
        for (const auto& f : firmware.ReceivedFrames()) {
            // Byte 3 of each 64-byte frame holds the command code.
            if (f[3] == code) {
                frames.push_back(f);
            }
        }
        return frames;
    }
};

// A fixture with a keyboard command channel over the simulator.
struct KeyboardChannelFixture : SimFixture {
    link::CommandChannel channel;

    void ConnectWired() {
        // ASSERT_TRUE leaves only this helper on failure; the calling test keeps running.
        ASSERT_TRUE(channel.Wired().Open(*sim.transport, CommandPath(sim.keyboardNode)));
        channel.SetConnected(true);
        // Mode 1 is used for the wired path and mode 2 for the receiver.
        channel.SetConnectionMode(1);
        // Clearing here means later checks see only frames sent after connecting.
        sim.keyboard->ClearReceivedFrames();
    }
    void ConnectReceiver() {
        ASSERT_TRUE(channel.Receiver().Open(*sim.transport, CommandPath(sim.keyboardReceiverNode)));
        channel.SetConnected(true);
        channel.SetConnectionMode(2);
        sim.keyboard->ClearReceivedFrames();
    }
};

} // namespace holta::test
