/*
 * Picks a picture by its index in the configuration and puts it on the background view.
 * Construction asks for the bundle, `Present` changes the picture only if the bundle is ready at
 * that call, and `Dismiss` drops the load request. Nothing here waits or tries again, so a
 * `Present` that comes too early leaves the view as it was.
 */
#include "game/home/home_screen_background.h"

#include "engine/render/texture.h"
#include "engine/widgets/sprite.h"
#include "framework/core/assets/weak_reference.h"
#include "game/home/home_screen.h"
#include "game/home/slots/slot_asset_loader.h"

namespace karvex::home {

HomeScreenBackgroundViewController::HomeScreenBackgroundViewController(bundles::Bundles& bundles,
                                                                       const HomeScreenRemoteConfig& config,
                                                                       const Ref<HomeScreenBackgroundView>& view)
    : _homeScreenRemoteConfig(config),
      _homeScreenBackgroundView(view),
      _slotAssetLoader(
          std::make_unique<CompositeBundleSlotAssetLoader>(bundles, "HomeScreenBackgroundViewController")) {
    const std::string name = backgroundBundleName;
    _slotAssetLoader->AddBundles(std::span(&name, 1));
    // Both callbacks are empty because `Present` asks the loader whether it is ready.
    _slotAssetLoader->LoadBundles({}, {});
}

HomeScreenBackgroundViewController::~HomeScreenBackgroundViewController() = default;

std::optional<std::string> HomeScreenBackgroundViewController::GetBackgroundAssetName() const {
    const BackgroundData& data = _homeScreenRemoteConfig.BackgroundData;
    const std::int32_t index = data.selectedBackgroundIndex;
    // With three backgrounds, 0 to 2 pass while -1 and 3 give no name; an empty list refuses every
    // index.
    if (index < 0 || index >= static_cast<std::int32_t>(data.backgrounds.size())) return std::nullopt;
    return data.backgrounds[index];
}

void HomeScreenBackgroundViewController::Present() {
    const std::optional<std::string> name = GetBackgroundAssetName();
    // The name must be tested first, since the comparison after it reads the optional's value.
    if (!name || *name == defaultBackgroundName || !_slotAssetLoader->IsReady() || !_homeScreenBackgroundView) return;
    if (const Ref<Texture> picture = core::WeakReferenceController::LoadAssetSync<Texture>(
            backgroundBundleName, core::ReferenceType::Bundle, *name)) {
        _homeScreenBackgroundView->SetSprite(Sprite(picture));
    }
}

void HomeScreenBackgroundViewController::Dismiss() {
    _slotAssetLoader->DisposeLoadRequest();
}

}  // namespace karvex::home
