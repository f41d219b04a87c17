#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <iostream>

#include "content/bundle_packer.h"
#include "engine/content/content_check.h"
#include "engine/scene/engine.h"

namespace {

/// Runs the work in an engine that leaves the player's own data alone.
void WithEngine(const std::function<void(const karvex::Engine&)>& work) {
    karvex::EngineOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / ("karvex-content-" + std::to_string(getpid()));
    work(karvex::Engine(options));
    std::filesystem::remove_all(options.dataFolder);
}

int Pack() {
    try {
        WithEngine([](const karvex::Engine& engine) {
            const int written = karvex::content::PackGameBundles(engine);
            if (written > 0) std::cout << "Packed " << written << " bundle(s).\n";
        });
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "Cannot pack the bundles: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

int Check() {
    std::vector<std::string> problems;
    WithEngine([&problems](const karvex::Engine&) { problems = karvex::CheckAllContent().Problems(); });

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
    app.add_subcommand("pack", "Pack the bundles that have changed, and write their manifest")->callback([&status] {
        status = Pack();
    });
    CLI11_PARSE(app, argc, argv);
    return status;
}
