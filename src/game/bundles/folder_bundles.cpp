// TODO(bundles): remove this file once the bundle manager loads the bundles.

#include <filesystem>

#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/scene/engine.h"
#include "game/app/app.h"

namespace karvex::bundles {

namespace {

void MountEveryBundleFolder() {
    static Global<bool> isMounted;
    // The flag is set before any folder is mounted, so a second late awake returns here and
    // nothing is mounted twice.
    if (std::exchange(*isMounted, true)) return;
    // Only direct entries are visited, and each is mounted under its last path component:
    // "bundles/fonts" becomes "fonts".
    for (const auto& folder : std::filesystem::directory_iterator(Engine::Current().ContentFolder() / "bundles")) {
        ContentLibrary::Mount(folder.path().filename().string(), std::make_unique<FolderSource>(folder.path()));
    }
}

void MountWithApp() {
    App::OnAppLateAwake().Subscribe(&MountEveryBundleFolder);
}

}  // namespace

KARVEX_STARTUP_HOOK(Startup::EngineCreated, MountWithApp);

}  // namespace karvex::bundles
