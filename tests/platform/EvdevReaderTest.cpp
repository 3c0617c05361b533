/*
 * Checks EvdevReader against a non-blocking pipe that plays the part of an event node. Each test
 * writes raw input_event records built by the stream fixture into the write end and gathers the
 * events the reader's worker thread hands to a Collector. The tests cover how records become key,
 * button and motion events, when timestamps come from the record or from arrival, records that
 * arrive split across reads, a stream that ends, and Start, Stop, restart and destruction.
 * ReaderClosedItsEnd shows whether the reader has closed its end of the pipe.
 */
#include "platform/input/evdev/EvdevReader.h"

#include "EvdevStreamFixture.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace holta::platform::evdev {
namespace {

using test::Bytes;
using test::Record;
using test::Report;

// Collects what the worker hands over; waits are bounded so a fault fails
// the test instead of hanging it.
class Collector {
public:
    // The handler runs on the reader's worker thread, so it appends under the mutex and then wakes
    // any WaitFor. The lambda captures this, so the collector must outlive the reader's use of the
    // handler.
    EvdevReader::Handler Handler() {
        return [this](const InputEvent& event) {
            std::lock_guard lock(m_mutex);
            m_events.push_back(event);
            m_changed.notify_all();
        };
    }
    // Waits at most five seconds for at least count events and returns a copy of all events
    // gathered so far. On timeout it returns the shorter list, so the caller's comparison fails
    // instead of the test hanging.
    std::vector<InputEvent> WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_events.size() >= count; });
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<InputEvent> m_events;
};

// A pipe standing in for an event node: the reader gets the read end.
class EvdevReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With SIGPIPE ignored, a write to a pipe whose read end is closed fails with EPIPE
        // instead of ending the process. ReaderClosedItsEnd depends on this.
        std::signal(SIGPIPE, SIG_IGN);
        int ends[2] = {-1, -1};
        // Both ends are non-blocking and close-on-exec. The fixture keeps the write end in a
        // UniqueFd and holds the read end only as a raw number until PipeSource hands it over.
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        m_readEnd = ends[0];
        m_writeEnd.Reset(ends[1]);
    }

    std::vector<Source> PipeSource(bool monotonicTime = true) {
        std::vector<Source> sources;
        // UniqueFd takes the read end, so the Source and then the reader own it and close it.
        // Passing monotonicTime as false selects arrival stamping, which the arrival-stamp test
        // relies on.
        sources.push_back(Source{UniqueFd(m_readEnd), "pipe", DeviceRoles{true, true}, monotonicTime});
        return sources;
    }

    void Write(const std::vector<std::byte>& bytes) {
        // A short or failed write fails the test on the spot. Nothing retries.
        ASSERT_EQ(::write(m_writeEnd.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Once the reader has closed its end, writing fails with EPIPE.
    bool ReaderClosedItsEnd() {
        const char byte = 0;
        // While the reader still holds its end, the byte is written and the result is false. That
        // byte then stays in the stream as stray input.
        return ::write(m_writeEnd.Get(), &byte, 1) < 0 && errno == EPIPE;
    }

    int m_readEnd = -1;
    UniqueFd m_writeEnd;
    Collector m_collector;
};

// Milliseconds turn into microseconds (100 ms gives 100'000). Key values 1, 2 and 0 give Down,
// Repeat and Up. The REL_X of -4 and the REL_Y of 6 before one report merge into a single
// MotionEvent.
TEST_F(EvdevReaderTest, DeliversKeysButtonsAndMovesFromAStream) {
    EvdevReader reader;
    ASSERT_TRUE(reader.Start(PipeSource(), m_collector.Handler()));
    EXPECT_TRUE(reader.IsRunning());
    Write(Bytes({Record(EV_KEY, KEY_LEFTCTRL, 1, 100), Report(100), Record(EV_KEY, KEY_LEFTCTRL, 2, 600),
                 Report(600), Record(EV_REL, REL_X, -4, 700), Record(EV_REL, REL_Y, 6, 700), Report(700),
                 Record(EV_KEY, BTN_EXTRA, 1, 800), Report(800), Record(EV_KEY, KEY_LEFTCTRL, 0, 900),
                 Report(900)}));
    // Reports produce no events of their own: eleven records yield five events.
    const std::vector<InputEvent> expected = {
        KeyEvent{KEY_LEFTCTRL, KeyAction::Down, 100'000},
        KeyEvent{KEY_LEFTCTRL, KeyAction::Repeat, 600'000},
        MotionEvent{-4, 6, 0, 0, 700'000},
        ButtonEvent{MouseButton::Extra, true, 800'000},
        KeyEvent{KEY_LEFTCTRL, KeyAction::Up, 900'000},
    };
    EXPECT_EQ(m_collector.WaitFor(expected.size()), expected);
    reader.Stop();
    EXPECT_FALSE(reader.IsRunning());
    // Stop has to release the source as well as end the worker.
    EXPECT_TRUE(ReaderClosedItsEnd());
}

TEST_F(EvdevReaderTest, ARecordWrittenInTwoPartsIsOneEvent) {
    EvdevReader reader;
    ASSERT_TRUE(reader.Start(PipeSource(), m_collector.Handler()));
    const auto bytes = Bytes({Record(EV_KEY, KEY_Z, 1, 3), Report(3)});
    // Five bytes is less than one input_event, so the reader first sees an incomplete record. The
    // pause lets it read that fragment before the rest arrives, and it must then join the two
    // parts.
    Write({bytes.begin(), bytes.begin() + 5});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write({bytes.begin() + 5, bytes.end()});
    const std::vector<InputEvent> expected = {KeyEvent{KEY_Z, KeyAction::Down, 3'000}};
    EXPECT_EQ(m_collector.WaitFor(1), expected);
}

TEST_F(EvdevReaderTest, EventsAreStampedOnArrivalWhenTheSourceClockIsNotMonotonic) {
    EvdevReader reader;
    ASSERT_TRUE(reader.Start(PipeSource(false), m_collector.Handler()));
    // before and after bound the arrival time. The 42 ms inside the record must play no part.
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    Write(Bytes({Record(EV_KEY, KEY_Q, 1, 42), Report(42)}));
    const auto events = m_collector.WaitFor(1);
    const auto after = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    ASSERT_EQ(events.size(), 1U);
    const auto& key = std::get<KeyEvent>(events[0]);
    // The stamp must use the steady clock's epoch in microseconds, taken between the write and the
    // handover.
    EXPECT_GE(key.timeUs, before);
    EXPECT_LE(key.timeUs, after);
}

TEST_F(EvdevReaderTest, AStreamThatEndsIsDroppedAndStopStillWorks) {
    EvdevReader reader;
    ASSERT_TRUE(reader.Start(PipeSource(), m_collector.Handler()));
    Write(Bytes({Record(EV_KEY, KEY_X, 1), Report()}));
    // Closing the only write end gives the reader end-of-file after the one record. The reader has
    // to drop that source without ending Stop or IsRunning badly.
    m_writeEnd.Reset();
    EXPECT_EQ(m_collector.WaitFor(1).size(), 1U);
    reader.Stop();
    EXPECT_FALSE(reader.IsRunning());
}

TEST_F(EvdevReaderTest, DestructionStopsAndClosesTheSources) {
    {
        EvdevReader reader;
        // The reader is destroyed at the closing brace without any Stop call.
        ASSERT_TRUE(reader.Start(PipeSource(), m_collector.Handler()));
    }
    EXPECT_TRUE(ReaderClosedItsEnd());
}

TEST_F(EvdevReaderTest, RestartReplacesTheRunningWorker) {
    EvdevReader reader;
    ASSERT_TRUE(reader.Start(PipeSource(), m_collector.Handler()));
    Collector second;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    UniqueFd secondWrite(ends[1]);
    std::vector<Source> sources;
    sources.push_back(Source{UniqueFd(ends[0]), "second", DeviceRoles{true, false}, true});
    // A second Start while the first worker runs must stop it and release the first pipe's read
    // end before it serves the new source and handler.
    ASSERT_TRUE(reader.Start(std::move(sources), second.Handler()));
    EXPECT_TRUE(ReaderClosedItsEnd());
    const auto bytes = Bytes({Record(EV_KEY, KEY_W, 1), Report()});
    // Only the second collector is waited on. Events from the second pipe must reach the new
    // handler.
    ASSERT_EQ(::write(secondWrite.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(second.WaitFor(1).size(), 1U);
}

TEST(EvdevReader, NothingToReadStartsNothing) {
    EvdevReader reader;
    // An empty source list gives Start nothing to watch, so it returns false and starts no worker.
    EXPECT_FALSE(reader.Start({}, [](const InputEvent&) {}));
    EXPECT_FALSE(reader.IsRunning());
    // Stop on a reader that never started must return without error.
    reader.Stop();
}

} // namespace
} // namespace holta::platform::evdev
