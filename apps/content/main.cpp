/*
 * Offers the content tools as three subcommands: check, pack and bake-occlusion. Parsing the
 * command line runs the callback of the chosen one, which stores its exit code in `status` for
 * main to return. Each command does its work through WithEngine, which starts an engine on a
 * temporary data folder and removes that folder afterwards. Pack and Bake turn exceptions into a
 * message and a failing exit code, while Check fails when it has problems to list.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <iostream>

#include "base/errors.h"
#include "base/files.h"
#include "content/bundle_packer.h"
#include "content/occlusion_bake.h"
#include "engine/content/content_check.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/rendering/occlusion.h"

namespace {

/// Runs the work in an engine that leaves the player's own data alone.
void WithEngine(const std::function<void(const karvex::Engine&)>& work) {
    karvex::EngineOptions options;
    // The process id keeps runs that go on at the same time out of each other's folders.
    options.dataFolder = std::filesystem::temp_directory_path() / ("karvex-content-" + std::to_string(getpid()));
    // The folder goes however the work ends, a thrown error included.
    struct Removal {
        std::filesystem::path folder;
        ~Removal() {
            // The destructor may run while an exception is on its way, and a second one thrown
            // from here would end the program. So a folder that cannot be removed is left behind
            // quietly.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removal{options.dataFolder};
    // The engine is a temporary that dies at the end of this statement, before `removal` does, so
    // the folder is deleted only once the engine is gone. The work must not keep the reference.
    work(karvex::Engine(options));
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
    // The list is moved out to the caller's variable because the engine no longer exists when it
    // is printed.
    WithEngine([&problems](const karvex::Engine&) { problems = karvex::CheckAllContent().Problems(); });

    for (const std::string& problem : problems) std::cout << problem << '\n';
    std::cout << (problems.empty() ? "The content is sound." : std::to_string(problems.size()) + " problem(s).")
              << '\n';
    return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Bake(const karvex::content::OcclusionBakeJob& job, const std::string& bundle) {
    try {
        WithEngine([&job, &bundle](const karvex::Engine& engine) {
            // A city that comes in a bundle is read from the bundle's folder, and its visibility goes there too.
            std::filesystem::path folder = engine.ContentFolder() / "resources";
            if (!bundle.empty()) {
                folder = engine.ContentFolder() / "bundles" / bundle;
                if (!std::filesystem::is_directory(folder)) throw karvex::ArgumentError("There is no bundle " + bundle);
                // The source has to be added before BakeOcclusion runs, since that loads the
                // template by name through Resources.
                karvex::ContentLibrary::Shipped().AddSource(std::make_unique<karvex::FolderSource>(folder));
            }
            const karvex::content::OcclusionBakeResult result =
                karvex::content::BakeOcclusion(job, [](int done, int rows) {
                    // The carriage return makes each report overwrite the last on one line, and
                    // without a newline the text needs the flush to show. The line is ended after
                    // the bake.
                    std::cout << "\r" << done << " of " << rows << " rows of cells" << std::flush;
                });
            std::cout << '\n';
            // For cities/Greywater this gives cities/GreywaterOcclusion, saved as a .json file of
            // that name under `folder`.
            const std::string name = job.templateName + "Occlusion";
            const std::string text = karvex::content::OcclusionTemplate(job, result);

            // Read back as the game reads it, beside the last bake, before it replaces that.
            const std::string readBack = "read-back/" + name;
            karvex::ContentLibrary::Shipped().AddSource(
                std::make_unique<karvex::MemorySource>(std::map<std::string, std::string>{{readBack + ".json", text}}));
            const auto baked = karvex::Instantiate(karvex::Resources::Load<karvex::SceneObject>(readBack));
            const karvex::Ref<karvex::graphics::Occ> occ = baked->GetComponentInChildren<karvex::graphics::Occ>();
            // The component must exist, hold as many cells as its grid asks for and know as many
            // renderers as were baked. A throw here comes before the write, so the previous bake
            // stays as it was.
            if (!occ || occ->CellGrid().CellCount() != std::ssize(occ->Cells()) ||
                occ->RendererCount() != std::ssize(result.renderers))
                throw karvex::FormatError("The baked visibility does not read back as it was written");

            const std::filesystem::path file = folder / (name + ".json");
            karvex::WriteFileAtomically(file, text);
            std::cout << "Baked " << occ->Cells().size() << " cells over " << result.renderers.size() << " renderers ("
                      << occ->EstimateSize() / 1024 << " KB of lists) into "
                      << std::filesystem::weakly_canonical(file).string() << ".\n";
        });
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "Cannot bake the visibility: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The callbacks run inside CLI11_PARSE and reach `status`, `occlusion` and `bundle` by
    // reference, so these must live in main until parsing is over.
    CLI::App app("Tools for the game's content");
    app.require_subcommand(1);
    int status = EXIT_SUCCESS;
    app.add_subcommand("check", "Load every template, scene and asset, and report what is wrong")->callback([&status] {
        status = Check();
    });
    app.add_subcommand("pack", "Pack the bundles that have changed, and write their manifest")->callback([&status] {
        status = Pack();
    });
    karvex::content::OcclusionBakeJob occlusion;
    CLI::App* bake = app.add_subcommand(
        "bake-occlusion",
        "Bake what can be seen from each cell of a city, into the template beside it (NAMEOcclusion)");
    bake->add_option("template", occlusion.templateName,
                     "The template whose renderers are culled, such as cities/Greywater")
        ->required();
    // The help text shows the value that the job already holds, so the default is kept in
    // OcclusionBakeJob alone.
    bake->add_option("--cell-size", occlusion.cellSize, "The edge of a cell in metres")->capture_default_str();
    bake->add_option("--samples", occlusion.samplesPerEdge, "Points along each edge of a renderer's bounds")
        ->capture_default_str();
    std::string bundle;
    bake->add_option("--bundle", bundle, "The bundle that holds the template, when it is not shipped with the game");
    bake->callback([&status, &occlusion, &bundle] { status = Bake(occlusion, bundle); });
    // On a parsing error, and also when help is asked for, this macro returns from main itself
    // with the code that CLI11 chooses.
    CLI11_PARSE(app, argc, argv);
    return status;
}
