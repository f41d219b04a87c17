#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_tab.h"

#include "base/guard.h"
#include "engine/scene/transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/store/shortfall/not_enough_currency_popup.h"

namespace karvex::pvp {

using localization::Localization;

TabsPresenter::TabsPresenter(IPvpWeeklyCompetitionTabsView& view) : _view(&view) {
    _view->GlobalTabClick.Subscribe(this, [this] { GlobalTabClick(); });
    _view->SquadTabClick.Subscribe(this, [this] { SquadTabClick(); });
}

TabsPresenter::~TabsPresenter() {
    Dispose();
}

void TabsPresenter::Dispose() {
    if (!_view) return;
    _view->GlobalTabClick.UnsubscribeAll(this);
    _view->SquadTabClick.UnsubscribeAll(this);
}

void TabsPresenter::Setup() {
    _view->Show();
    _view->Setup(PvpRevampLocalization::GlobalRanking(), PvpRevampLocalization::FeatureSquad());
    // The view marks the global tab only when it wakes; each later start of the hub opens on the global list again
    // (the ranking and player-element presenters show it), so the buttons are marked to match.
    _view->SetSelected(IPvpWeeklyCompetitionTabsView::Tab::Global);
}

void TabsPresenter::SelectGlobalTab() {
    _view->SetSelected(IPvpWeeklyCompetitionTabsView::Tab::Global);
}

void TabsPresenter::SelectSquadTab() {
    _view->SetSelected(IPvpWeeklyCompetitionTabsView::Tab::Squad);
}

void TimerPresenter::Setup() {
    _view->Show();
    _view->Setup(PvpRevampLocalization::TimerDescription(), PvpRevampLocalization::TimerInfo(),
                 PvpRevampLocalization::WeeklyCompetitionInfo(), App::PvpManager());
}

void TimerPresenter::Fill() {
    _view->Fill();
}

void RankingPresenter::Setup() {
    _view->Show();
    _view->Setup({&_leagueSprites, &_clanSprites, &_leagueLocalization, &_rankingSprites, &_multiplier});
    // The window may be one kept from an earlier hub and left on the squad list: the tab starts on the global list,
    // as its tab buttons do.
    _view->OnGlobalTabClick();
}

void RankingPresenter::FillGlobalRanking() {
    const auto& rewards = _prizes.GetPlayerRewards();
    const auto& top = _global.GetTopPlayersRankData();
    const auto& around = _global.GetAroundPlayersRankData();
    const PlayerRank& own = _global.GetPlayerRank();
    const int tier = own.Reward ? own.Reward->Index : static_cast<int>(rewards.size()) - 1;
    const int points = own.Reward ? own.PointsNextTier : -1;
    _view->ClearGlobalRank();
    _view->SpawnGlobalTopRank(top, tier, points);
    // An empty prize table makes the tier -1: the split is kept within the table.
    const auto split = rewards.begin() + std::clamp(tier + 1, 0, static_cast<int>(rewards.size()));
    _view->SpawnGlobalGroupsRank({rewards.begin(), split}, points);
    _view->SpawnGlobalAroundRank(around);
    _view->SpawnGlobalGroupsRank({split, rewards.end()}, 0);
}

void RankingPresenter::FillSquadRanking() {
    const auto& rewards = _prizes.GetSquadRewards();
    const auto& top = _squads.GetTopSquadsRankData();
    const auto& around = _squads.GetAroundSquadsRankData();
    const SquadRank& own = _squads.GetPlayerSquadRank();
    const int tier = own.Reward ? own.Reward->Index : static_cast<int>(rewards.size()) - 1;
    const int points = own.Reward ? own.PointsNextTier : -1;
    _view->ClearSquadRank();
    _view->SpawnSquadTopRank(top, tier, points);
    // As for the players' table.
    const auto split = rewards.begin() + std::clamp(tier + 1, 0, static_cast<int>(rewards.size()));
    _view->SpawnSquadGroupsRank({rewards.begin(), split}, points);
    _view->SpawnSquadAroundRank(around);
    _view->SpawnSquadGroupsRank({split, rewards.end()}, 0);
}

void RankingPresenter::SelectGlobalTab() {
    _view->OnGlobalTabClick();
}

void RankingPresenter::SelectSquadTab() {
    _view->OnSquadTabClick();
}

void PlayerElementPresenter::Setup() {
    _view->Show();
    _view->Setup({&_global, &_squads, &_clanSprites});
    // As for the tab buttons and the list: a window kept from an earlier hub may show the squad block; each start of
    // the hub opens on the global one.
    _view->OnGlobalTabClick();
}

void PlayerElementPresenter::Fill() {
    _view->Fill();
}

void PlayerElementPresenter::SelectGlobalTab() {
    _view->OnGlobalTabClick();
}

void PlayerElementPresenter::SelectSquadTab() {
    _view->OnSquadTabClick();
}

PvpWeeklyCompetitionTabComposer::PvpWeeklyCompetitionTabComposer(const CompositionInfo& info) : _info(info) {
    _weeklyCompetitionView = info.WindowFactory->GetOrCreateChildWindow<PvpWeeklyCompetitionTabView>(
        Ref<Transform>(info.PvpViewContainer), "PvpWeeklyCompetitionView");
    _weeklyCompetitionView->AdjustLayoutIfPvpLoadoutIsEnabled(info.IsPvpLoadoutEnabled);
    // Out of sight until its tab is first shown.
    _weeklyCompetitionView->GetSceneObject().SetActive(false);
    _viewFactory = _weeklyCompetitionView->GetComponent<PvpWeeklyCompetitionViewFactory>();
    AbstractMultiplayerClient& client = info.MultiplayerManager->Client();
    _globalMember = std::make_unique<GlobalMemberPlayerDataFetcher>(client);
    _globalTop = std::make_unique<GlobalTopPlayersDataFetcher>(client);
    _globalAround = std::make_unique<GlobalAroundPlayersDataFetcher>(client);
    _memberSquad = std::make_unique<PvpMemberSquadDataFetcher>(client);
    _topSquads = std::make_unique<PvpTopSquadsDataFetcher>(client);
    _aroundSquads = std::make_unique<AroundSquadRankingDataFetcher>(client);
    for (app::IDataFetcher* fetcher :
         std::initializer_list<app::IDataFetcher*>{_globalMember.get(), _globalTop.get(), _globalAround.get(),
                                                   _memberSquad.get(), _topSquads.get(), _aroundSquads.get()}) {
        _localDataFetcherOrchestrator.RegisterDataFetcher(*fetcher);
    }
    _asyncPresenterTrigger = std::make_unique<AsyncPresenterTrigger>(_localDataFetcherOrchestrator);
    _prizes = std::make_unique<PvPPrizeProvider>(info.MultiplayerManager->RewardRepository());
    _squadRanking = std::make_unique<PvpSquadRankingProvider>(*_prizes, *_memberSquad, *_topSquads, *_aroundSquads);
    _globalRanking = std::make_unique<PvpGlobalPlayerRankingProvider>(*info.MultiplayerManager, *_globalMember,
                                                                      *_globalTop, *_globalAround, *_prizes);
    _rankingSprites = std::make_unique<RankingSpriteProvider>();
    _timerPresenter = std::make_unique<TimerPresenter>(_viewFactory->GetTimerView());
    _tabsPresenter = std::make_unique<TabsPresenter>(_viewFactory->GetTabsView());
    const IClanSpriteProvider& clanSprites = *info.ClanSpriteProvider;
    _rankingPresenter = std::make_unique<RankingPresenter>(_viewFactory->GetRankingView(), *_globalRanking,
                                                           *_squadRanking, *_prizes, *info.LeagueSpriteProvider,
                                                           clanSprites, *_rankingSprites, *info.DiamondUiMultiplier);
    _playerElementPresenter = std::make_unique<PlayerElementPresenter>(_viewFactory->GetPlayerElementView(),
                                                                       *_globalRanking, *_squadRanking, clanSprites);
    _loadingWindowPresenter = std::make_unique<LoadingWindowPresenter>(
        info.PvpViewFactory->GetLoadingWindowView(), PvpRevampLocalization::LoadingWeeklyCompetition());
    _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*info.PopupFactory);

    _tabsPresenter->GlobalTabClick.Subscribe(this, [this] {
        _tabsPresenter->SelectGlobalTab();
        _rankingPresenter->SelectGlobalTab();
        _playerElementPresenter->SelectGlobalTab();
    });
    _tabsPresenter->SquadTabClick.Subscribe(this, [this] {
        _tabsPresenter->SelectSquadTab();
        _rankingPresenter->SelectSquadTab();
        _playerElementPresenter->SelectSquadTab();
    });
    _routeFailedPopupPresenter->Closed = Guard(this, [this] { _info.MapScreenChanger->ShowMapScreen(); });
    _asyncPresenterTrigger->PresentLoadedState.Subscribe(this, &PvpWeeklyCompetitionTabComposer::OnLoaded);
    _asyncPresenterTrigger->PresentLoadingState.Subscribe(this, &PvpWeeklyCompetitionTabComposer::OnLoading);
}

PvpWeeklyCompetitionTabComposer::~PvpWeeklyCompetitionTabComposer() {
    OnDisposeFeature();
}

void PvpWeeklyCompetitionTabComposer::WireBatch() {
    // The batch's handlers go with each deactivation; they come back with each activation, before the trigger's, so
    // the providers build before the views fill. The hub may activate the tab again while it is shown (its view
    // option set again to the one it has), so the handlers of the last activation go first: one build, one dialog.
    _localDataFetcherOrchestrator.FetchSucceeded.UnsubscribeAll(this);
    _localDataFetcherOrchestrator.FetchFailed.UnsubscribeAll(this);
    _localDataFetcherOrchestrator.FetchSucceeded.Subscribe(this, [this] {
        _globalRanking->Initialize();
        _squadRanking->Initialize();
    });
    _localDataFetcherOrchestrator.FetchFailed.Subscribe(this, [this] { _routeFailedPopupPresenter->Present(); });
}

void PvpWeeklyCompetitionTabComposer::OnLoading() {
    _loadingShown = true;
    _loadingWindowPresenter->Present();
}

void PvpWeeklyCompetitionTabComposer::HideLoading() {
    if (!_loadingShown) return;
    _loadingShown = false;
    _loadingWindowPresenter->Hide();
}

void PvpWeeklyCompetitionTabComposer::OnLoaded() {
    HideLoading();
    _rankingPresenter->FillGlobalRanking();
    _rankingPresenter->FillSquadRanking();
    _playerElementPresenter->Fill();
    _timerPresenter->Fill();
}

void PvpWeeklyCompetitionTabComposer::OnStartFeature() {
    _timerPresenter->Setup();
    _tabsPresenter->Setup();
    _rankingPresenter->Setup();
    _playerElementPresenter->Setup();
}

void PvpWeeklyCompetitionTabComposer::ActivateTab() {
    _weeklyCompetitionView->Show();
    WireBatch();
    _localDataFetcherOrchestrator.Fetch();
    _asyncPresenterTrigger->TriggerPresentEvents();
}

void PvpWeeklyCompetitionTabComposer::DeactivateTab() {
    // The trigger stops waiting for the batch but keeps its two handlers, wired once at creation: the next activation
    // presents and fills the tab again (and restarts the countdown, which stops while the tab is hidden). Only the
    // tab's end disposes it.
    _asyncPresenterTrigger->CancelPending();
    _localDataFetcherOrchestrator.Dispose();
    HideLoading();
    if (_weeklyCompetitionView) _weeklyCompetitionView->Dismiss();
}

void PvpWeeklyCompetitionTabComposer::OnDisposeFeature() {
    if (_disposed) return;
    _disposed = true;
    DeactivateTab();
    _asyncPresenterTrigger->Dispose();
    _tabsPresenter->Dispose();
    if (_weeklyCompetitionView) _weeklyCompetitionView->Dismiss();
}

}  // namespace karvex::pvp
