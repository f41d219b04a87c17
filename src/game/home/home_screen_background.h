#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "game/home/config/home_screen_remote_config.h"

namespace karvex::bundles {
class Bundles;
}

namespace karvex::home {

class CompositeBundleSlotAssetLoader;
class HomeScreenBackgroundView;

/// Puts the configured background on the home window, once its bundle is on the device; the window's own picture
/// stays until then. The configuration is the Home controller's own record, which that controller reads again at each
/// presentation, so the picture chosen at a presentation follows the configuration of that presentation.
class HomeScreenBackgroundViewController {
public:
    static constexpr const char* backgroundBundleName = "homescreen-backgrounds";
    static constexpr const char* defaultBackgroundName = "Home Background";

    HomeScreenBackgroundViewController(bundles::Bundles& bundles, const HomeScreenRemoteConfig& config,
                                       const Ref<HomeScreenBackgroundView>& view);
    ~HomeScreenBackgroundViewController();

    std::optional<std::string> GetBackgroundAssetName() const;
    void Present();
    void Dismiss();

private:
    const HomeScreenRemoteConfig& _homeScreenRemoteConfig;
    Ref<HomeScreenBackgroundView> _homeScreenBackgroundView;
    std::unique_ptr<CompositeBundleSlotAssetLoader> _slotAssetLoader;
};

}  // namespace karvex::home
