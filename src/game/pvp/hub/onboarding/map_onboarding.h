#pragma once

#include <memory>
#include <string_view>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/screens/screen_input.h"
#include "game/bundles/views/downloader_handle.h"

namespace karvex::campaign {
class Region;
}
namespace karvex::menus {
class MapPinOnboarding;
class MapPinOnboardingHighlighter;
}  // namespace karvex::menus

namespace karvex::pvp {

class ILeagueProgressAsyncData;
class MatchStarter;
class PvpArenaBannerPopupPresenter;

/// Whether the map has pointed the player to the PvP pin already: once per installation.
class PvpPinOnboardingStateStoredData {
public:
    static constexpr std::string_view KeyAlreadyShowed = "PvpPinOnboardingStateStoredData-Key-001";

    static bool GetAlreadyShowed();
    /// Written to the device at once.
    static void SaveAlreadyShowed(bool value);
};

/// The map's PvP pin for a player who has never finished a match: it is pointed out once, and a tap on it offers the
/// first battle instead of opening the PvP screen.
class IMapOnboardingUseCase {
public:
    virtual ~IMapOnboardingUseCase() = default;

    /// Whether a tap on the PvP pin goes to `PinClick` rather than to the PvP screen.
    virtual bool PinClickOverride() const = 0;
    virtual void RegionMapSelected(campaign::Region& region) = 0;
    virtual void PinClick() = 0;
};

/// With the onboarding off: pin taps open the PvP screen.
class NullMapOnboardingUseCase final : public IMapOnboardingUseCase {
public:
    bool PinClickOverride() const override { return false; }
    void RegionMapSelected(campaign::Region&) override {}
    void PinClick() override {}
};

class MapOnboardingUseCase final : public Tracked, public IMapOnboardingUseCase {
public:
    MapOnboardingUseCase(menus::MapPinOnboardingHighlighter* pinOnboardingHighlighter,
                         const ui::ScreenViewControllerInput& input,
                         const ILeagueProgressAsyncData& pvpLeagueProgressAsyncData,
                         bundles::DownloaderHandle pvpBundleDownloader);
    ~MapOnboardingUseCase() override;

    bool PinClickOverride() const override;
    void RegionMapSelected(campaign::Region& region) override;
    void PinClick() override;

    static bool IsPvpUnlocked();
    /// Unlocked, never finished a match, and not pointed out before.
    bool IsEligible() const;
    /// The league progress is missing or has a match ended (nothing asks it).
    bool DisconnectedOrHasAlreadyPlayedPvp() const;

private:
    void Run(menus::MapPinOnboarding& pin);
    void OnPopupClicked();
    void PlayFirstBattle();
    void RemoveAllSubscriptions();

    /// The map's highlighter. The map's field for it is optional, and the missions screen sends pin taps to `PinClick`
    /// whether or not it pointed, so each use checks.
    Ref<menus::MapPinOnboardingHighlighter> _pinOnboardingHighlighter;
    ui::ScreenViewControllerInput _input;
    const ILeagueProgressAsyncData& _pvpLeagueProgressAsyncData;
    std::unique_ptr<PvpArenaBannerPopupPresenter> _bannerPopupPresenter;
    std::unique_ptr<MatchStarter> _matchStarter;
    core::TagLogger _logger{"map", "pvp-onboarding"};
};

class MapOnboardingUseCaseFactory {
public:
    /// The real one while the PvP configuration has PvP and its pin onboarding on.
    static std::unique_ptr<IMapOnboardingUseCase> Get(menus::MapPinOnboardingHighlighter* pinOnboardingHighlighter,
                                                      const ui::ScreenViewControllerInput& input,
                                                      bundles::DownloaderHandle pvpBundleDownloader);
};

}  // namespace karvex::pvp
