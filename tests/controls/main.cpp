// The controls need a QApplication; gtest's own main has none.
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {

// The program's dark theme in broad strokes, so that rendered controls look
// as they will in the program.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(24, 26, 31));
    p.setColor(QPalette::WindowText, QColor(220, 224, 230));
    p.setColor(QPalette::Base, QColor(17, 19, 23));
    p.setColor(QPalette::AlternateBase, QColor(30, 33, 39));
    p.setColor(QPalette::Text, QColor(220, 224, 230));
    p.setColor(QPalette::Button, QColor(40, 44, 52));
    p.setColor(QPalette::ButtonText, QColor(225, 228, 234));
    p.setColor(QPalette::Light, QColor(90, 96, 108));
    p.setColor(QPalette::Mid, QColor(55, 60, 70));
    p.setColor(QPalette::Shadow, QColor(5, 6, 8));
    p.setColor(QPalette::Highlight, QColor(0, 170, 255));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // Test discovery runs without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
