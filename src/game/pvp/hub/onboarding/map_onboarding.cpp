/*
 * Points a player without a finished PvP match to the map's PvP pin and offers the first battle in
 * a banner. Selecting a region checks eligibility, highlights the pin and stores a flag on the
 * device, so the highlight comes once. A pin tap swaps the highlighter's subscription for the
 * banner's; Play then starts a match, while Close only clears the banner and highlight. The league
 * progress is read afresh for each decision, and the factory gives a use case that does nothing
 * when the feature is off.
 */
#include "game/pvp/hub/onboarding/map_onboarding.h"

#include "engine/device/preferences.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/region.h"
#include "game/menus/menu_music.h"
#include "game/menus/onboarding/map_pin_onboarding.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/arena_banner_popups.h"
#include "game/pvp/hub/onboarding/map_pins.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

bool PvpPinOnboardingStateStoredData::GetAlreadyShowed() {
    // A key that was never written reads as 0, so a new installation counts as not shown yet.
    return Preferences::GetInt(KeyAlreadyShowed, 0) == 1;
}

void PvpPinOnboardingStateStoredData::SaveAlreadyShowed(bool value) {
    Preferences::SetInt(KeyAlreadyShowed, value ? 1 : 0);
    Preferences::Save();
}

// The popup repository is used here without a check: the factory builds this class only when the
// input has one. The league progress is kept by reference and must outlive this object.
MapOnboardingUseCase::MapOnboardingUseCase(menus::MapPinOnboardingHighlighter* pinOnboardingHighlighter,
                                           const ui::ScreenViewControllerInput& input,
                                           const ILeagueProgressAsyncData& pvpLeagueProgressAsyncData,
                                           bundles::DownloaderHandle pvpBundleDownloader)
    : _pinOnboardingHighlighter(pinOnboardingHighlighter),
      _input(input),
      _pvpLeagueProgressAsyncData(pvpLeagueProgressAsyncData),
      _bannerPopupPresenter(std::make_unique<PvpArenaBannerPopupPresenter>(
          input.PopupRepository()->GetLazy<PvpArenaBannerPopup>(), std::move(pvpBundleDownloader))) {}

MapOnboardingUseCase::~MapOnboardingUseCase() {
    // This must stay in the destructor's body: it uses the banner presenter, which is destroyed
    // only after the body ends.
    RemoveAllSubscriptions();
}

bool MapOnboardingUseCase::IsPvpUnlocked() {
    // The order matters: without a valid application, the PvP manager is not asked at all.
    return App::IsValid() && App::PvpManager().CanShow();
}

bool MapOnboardingUseCase::PinClickOverride() const {
    const auto& progress = _pvpLeagueProgressAsyncData.LeagueProgress();
    // The stored flag plays no part here, so the pin keeps leading to the banner after the one
    // highlight. With 0 matches ended a tap is overridden, with 1 it is not. Missing progress also
    // gives false, so the tap goes to the PvP screen.
    return progress && progress->MatchesEnded < 1;
}

bool MapOnboardingUseCase::DisconnectedOrHasAlreadyPlayedPvp() const {
    const auto& progress = _pvpLeagueProgressAsyncData.LeagueProgress();
    return !progress || progress->MatchesEnded > 0;
}

bool MapOnboardingUseCase::IsEligible() const {
    const auto& progress = _pvpLeagueProgressAsyncData.LeagueProgress();
    // Missing progress fails the check without storing anything, so selecting a region later can
    // still point to the pin once the progress has arrived.
    return IsPvpUnlocked() && progress && progress->MatchesEnded < 1 &&
           !PvpPinOnboardingStateStoredData::GetAlreadyShowed();
}

void MapOnboardingUseCase::RegionMapSelected(campaign::Region& region) {
    const Ref<PvpMapPinOnboarding>& pin = region.PvpPinOnboarding();
    // A region without a PvP pin leaves the flag unset, so the one highlight is kept for a region
    // that has the pin.
    if (!pin || !IsEligible()) return;
    Run(*pin);
}

void MapOnboardingUseCase::Run(menus::MapPinOnboarding& pin) {
    // Without its highlighter there is nothing to point with; the flag stays unset for a map that has one.
    if (!_pinOnboardingHighlighter) return;
    _logger.Log("pointing to the PvP pin");
    // Never twice: a second tap would open the banner twice.
    _pinOnboardingHighlighter->PinClick.Unsubscribe(this, &MapOnboardingUseCase::PinClick);
    _pinOnboardingHighlighter->PinClick.Subscribe(this, &MapOnboardingUseCase::PinClick);
    _pinOnboardingHighlighter->HighlightWidget(pin, 1);
    // Offered once per installation, whether or not the player taps it.
    PvpPinOnboardingStateStoredData::SaveAlreadyShowed(true);
}

void MapOnboardingUseCase::PinClick() {
    App::MenuMusic().PlayButtonPressClip();
    analytics::PvpAnalytics::PvpMapPinClicked();
    // A tap while the banner is still up would answer its buttons twice, and start two matches.
    RemoveAllSubscriptions();
    // Play gets two handlers, one that clears the banner and highlight and one that starts the
    // match. Close gets only the first, so closing starts nothing.
    _bannerPopupPresenter->PlayFirstBattleClicked.Subscribe(this, &MapOnboardingUseCase::OnPopupClicked);
    _bannerPopupPresenter->PlayFirstBattleClicked.Subscribe(this, &MapOnboardingUseCase::PlayFirstBattle);
    _bannerPopupPresenter->CloseClicked.Subscribe(this, &MapOnboardingUseCase::OnPopupClicked);
    _bannerPopupPresenter->ShowBannerPopup();
}

void MapOnboardingUseCase::OnPopupClicked() {
    // This can run with no highlight showing, because pin taps may reach PinClick without one.
    // After Close, no match has ended yet, so PinClickOverride still answers true and another tap
    // can bring the banner back.
    if (_pinOnboardingHighlighter) _pinOnboardingHighlighter->Dismiss();
    _bannerPopupPresenter->Dismiss();
    RemoveAllSubscriptions();
}

void MapOnboardingUseCase::PlayFirstBattle() {
    // The starter is kept in a member so that it lives on after this handler returns. A later call
    // replaces it, which destroys the previous starter.
    _matchStarter = MatchStarterFactory::BuildOnboardingMatchStarter(_input);
    _matchStarter->StartMatch();
    RemoveAllSubscriptions();
}

void MapOnboardingUseCase::RemoveAllSubscriptions() {
    // Each call takes away one subscription of each handler, which is enough because the handlers
    // are removed before they are added again. It also runs when nothing is subscribed, as when
    // the map closes without a tap.
    _bannerPopupPresenter->PlayFirstBattleClicked.Unsubscribe(this, &MapOnboardingUseCase::OnPopupClicked);
    _bannerPopupPresenter->PlayFirstBattleClicked.Unsubscribe(this, &MapOnboardingUseCase::PlayFirstBattle);
    _bannerPopupPresenter->CloseClicked.Unsubscribe(this, &MapOnboardingUseCase::OnPopupClicked);
    if (_pinOnboardingHighlighter)
        _pinOnboardingHighlighter->PinClick.Unsubscribe(this, &MapOnboardingUseCase::PinClick);
}

std::unique_ptr<IMapOnboardingUseCase> MapOnboardingUseCaseFactory::Get(
    menus::MapPinOnboardingHighlighter* pinOnboardingHighlighter, const ui::ScreenViewControllerInput& input,
    bundles::DownloaderHandle pvpBundleDownloader) {
    // Needs a running application, since the services are read without asking App::IsValid first.
    IPvpInfoService& service = App::ServicesProvider().GetPvpInfoService();
    const IPvpConfigService& config = service.GetPvpConfigService();
    // Without the screen's popups there is no banner to offer the first battle in.
    if (!config.Enabled() || !config.IsPinOnboardingEnabled() || !input.PopupRepository())
        return std::make_unique<NullMapOnboardingUseCase>();
    return std::make_unique<MapOnboardingUseCase>(
        pinOnboardingHighlighter, input, service.GetLeagueProgressDataFetcher(), std::move(pvpBundleDownloader));
}

}  // namespace karvex::pvp
