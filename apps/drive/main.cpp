#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "drive/driver.h"
#include "drive/script.h"
#include "engine/device/settings.h"

namespace karvex::drive {
namespace {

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

void Play(const DriverOptions& options, const std::string& scriptPath) {
    const bool fromInput = scriptPath == "-";
    std::ifstream file(scriptPath);
    if (!fromInput && !file) throw DriveError("cannot read " + scriptPath);
    Driver driver(options);
    RunScript(driver, fromInput ? std::cin : file, fromInput ? "input" : scriptPath, std::cout);
    driver.Finish();
}

int Main(int argc, char** argv) {
    DriverOptions options;
    std::string scriptPath;
    std::vector<std::string> overrides;
    bool verbose = false;

    CLI::App app("Plays Karvex from a script, with no display.", "karvex-drive");
    app.footer("Commands, one a line (# starts a comment):\n" + ScriptUsage());
    app.set_version_flag("--version", KARVEX_VERSION);
    app.add_option("SCRIPT", scriptPath, "The script; - is standard input")->required();
    app.add_option("--data-dir", options.dataFolder, "Where the game keeps its files (a temporary folder)");
    app.add_flag("--offline", options.offline, "Leave out the stand-in for the online services");
    app.add_option("--stand-in", options.standInSettings,
                   "Play against a karvex-backend, on the wall's clock: the settings it wrote with --write-settings")
        ->check(CLI::ExistingFile);
    app.add_option("--seed", options.seed, "Of everything random (1)");
    options.population = 500;
    app.add_option("--population", options.population, "Other players in the stand-in's new world (500)");
    app.add_option("--chat-broker", options.chatBroker, "host:port of an MQTT broker for the chat (none)");
    app.add_option_function<std::string>(
        "--size", [&](const std::string& text) { ReadSize(text, options); }, "Of the screen (1280x720)");
    app.add_option("--scene", options.scene, "Start in this scene instead of the boot scene; \"none\" for no scene");
    app.add_option("--set", overrides, R"(Override settings: device={"locale":"fr"})")->allow_extra_args(false);
    app.add_flag("--verbose", verbose, "Print the whole log, not only warnings and errors");
    CLI11_PARSE(app, argc, argv);

    if (options.scene == "none") options.scene = "";
    options.prepare = [&] { ApplyOverrides(overrides); };
    Log::SetConsoleLevel(verbose ? LogLevel::Debug : LogLevel::Warning);
    try {
        Play(options, scriptPath);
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
