#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "engine/content/content_check.h"
#include "engine/scene/engine.h"

namespace {

int Check() {
    karvex::EngineOptions options;
    // Checking must leave the player's own data alone.
    options.dataFolder = std::filesystem::temp_directory_path() / ("karvex-content-" + std::to_string(getpid()));
    std::vector<std::string> problems;
    {
        const karvex::Engine engine(options);
        problems = karvex::CheckAllContent().Problems();
    }
    std::filesystem::remove_all(options.dataFolder);

    for (const std::string& problem : problems) std::cout << problem << '\n';
    std::cout << (problems.empty() ? "The content is sound." : std::to_string(problems.size()) + " problem(s).")
              << '\n';
    return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Tools for the game's content");
    app.require_subcommand(1);
    int status = EXIT_SUCCESS;
    app.add_subcommand("check", "Load every template, scene and asset, and report what is wrong")->callback([&status] {
        status = Check();
    });
    CLI11_PARSE(app, argc, argv);
    return status;
}
