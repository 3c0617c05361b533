/*
 * Builds the default simulation, a device manager with its startup pages and a discovery object on
 * the same transport and slot list. It then runs one discovery pass and picks out the connected
 * page record of one device kind. The tested page is made from that record and the data folders,
 * and it loads its profile from a temporary user folder. Teardown frees the page first, then
 * discovery, then the manager. ReadAll starts a read from the device and waits, while Qt events
 * run, until the page is no longer busy.
 */
#pragma once

#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "sim/SimTransport.h"
#include "store/DataFolders.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace holta::devices::test {

inline QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The default simulation behind a device manager and the page of one device
// kind made as the window makes it, with its profile "test.Json" in a
// temporary user folder.
template <typename Page, link::DeviceKind kKind>
struct DevicePageFixture : ::testing::Test {
    static constexpr int kWorkerBoundMs = 15000;

    QTemporaryDir userData;
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::InterfaceSlotList slotList;
    std::unique_ptr<link::DeviceManager> manager;
    std::unique_ptr<link::Discovery> discovery;
    std::unique_ptr<Page> page;
    link::DevicePageRecord* record = nullptr;

    store::DataFolders Folders() const {
        return {HOLTA_SOURCE_DATA_DIR "/DefaultData", userData.path().toStdString(),
                userData.filePath(QStringLiteral("config")).toStdString()};
    }

    void SetUp() override {
        manager = std::make_unique<link::DeviceManager>(*sim.transport, slotList);
        manager->CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, *manager);
        Pass();
        // When several pages have this kind, the last one is kept.
        for (link::DevicePageRecord* candidate : manager->Pages()) {
            if (candidate->kind == static_cast<std::uint16_t>(kKind)) {
                record = candidate;
            }
        }
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->channel.IsConnected());
        record->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
        // The page takes the record by reference, so the manager must outlive it. TearDown
        // therefore resets the page before the manager.
        page = std::make_unique<Page>(*record, Folders());
        page->LoadProfile(ProfilePath());
    }
    void TearDown() override {
        page.reset();
        discovery.reset();
        manager.reset();
    }
    // The result of the pass is dropped, and SetUp checks the connection itself.
    void Pass() { [[maybe_unused]] const bool settled = discovery->RunOnce(); }

    std::filesystem::path ProfilePath() const {
        return std::filesystem::path(userData.path().toStdString()) /
               std::string(store::KindFolderName(static_cast<int>(kKind))) / "test.Json";
    }
    bool WaitIdle() const {
        // qWaitFor keeps running Qt events while it polls, for at most kWorkerBoundMs (15 s).
        return QTest::qWaitFor([this] { return !page->IsBusy(); }, kWorkerBoundMs);
    }
    void ReadAll() {
        page->ReadAllFromDevice();
        // The page must be busy at once, which shows the read runs in the background. A failed
        // ASSERT here only leaves this helper.
        ASSERT_TRUE(page->IsBusy());
        ASSERT_TRUE(WaitIdle());
    }
};

} // namespace holta::devices::test
