#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>

#include "backend/backend.h"
#include "base/files.h"
#include "base/frame_pace.h"
#include "base/log.h"

namespace {

using namespace karvex;

/// Blocks the signals that end the program, here and on every thread started later, so that they can be waited for.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, number);
    // A new thread inherits the mask of the one that starts it, so this has to run before the
    // first thread is made.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

/// The clock of a stand-in that keeps the time of games stepping together: the machine's time as it starts, moved on
/// a sixtieth of a second for each frame that the slowest of the games has begun, so that it never runs ahead of any
/// of them however slowly a loaded machine lets them go.
class PacedClock {
public:
    explicit PacedClock(const std::filesystem::path& file)
        : _pace(file),
          _start(DateTime::FromUnixMilliseconds(
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count())) {}

    // Counts from a fixed start instead of adding up steps, so no rounding piles up: 90 frames
    // give the start plus 1.5 seconds, however often it is asked.
    DateTime Now() const { return _start.AddSeconds(static_cast<double>(_pace.SlowestFrames()) / 60); }

private:
    FramePace _pace;
    DateTime _start;
};

void Serve(backend::Options options, const std::filesystem::path& settingsFile, const std::filesystem::path& scriptFile,
           const std::filesystem::path& paceFile) {
    // Comes first, as the backend starts threads. A thread that left these signals unblocked could
    // take one, and its default action would end the process without running destructors.
    const sigset_t stopSignals = BlockStopSignals();
    // Declared before the backend because the clock below holds a reference to it: it is destroyed
    // after the backend, whose threads may ask for the time until they end.
    std::optional<PacedClock> paced;
    if (!paceFile.empty()) {
        paced.emplace(paceFile);
        options.clock = [&paced] { return paced->Now(); };
    }
    backend::Backend standIn(options);
    // On a clock of its host's, the stand-in does its due work only when told.
    std::jthread mover;
    // The thread is declared after the backend, so it is destroyed first: its destructor asks it
    // to stop and joins it while the backend still exists. The pause of 5 milliseconds bounds how
    // long due work and the stop request wait between rounds.
    if (paced) {
        mover = std::jthread([&standIn](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                standIn.Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // The configuration is in place before the script runs, so the script's commands work on top
    // of it and can change it.
    standIn.WithWorld([](backend::World& world) { backend::ServePlayedConfiguration(world); });
    if (!scriptFile.empty()) {
        Log::Info("The script {} gave {}", scriptFile.string(),
                  standIn.RunScript(JsonValue::Parse(ReadFile(scriptFile))).Dump());
    }
    // Written only after the script has run, so a program that waits for this file finds the world
    // prepared. A script that throws leaves it unwritten.
    if (!settingsFile.empty()) WriteFileAtomically(settingsFile, standIn.SettingsOverrides().Dump(2));
    Log::Info("Serving the game on {}, its matches on {} and the web on {}", standIn.SocketAddress(),
              standIn.MatchAddress(), standIn.Url());
    int received = 0;
    // Blocks this thread until one of the stop signals is pending. Returning then ends the mover,
    // the backend and the clock, in that order.
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    backend::Options options;
    std::filesystem::path settingsFile;
    std::filesystem::path scriptFile;
    std::filesystem::path paceFile;
    bool dailyRewards = true;

    CLI::App commandLine("A loopback stand-in for the online services of Karvex. It runs until it is interrupted.");
    commandLine.set_version_flag("--version", KARVEX_VERSION);
    commandLine.add_option("--data", options.dataFolder, "Folder that keeps the players; without it they are not kept");
    commandLine.add_option("--port", options.socketPort, "Game-server port; any free one by default")
        ->check(CLI::Range(0, 65535));
    commandLine.add_option("--match-port", options.matchPort, "Match-server port; any free one by default")
        ->check(CLI::Range(0, 65535));
    commandLine.add_option("--http-port", options.httpPort, "Web port; any free one by default")
        ->check(CLI::Range(0, 65535));
    commandLine.add_option("--ntp-port", options.ntpPort, "SNTP port of the time server; any free one by default")
        ->check(CLI::Range(0, 65535));
    commandLine.add_option("--population", options.population, "How many other players a new world starts with")
        ->check(CLI::Range(0, 10'000'000))
        ->default_val(1000);
    commandLine.add_option("--chat-broker", options.chatBroker, "host:port of the chat's MQTT broker; none by default");
    commandLine
        .add_option("--arena-bot-wait", options.arenaBotWaitSeconds,
                    "Seconds that a PvP search waits for another player before a bot plays it (3)")
        ->check(CLI::Range(0.0, 3600.0));
    commandLine.add_option("--arena-match-seconds", options.arenaMatchSeconds, "Seconds that a PvP match lasts (60)")
        ->check(CLI::Range(1.0, 3600.0));
    commandLine
        .add_option("--arena-players", options.arenaPlayers,
                    "Players in a PvP match, people and bots; the arena has room for eight (2)")
        ->check(CLI::Range(2, 8));
    commandLine.add_option("--seed", options.seed, "The seed of a new world's population")->default_val(1);
    commandLine
        .add_option("--script", scriptFile,
                    "A JSON list of world commands to run once listening (see apps/backend/script.h)")
        ->check(CLI::ExistingFile);
    commandLine.add_option("--write-settings", settingsFile,
                           "Once listening, write the settings that point the game here");
    commandLine
        .add_option("--pace", paceFile,
                    "Keep the time of the games that step together through this file, which the program that starts "
                    "them makes: the machine's time as it starts, and a sixtieth of a second more for each frame that "
                    "the slowest of them has begun")
        ->check(CLI::ExistingFile);
    commandLine.add_flag("--login-rewards,!--no-login-rewards", dailyRewards,
                         "Switch on achievements, the daily login rewards and the battle pass (on; a stand-in in a "
                         "test leaves them off)");
    // The macro returns from main on a bad command line, and also after --help or --version, so
    // nothing below runs in those cases.
    CLI11_PARSE(commandLine, argc, argv);
    // Waits for the parsing, since --no-login-rewards sets the flag to false.
    if (dailyRewards)
        options.switchedOn.insert(std::begin(backend::DailyRewardSections), std::end(backend::DailyRewardSections));

    return Log::Catching([&] { Serve(options, settingsFile, scriptFile, paceFile); }) ? EXIT_SUCCESS : EXIT_FAILURE;
}
