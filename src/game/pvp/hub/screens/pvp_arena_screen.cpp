#include "game/pvp/hub/screens/pvp_arena_screen.h"

#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_data.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/arena/arena_matchmaking_handler.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "game/weapons/model/weapon_configs.h"

namespace karvex::pvp {

using localization::Localization;

MatchStarter::MatchStarter() = default;
MatchStarter::~MatchStarter() = default;

bool MatchStarter::IsSearching() const {
    return _matchmaking && _matchmaking->CurrentState() != ArenaMatchMakingState::Idle;
}

void MatchStarter::StartMatch(ui::PopupFactory& popups) {
    MultiplayerManager& manager = App::PvpManager();
    const Ref<campaign::LevelData> level = manager.MultiplayerLevelData();
    const int cost = level ? level->EnergyCost() : 1;
    if (manager.Energy() < cost) {
        analytics::PvpAnalytics::PvpStartClicked(level.Get(), App::User().Rank(), "NoEnergy");
        // TODO(pvp): the buy-energy popup of the arena's energy.
        Refused("ArenaNoEnergy");
        return;
    }
    if (IsSearching()) return;
    analytics::PvpAnalytics::PvpStartClicked(level.Get(), App::User().Rank(), "");
    _loading = popups.Get<ArenaLoadingPopup>();
    _loading->OnCancelPressed.UnsubscribeAll(this);
    _loading->OnCancelPressed.Subscribe(this, &MatchStarter::OnCancel);
    _matchmaking = std::make_unique<ArenaMatchMakingHandler>(manager);
    _matchmaking->Init(*_loading);
    _matchmaking->OnMatchReady.Subscribe(this, &MatchStarter::OnMatchReady);
    _matchmaking->OnConnectionError.Subscribe(this, &MatchStarter::OnConnectionError);
    _matchmaking->StartMatchmaker();
}

void MatchStarter::OnCancel() {
    if (!_matchmaking) return;
    analytics::PvpAnalytics::PvpCancelClick("user");
    _matchmaking->CancelMatchmaking();
}

void MatchStarter::OnMatchReady(bool ready) {
    if (!ready) return;
    const Ref<campaign::LevelData> level = App::PvpManager().MultiplayerLevelData();
    if (level) App::PlayLevel(*level);
}

void MatchStarter::OnConnectionError(const std::string& reason) {
    Refused(reason);
}

PvpArenaScreenViewController::PvpArenaScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PvpArena, input), _popups(input.PopupRepository) {
    _window = AddWindow<PvpHubView>();
    AddTopBar();
}

PvpArenaScreenViewController::~PvpArenaScreenViewController() = default;

PvpInfoService& PvpArenaScreenViewController::Service() {
    return App::ServicesProvider().GetPvpInfoService();
}

void PvpArenaScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _window->BattleClicked.Subscribe(this, &PvpArenaScreenViewController::OnBattle);
    _window->BackClicked.Subscribe(this, &PvpArenaScreenViewController::OnGoBackClicked);
    _window->ArsenalClicked.Subscribe(this, [this] {
        if (_matchStarter.IsSearching()) return;
        // With materials on, rifles are assembled from their parts' materials rather than bought.
        Present(weapons::MaterialsConfig::Get().Enabled ? menus::MenusScreen::WeaponMaterials
                                                        : menus::MenusScreen::Arsenal);
    });
    _matchStarter.Refused.Subscribe(this, &PvpArenaScreenViewController::OnRefused);
    _window->SetMessage("");
    PvpInfoService& service = Service();
    DataFetcherOrchestrator& hub = service.GetHubDataFetcherOrchestratorStatusReporter();
    hub.FetchSucceeded.Subscribe(this, &PvpArenaScreenViewController::OnHubDataFetched);
    hub.FetchFailed.Subscribe(this, &PvpArenaScreenViewController::OnHubDataFailed);
    service.FetchData();
    service.FetchIfNeeded();
    ShowHubData();
}

void PvpArenaScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (App::IsValid()) {
        DataFetcherOrchestrator& hub = Service().GetHubDataFetcherOrchestratorStatusReporter();
        hub.FetchSucceeded.UnsubscribeAll(this);
        hub.FetchFailed.UnsubscribeAll(this);
    }
    _matchStarter.Refused.UnsubscribeAll(this);
    if (_window) {
        _window->BattleClicked.UnsubscribeAll(this);
        _window->BackClicked.UnsubscribeAll(this);
        _window->ArsenalClicked.UnsubscribeAll(this);
    }
}

void PvpArenaScreenViewController::OnGoBackClicked() {
    if (_matchStarter.IsSearching()) return;
    Present(menus::MenusScreen::Home);
}

void PvpArenaScreenViewController::ShowHubData() {
    PvpInfoService& service = Service();
    // The batch has ended well only once every fetcher answered, so the progress is there whenever it says so.
    const auto& progress = service.GetLeagueProgressDataFetcher().GetLeagueProgress();
    if (!service.GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched() || !progress) {
        _window->ShowLoading();
        _window->SetBattleInteractable(false);
        return;
    }
    const auto& ranked = service.GetPlayerLeagueDataFetcher().GetRankedPlayer();
    _window->ShowArenaStatus(*progress, ranked ? &*ranked : nullptr);
    _window->SetBattleInteractable(true);
}

void PvpArenaScreenViewController::OnHubDataFetched() {
    _window->SetMessage("");
    ShowHubData();
}

void PvpArenaScreenViewController::OnHubDataFailed() {
    _window->SetMessage(Localization::Get("PvpNoConnection"));
}

void PvpArenaScreenViewController::OnBattle() {
    if (!_popups) return;
    _window->SetMessage("");
    _matchStarter.StartMatch(*_popups);
}

void PvpArenaScreenViewController::OnRefused(const std::string& reason) {
    _window->SetMessage(Localization::Get(reason));
}

}  // namespace karvex::pvp
