/*
 * Draws device list entries and power panels into PNG files on a dark background for people to
 * inspect by eye. `EnglishTexts` gives each widget the texts from the English language file, and
 * `DarkColumn` stacks the widgets in a styled column and renders it at twice its size. The tests
 * only assert that an image came out and could be saved.
 */
#include "editors/devicelist/CDeviceOptionUI.h"
#include "editors/devicelist/CMpDevicePowerUI.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace holta::editors {
namespace {

// The shipped English texts.
std::function<QString(const QString&)> EnglishTexts() {
    // `HOLTA_SOURCE_DATA_DIR` is a string literal macro, pasted onto the relative path at compile
    // time.
    QFile file(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/lang/en.json"));
    QJsonObject texts;
    // If the file cannot be opened, `texts` stays empty and the lookup returns an empty string for
    // every key, so the render still runs, just without texts.
    if (file.open(QIODevice::ReadOnly)) {
        texts = QJsonDocument::fromJson(file.readAll()).object();
    }
    // The object is captured by value, so the lookup still works after this function returns.
    return [texts](const QString& key) { return texts.value(key).toString(); };
}

// A dark window like the main window's device column.
struct DarkColumn {
    QWidget window;
    // Widgets added to this layout become children of `window`, which is why the entries and
    // panels created with `new` below are never deleted by hand.
    QVBoxLayout* column = new QVBoxLayout(&window);

    DarkColumn() {
        window.setObjectName(QStringLiteral("column"));
        window.setStyleSheet(QStringLiteral("#column { background: #14161b; }"));
        window.setAutoFillBackground(true);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(8);
    }
    // Drawn at twice the size, so that the small pictures can be judged.
    QImage Render(int width) {
        // The height comes from the size hint, so the column grows with however many rows were
        // added.
        window.resize(width, window.sizeHint().height());
        window.show();
        QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        // With a ratio of 2 the widget paints at its logical size, scaled up: a width of 232 gives
        // a 464-pixel-wide image.
        image.setDevicePixelRatio(2);
        // Filled with the column's own background colour, so areas the widgets do not paint do not
        // show as transparent.
        image.fill(QColor(0x14, 0x16, 0x1b));
        window.render(&image);
        return image;
    }
};

// Renders the widgets to PNG files so they can be looked at; checks only that
// the pictures were drawn.
TEST(DeviceListRender, EntriesOfEveryKind) {
    DarkColumn dark;
    const auto texts = EnglishTexts();
    struct Row {
        int kind;
        int subKind;
        const char* status;
        bool selected;
        bool synchro;
    };
    // Covers selected and synchronised entries, an empty status text and a sub-kind other than 0,
    // plus kinds 5, 7 and 0.
    for (const Row& row :
         {Row{1, 0, "Connected by cable", true, false}, Row{2, 0, "Wireless receiver", false, true},
          Row{3, 0, "", false, false}, Row{3, 1, "Connected by cable", false, true},
          Row{7, 0, "Connected by cable", false, false}, Row{5, 0, "", false, false},
          Row{0, 0, "", false, false}}) {
        auto* entry = new CDeviceOptionUI;
        entry->SetTextLookup(texts);
        entry->SetKind(row.kind, row.subKind);
        entry->SetStatusText(QString::fromLatin1(row.status));
        entry->ShowSynchronisedOption(row.synchro);
        entry->SetSynchronised(row.synchro);
        entry->Select(row.selected);
        dark.column->addWidget(entry);
    }
    const QImage image = dark.Render(232);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral("/tmp/devicelist_entries.png")));
}

TEST(DeviceListRender, PowerPanels) {
    DarkColumn dark;
    const auto texts = EnglishTexts();
    struct Row {
        int kind;
        std::vector<std::uint8_t> bytes;
    };
    // Rows with four bytes set byte 3, the wireless flag. The kind 3 rows add byte 5, the phone
    // code, and code 7 falls to the no-device picture.
    const std::vector<Row> rows{
        {2, {80, 2, 0, 1}}, {2, {45, 1, 0, 1}},       {2, {15, 1, 0, 0}},       {1, {100, 0, 0, 0}},
        {1, {8, 2, 0, 0}},  {3, {60, 2, 0, 0, 0, 1}}, {3, {60, 1, 0, 1, 0, 2}}, {3, {60, 0, 0, 0, 0, 7}},
    };
    for (const Row& row : rows) {
        auto* panel = new CMpDevicePowerUI;
        panel->SetTextLookup(texts);
        panel->SetKindAndPowerFlag(row.kind, true);
        panel->ShowStatus(row.bytes);
        dark.column->addWidget(panel);
    }
    const QImage image = dark.Render(300);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral("/tmp/devicelist_power.png")));
}

} // namespace
} // namespace holta::editors
