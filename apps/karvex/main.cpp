/*
 * Starts the game from the command line and plays it in a window until the window's loop returns.
 * The options are parsed into one struct, which Play uses to set up the engine, settings, random
 * seed, link and window, in that order, before it starts the boot scene. An exception thrown in
 * Play ends the run with a message on stderr and exit code 1.
 */
#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <random>
#include <string>

#include "base/files.h"
#include "engine/device/settings.h"
#include "engine/math/random.h"
#include "engine/render/window.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/sdk/deep_links.h"

namespace {

using namespace karvex;

constexpr const char* BootScene = "Main";
constexpr int SmallestSide = 240;
constexpr int LargestSide = 8192;

struct Options {
    std::string dataFolder;
    std::string configFile;
    std::string link;
    std::pair<int, int> size{1280, 720};
};

void ApplyConfig(const std::string& file) {
    for (const auto& [topic, members] : JsonValue::Parse(ReadFile(file)).Members())
        Settings::OverrideWith(topic, members);
}

void Play(const Options& options) {
    Engine engine({.dataFolder = options.dataFolder, .headless = false});
    // Overrides go in before Start, so the boot scene already begins with them.
    if (!options.configFile.empty()) ApplyConfig(options.configFile);
    Random::Seed(std::random_device()());
    // Held until the game is ready for links, as the system holds the one that launched it.
    if (!options.link.empty()) sdk::Get<sdk::DeepLinks>().Open(options.link);
    // Declared after the engine, so it is destroyed first, also when an exception unwinds Play.
    Window window("Karvex", options.size.first, options.size.second);
    engine.Start(BootScene);
    window.Run(engine);
    // Reached only when the loop returns normally; an exception skips it. The engine and the
    // window both still exist here.
    Application::NotifyQuit();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("Karvex, a scoped-rifle game", "karvex");
    commandLine.set_version_flag("--version", "karvex " KARVEX_VERSION);
    commandLine.add_option("--data-dir", options.dataFolder, "Where saves and preferences are kept")->type_name("DIR");
    commandLine.add_option("--config", options.configFile, "JSON with settings by topic, laid over those in config/")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    commandLine.add_option("--open-link", options.link, "Start as if the player had followed a link of the game's own")
        ->option_text("URI");
    // The text is split at the "x" and the range holds for each side: "1280x720" passes,
    // "1280x200" is refused because 200 is below 240.
    commandLine.add_option("--size", options.size, "The window's size (1280x720)")
        ->delimiter('x')
        ->check(CLI::Range(SmallestSide, LargestSide))
        ->option_text("WxH");
    // Returns from main by itself on a parse error, --help or --version, so no engine is built
    // then.
    CLI11_PARSE(commandLine, argc, argv);
    try {
        Play(options);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "karvex: {}\n", error.what());
        return 1;
    }
}
