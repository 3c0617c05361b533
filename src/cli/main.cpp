/*
 * Entry point of holtactl. It parses the options, sends log and optional frame-trace output to
 * stderr, sweeps stale temporary files, opens a real or simulated session and runs one command
 * chosen by name. Help and option errors return before any of that is installed or opened. The
 * command's exit code passes through the notices object. Afterwards the simulation state is saved,
 * and a failed save turns a success into a failure.
 */
#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliNotices.h"
#include "cli/CliOptions.h"
#include "cli/LightCommand.h"
#include "cli/MacroCommand.h"
#include "cli/ProfileApply.h"
#include "devicelink/Log.h"
#include "store/ProcessGuards.h"
#include "store/StoreLog.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {
// Device-link warnings (a node the user may not open) are worth a line on
// stderr; debug lines only with --verbose.
void InstallLog(bool verbose) {
    // Warnings always reach stderr and other levels only with verbose. %.*s prints the string_view
    // without needing a terminating zero.
    holta::link::SetLogSink([verbose](holta::link::LogLevel level, std::string_view message) {
        if (verbose || level == holta::link::LogLevel::Warning) {
            std::fprintf(stderr, "holtactl: %.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    // The store's diagnostic lines; what the user must hear comes as notices.
    if (verbose) {
        // Without --verbose, no store sink is installed here.
        holta::store::SetStoreLogSink([](std::string_view line) {
            std::fprintf(stderr, "holtactl: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    }
}

void InstallTrace() {
    // Each 64-byte frame is printed as a direction line, ">" for a request and "<" for a reply,
    // followed by its hex dump.
    holta::link::SetFrameTraceSink([](holta::link::FrameDirection direction, std::span<const std::uint8_t, 64> frame) {
        const std::string dump = holta::link::FormatFrameHex(frame);
        std::fprintf(stderr, "%s\n%s\n", direction == holta::link::FrameDirection::Request ? ">" : "<", dump.c_str());
    });
}

int RunCommand(holta::cli::CliSession& session, const holta::cli::CliOptions& options) {
    using namespace holta::cli;
    // Exact string match. Any name not listed prints the usage and returns kExitUsage.
    if (options.command == "list") {
        return RunList(session, std::cout, std::cerr);
    }
    if (options.command == "info") {
        return RunInfo(session, options.arguments, std::cout, std::cerr);
    }
    if (options.command == "profile") {
        return RunProfile(session, options.arguments, std::cout, std::cerr);
    }
    if (options.command == "macro") {
        return RunMacro(session, options.arguments, std::cout, std::cerr);
    }
    if (options.command == "light") {
        return RunLight(session, options.arguments, std::cout, std::cerr);
    }
    if (options.command == "keys") {
        return RunKeys(session, options.arguments, std::cout, std::cerr);
    }
    if (options.command == "settings") {
        return RunSettings(session, options.arguments, std::cout, std::cerr);
    }
    std::cerr << "holtactl: unknown command " << options.command << "\n" << CliUsage();
    return kExitUsage;
}
} // namespace

int main(int argc, char** argv) {
    using namespace holta::cli;
    // Taken before any other work and later handed to the stale temp-file sweep.
    const auto started = std::chrono::system_clock::now();
    holta::store::IgnoreFileSizeSignal();
    // argv[0] is dropped, so the parser sees only the arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseCliOptions(args, error);
    if (!options) {
        std::cerr << "holtactl: " << error << "\n" << CliUsage();
        return kExitUsage;
    }
    if (options->help) {
        std::cout << CliUsage();
        return kExitOk;
    }
    InstallLog(options->verbose);
    if (options->trace) {
        InstallTrace();
    }
    // What the store says about the user's files goes to stderr.
    CliNotices notices(std::cerr);
    (void)holta::store::RemoveStaleTempFiles(holta::store::DataFolders::FromEnvironment(ProgramFolder()), started);
    CliSession session(options->simulate,
                       options->simulate ? holta::sim::ChooseSimState(options->simState) : holta::sim::SimStateChoice{});
    if (!session.SimulationStateMessage().empty()) {
        std::cerr << "holtactl: " << session.SimulationStateMessage() << '\n';
    }
    // The command's code goes through the notices object before it becomes the exit code.
    const int exitCode = notices.FinalExitCode(RunCommand(session, *options));
    std::string saveMessage;
    if (!session.SaveSimulationState(saveMessage)) {
        std::cerr << "holtactl: " << saveMessage << '\n';
        // A failed save turns success into kExitFailure but keeps an earlier failure's own code.
        return exitCode == kExitOk ? kExitFailure : exitCode;
    }
    return exitCode;
}
