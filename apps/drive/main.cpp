#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "drive/chat_broker.h"
#include "drive/driver.h"
#include "drive/object_names.h"
#include "drive/script.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "game/level/controller/level_controller.h"
#include "game/world/people/person.h"

namespace karvex::drive {
namespace {

/// What a test runner takes for a test that skipped itself.
constexpr int SkippedExitCode = 77;

void ReadSize(const std::string& text, DriverOptions& options) {
    const std::vector<std::string> sides = Split(text, 'x');
    options.width = TryParseInt(sides.front()).value_or(0);
    options.height = TryParseInt(sides.back()).value_or(0);
    if (sides.size() != 2 || options.width <= 0 || options.height <= 0) {
        throw CLI::ValidationError("--size", "expected WxH, such as 1280x720");
    }
}

void ApplyOverrides(const std::vector<std::string>& overrides) {
    for (const std::string& assignment : overrides) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) throw DriveError("--set takes TOPIC=JSON");
        Settings::Override(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
}

/// A data folder of the run's own: a copy of another run's when it starts from one, kept afterwards when asked.
class RunFolder {
public:
    RunFolder(const std::filesystem::path& from, const std::filesystem::path& keep) : _keep(keep) {
        if (from.empty() && keep.empty()) return;
        std::string pattern = std::filesystem::temp_directory_path() / "karvex-drive-XXXXXX";
        if (!mkdtemp(pattern.data())) throw DriveError("cannot create " + pattern);
        _path = pattern;
        if (from.empty()) return;
        if (!std::filesystem::is_directory(from)) throw DriveError("there is no data folder " + from.string());
        std::filesystem::copy(from, _path, std::filesystem::copy_options::recursive);
    }
    ~RunFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Replaces the folder to keep with this one, once the game has shut down.
    void Keep() {
        if (_keep.empty()) return;
        std::filesystem::remove_all(_keep);
        if (_keep.has_parent_path()) std::filesystem::create_directories(_keep.parent_path());
        std::filesystem::copy(_path, _keep, std::filesystem::copy_options::recursive);
    }

private:
    std::filesystem::path _path;
    std::filesystem::path _keep;
};

/// A person who has been killed, or anything of theirs.
bool HasFallen(const SceneObject& object) {
    for (const Transform* level = &object.GetTransform(); level; level = level->ParentPointer()) {
        if (const Ref<world::Person> person = level->GetComponent<world::Person>()) return !person->IsAlive();
    }
    return false;
}

/// The targets of the level being played that have been neither eliminated nor taken away and are in the scene.
int StandingTargets() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return 0;
    int standing = 0;
    for (const Ref<SceneObject>& target : level->TargetList()) standing += target && target->ActiveInHierarchy();
    return standing;
}

/// Kills the run a few frames after the game has asked the stand-in for a claim or a purchase for the given time, so
/// that the kill lands between the server's grant and the game's save of it.
class ClaimKiller {
public:
    /// Only with the driver's own stand-in, whose requests it reads.
    ClaimKiller(Driver& driver, const DriverOptions& options, int count)
        : _driver(driver), _count(count), _random(options.seed) {
        if (_count <= 0 || options.offline || !options.standInSettings.empty()) return;
        driver.aroundGameFrame = [this](bool before) {
            if (!before) Check();
        };
    }

    int ClaimsSeen() const { return _seen; }

private:
    // The routes that grant, charge or confirm something once: claims, collections, purchases, redemptions.
    static bool IsClaimOrPurchase(const std::string& route) {
        static const std::regex routes(R"(\.(claim|collect|confirmCollect|applyClaim|purchase|buy|redeem)\w*$|)"
                                       R"(^metagame\.prizeHandler\.retrieve$)");
        return std::regex_search(route, routes);
    }

    void Check() {
        if (_framesLeft && --*_framesLeft <= 0) {
            std::cout.flush();
            kill(0, SIGKILL);
        }
        for (const backend::Request& request : _driver.Server().Requests()) _seen += IsClaimOrPurchase(request.route);
        _driver.Server().ForgetRequests();
        if (!_framesLeft && _seen >= _count) _framesLeft = static_cast<int>(_random() % 31);
    }

    Driver& _driver;
    int _count;
    std::mt19937_64 _random;
    std::optional<int> _framesLeft;
    int _seen = 0;
};

/// The stand-in switches on what `karvex-backend` does, and serves its configuration, but for the sections that the run
/// leaves off.
/// With `killAfterClaim`, the run kills itself, and its process group with it, within half a second of the game's
/// asking the stand-in for that many claims or purchases since the run began, and tells how many it saw if the script
/// ends first.
void Play(DriverOptions options, const std::string& scriptPath, const std::vector<std::string>& without,
          int killAfterClaim) {
    const bool fromInput = scriptPath == "-";
    std::ifstream file(scriptPath);
    if (!fromInput && !file) throw DriveError("cannot read " + scriptPath);
    std::set<std::string> leftOff(without.begin(), without.end());
    if (!fromInput) {
        leftOff.merge(SectionsLeftOff(file, scriptPath));
        file.clear();
        file.seekg(0);
    }
    for (const std::string_view section : backend::DailyRewardSections) {
        if (!leftOff.contains(std::string(section))) options.switchedOn.emplace(section);
    }
    options.playedConfiguration = true;
    Driver driver(options);
    ClaimKiller killer(driver, options, killAfterClaim);
    RunScript(driver, fromInput ? std::cin : file, fromInput ? "input" : scriptPath, std::cout);
    if (killAfterClaim > 0) std::cout << "claims and purchases seen: " << killer.ClaimsSeen() << std::endl;
    driver.Finish();
}

int Main(int argc, char** argv) {
    DriverOptions options;
    std::string scriptPath;
    std::vector<std::string> overrides;
    std::filesystem::path from, keep;
    std::vector<std::string> without;
    bool verbose = false;
    int killAfterClaim = 0;

    CLI::App app("Plays Karvex from a script, with no display.", "karvex-drive");
    app.footer("Commands, one a line (# starts a comment):\n" + ScriptUsage());
    app.set_version_flag("--version", KARVEX_VERSION);
    app.add_option("SCRIPT", scriptPath, "The script; - is standard input")->required();
    app.add_option("--data-dir", options.dataFolder, "Where the game keeps its files (a temporary folder)");
    app.add_option("--from", from, "Play in a copy of this data folder, which another run kept; it stays as it was")
        ->check(CLI::ExistingDirectory)
        ->excludes("--data-dir");
    app.add_option("--keep", keep, "When the script passes, keep the data folder here, in place of what was there")
        ->excludes("--data-dir");
    app.add_flag("--offline", options.offline, "Leave out the stand-in for the online services");
    app.add_option("--stand-in", options.standInSettings,
                   "Play against a karvex-backend, on the wall's clock: the settings it wrote with --write-settings")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", options.seed, "Of everything random (1)");
    app.add_option_function<std::string>(
           "--date",
           [&](const std::string& text) {
               options.startDate = DateTime::TryParse(text);
               if (!options.startDate) throw CLI::ValidationError("--date", "expected a UTC date, such as 2026-10-31");
           },
           "Where a new data folder's clock starts, in UTC (2025-01-15T12:00:00Z)")
        ->envname("KARVEX_DRIVE_DATE");
    options.population = 500;
    app.add_option("--population", options.population, "Other players in the stand-in's new world (500)");
    app.add_option("--arena-players", options.arenaPlayers, "Players in a match of the stand-in's matchmaker (2)")
        ->check(CLI::Range(2, 8));
    app.add_option("--without", without,
                   "Sections of the stand-in to leave off, of those that karvex-backend switches on: achievements, "
                   "loginRewards, battlePass (none)")
        ->delimiter(',')
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(backend::DailyRewardSections),
                                                       std::end(backend::DailyRewardSections))));
    app.add_option("--chat-broker", options.chatBroker,
                   "host:port of an MQTT broker for the chat, or \"local\" for one of the run's own (none)");
    app.add_option_function<std::string>(
        "--size", [&](const std::string& text) { ReadSize(text, options); }, "Of the screen (1280x720)");
    app.add_option("--scene", options.scene, "Start in this scene instead of the boot scene; \"none\" for no scene");
    app.add_option("--set", overrides, R"(Override settings: device={"locale":"fr"})")->allow_extra_args(false);
    app.add_option("--kill-after-claim", killAfterClaim,
                   "Kill the run, and its process group, within half a second of the game's Nth claim or purchase "
                   "on the stand-in; a script that ends first prints \"claims and purchases seen: \" and how many")
        ->check(CLI::PositiveNumber);
    app.add_flag("--verbose", verbose, "Print the whole log, not only warnings and errors, and each input of monkey");
    CLI11_PARSE(app, argc, argv);

    if (options.scene == "none") options.scene = "";
    options.prepare = [&] { ApplyOverrides(overrides); };
    options.standingTargets = StandingTargets;
    SetFallen(HasFallen);
    Log::SetConsoleLevel(verbose ? LogLevel::Debug : LogLevel::Warning);
    options.traceMonkey = verbose;
    if (options.chatBroker == "local" && !ChatBroker::Available()) {
        std::cerr << "karvex-drive: skipped, the script needs a chat broker and the machine has none ("
                  << ChatBroker::Program << ")\n";
        return SkippedExitCode;
    }
    try {
        // Before the game, so that it outlives every relaunch, and the stand-in's connection to it.
        std::optional<ChatBroker> broker;
        if (options.chatBroker == "local") options.chatBroker = broker.emplace().Address();
        RunFolder folder(from, keep);
        if (!folder.Path().empty()) options.dataFolder = folder.Path();
        Play(options, scriptPath, without, killAfterClaim);
        folder.Keep();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "karvex-drive: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace
}  // namespace karvex::drive

int main(int argc, char** argv) {
    return karvex::drive::Main(argc, argv);
}
