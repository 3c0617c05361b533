/*
 * Runs the program. It parses the arguments, handles usage errors and --help before Qt starts, and
 * sets the Qt environment: the offscreen platform for screenshots and the default log filter. It
 * then loads fonts and the theme, builds Application and starts it. In screenshot mode a private
 * lock folder lets it run beside a normal copy, and the screenshot chain ends the event loop with
 * its own exit code.
 */
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/FontLoader.h"
#include "app/Screenshots.h"
#include "shell/ui/UiLoader.h"
#include "store/ProcessGuards.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {
// Joins the dark and main sheets in that order, each followed by a newline. A sheet that cannot be
// opened is skipped, so the result may be empty.
QString ReadTheme() {
    QString sheet;
    const QDir skin(holta::shell::UiLoader::SkinFolder());
    for (const QString& name : {QStringLiteral("theme/dark.qss"), QStringLiteral("theme/main.qss")}) {
        QFile file(skin.filePath(name));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            sheet += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
    }
    return sheet;
}
} // namespace

int main(int argc, char** argv) {
    // A save beyond `ulimit -f` fails and is reported instead of ending the program.
    holta::store::IgnoreFileSizeSignal();
    QStringList args;
    // argv[0], the program name, is left out, as ParseAppOptions expects.
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    QString error;
    const auto options = holta::app::ParseAppOptions(args, error);
    if (!options) {
        // A usage error prints the reason and the usage text, then exits with 2.
        std::fprintf(stderr, "holta-wvn52: %s\n%s", qPrintable(error), holta::app::AppUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(holta::app::AppUsage(), stdout);
        return 0;
    }
    // Screenshots need no display unless the caller chose a platform.
    if (!options->screenshotDir.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        // Diagnostics are for developers: QT_LOGGING_RULES="holta.*.debug=true" shows them.
        QLoggingCategory::setFilterRules(QStringLiteral("holta.*.debug=false"));
    }
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HOLTA-wvn52"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    // Closing the window does not end the program; the event loop ends through exitRequested or
    // the screenshot callback.
    QApplication::setQuitOnLastWindowClosed(false);
    // Fonts come from data/Font beside the executable, and a missing folder adds none.
    holta::app::LoadApplicationFonts(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("data/Font")));
    qtApp.setStyleSheet(ReadTheme());

    // Screenshots run beside a possible real copy: they use their own lock.
    // The folder is removed again when main ends.
    std::optional<QTemporaryDir> screenshotLockFolder;
    if (!options->screenshotDir.isEmpty()) {
        // The XXXXXX part is replaced by QTemporaryDir to make a unique folder name.
        screenshotLockFolder.emplace(QDir::tempPath() + QStringLiteral("/holta-wvn52-screenshots-XXXXXX"));
    }
    const QString instanceFolder = screenshotLockFolder ? screenshotLockFolder->path() : QString();
    holta::app::Application app(*options, instanceFolder);
    QObject::connect(&app, &holta::app::Application::exitRequested, &qtApp, &QApplication::quit);
    if (!app.Start()) {
        return 0;
    }
    if (!options->screenshotDir.isEmpty()) {
        // The callback ends the event loop with the screenshot exit code, 0 or 1.
        holta::app::TakeScreenshots(app, options->screenshotDir, [](int code) { QApplication::exit(code); });
    }
    const int code = QApplication::exec();
    // Usually finds everything already stopped; it covers loop exits that did not go through
    // exitRequested.
    app.Shutdown();
    return code;
}
