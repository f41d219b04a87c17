/*
 * Runs the PvP ranking screen: top lists for the global, region and squad tabs, and the player's
 * own place in each. The controller builds a new composer for every presentation that finds a PvP
 * manager; the composer creates the fetchers, one shared rankings provider and the presenters over
 * the views, and joins them through events. Starting it shows the window, begins the fetch and
 * then triggers the loading and loaded presentation. Once loaded, all three lists and the player's
 * own place are filled from the provider, so a tab click only changes what is visible. Dismissal
 * disposes the composer and detaches its tab handlers.
 */
#include "game/pvp/hub/ranking/ranking_screen.h"

#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/holdings.h"
#include "game/clans/flag_picture.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/weeklycompetition/ranking_rows.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

using localization::Localization;

namespace ranking {

KARVEX_COMPONENT(RankingScreenTabsView);
KARVEX_COMPONENT(RankingScreenRankingView);
KARVEX_COMPONENT(RankingScreenPlayerElementView);
KARVEX_COMPONENT(RankingScreenView);
KARVEX_COMPONENT(RankingScreenViewFactory);

namespace {

// Cleared rows are switched off and go at the end of the frame: only the rows still shown count.
bool HasRows(const Ref<SceneObject>& root) {
    for (const Ref<Transform>& child : root->GetTransform().Children()) {
        if (child->GetSceneObject().ActiveSelf()) return true;
    }
    return false;
}

}  // namespace

// OnCreate, Setup and SetSelected use the widgets with no null check, which is why they are
// described as required. The two gradients are not.
void RankingScreenTabsView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("globalTabText", _globalTabText);
    fields.Required("globalTabButton", _globalTabButton);
    fields.Required("globalTabGradient", _globalTabGradient);
    fields.Required("globalSelectionLineObject", _globalSelectionLineObject);
    fields.Required("regionTabText", _regionTabText);
    fields.Required("regionButton", _regionButton);
    fields.Required("regionTabGradient", _regionTabGradient);
    fields.Required("regionSelectionLineObject", _regionSelectionLineObject);
    fields.Required("squadTabText", _squadTabText);
    fields.Required("squadButton", _squadButton);
    fields.Required("squadTabGradient", _squadTabGradient);
    fields.Required("squadSelectionLineObject", _squadSelectionLineObject);
    fields("selectedTabGradient", _selectedTabGradient);
    fields("unselectedTabGradient", _unselectedTabGradient);
}

void RankingScreenTabsView::OnCreate() {
    ComponentView::OnCreate();
    _globalTabButton->Clicked.Subscribe(this, &RankingScreenTabsView::OnGlobalTabClick);
    _regionButton->Clicked.Subscribe(this, &RankingScreenTabsView::OnLocalTabClick);
    _squadButton->Clicked.Subscribe(this, &RankingScreenTabsView::OnSquadTabClick);
    // The ranking view also shows its global list on creation. The two starting tabs have to
    // agree, because selecting a tab here raises no click that would tell the other view.
    SetSelected(Tab::Global);
}

void RankingScreenTabsView::Setup(const ViewInfo& info) {
    _globalTabText->SetText(info.GlobalTabTitle);
    _regionTabText->SetText(info.RegionTabTitle);
    _squadTabText->SetText(info.SquadTabTitle);
}

void RankingScreenTabsView::SetSelected(Tab tab) {
    // The rows refer to the members rather than copying them, so the table is only good within
    // this call. A further tab needs a row here, or it would be neither cleared nor lit.
    const struct {
        Tab tab;
        const Ref<ui::CustomRotatedGradient>& gradient;
        const Ref<SceneObject>& line;
    } tabs[] = {{Tab::Global, _globalTabGradient, _globalSelectionLineObject},
                {Tab::Region, _regionTabGradient, _regionSelectionLineObject},
                {Tab::Squad, _squadTabGradient, _squadSelectionLineObject}};
    // All tabs are cleared before one is lit, so the result does not depend on the tab chosen
    // before. For Region, all three lines go off and the region line comes back on; a value with
    // no row would leave none selected.
    for (const auto& each : tabs) {
        each.gradient->SetGradient(_unselectedTabGradient);
        each.line->SetActive(false);
    }
    for (const auto& each : tabs) {
        if (each.tab != tab) continue;
        each.gradient->SetGradient(_selectedTabGradient);
        each.line->SetActive(true);
    }
}

void RankingScreenRankingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("globalList", _globalList);
    fields.Required("regionList", _regionList);
    fields.Required("squadList", _squadList);
    fields.Required("globalTabElementsRoot", _globalTabElementsRoot);
    fields.Required("regionTabElementsRoot", _regionTabElementsRoot);
    fields.Required("squadTabElementsRoot", _squadTabElementsRoot);
    fields.Required("individualTemplate", _individualTemplate);
    fields.Required("squadTemplate", _squadTemplate);
}

// Keeps the addresses only and owns none of the providers. They belong to the current screen, so a
// new presentation has to call this again before it spawns rows.
void RankingScreenRankingView::Setup(const ViewInfo& info) {
    _leagueSpriteProvider = info.LeagueSpriteProvider;
    _leagueLocalization = info.LeagueLocalization;
    _clanSpriteProvider = info.ClanSpriteProvider;
    _rankingSpriteProvider = info.RankingSpriteProvider;
}

void RankingScreenRankingView::OnCreate() {
    ComponentView::OnCreate();
    ShowOnly(_globalList);
}

// Compares handles, so the argument must be one of the three list members; anything else hides
// them all. Rows stay in a hidden list, and coming back to its tab needs no refill.
void RankingScreenRankingView::ShowOnly(const Ref<SceneObject>& list) {
    _globalList->SetActive(list == _globalList);
    _regionList->SetActive(list == _regionList);
    _squadList->SetActive(list == _squadList);
}

// Looks at the rows' own active flags, not at those of their parents: a filled list counts as
// filled even while its tab is hidden.
bool RankingScreenRankingView::IsGlobalFilled() const {
    return HasRows(_globalTabElementsRoot);
}

bool RankingScreenRankingView::IsRegionFilled() const {
    return HasRows(_regionTabElementsRoot);
}

bool RankingScreenRankingView::IsSquadFilled() const {
    return HasRows(_squadTabElementsRoot);
}

void RankingScreenRankingView::OnGlobalTabClick() {
    ShowOnly(_globalList);
}

void RankingScreenRankingView::OnRegionTabClick() {
    ShowOnly(_regionList);
}

void RankingScreenRankingView::OnSquadTabClick() {
    ShowOnly(_squadList);
}

// Works on the root that holds the rows, not on the list object, so clearing does not change which
// tab is visible.
void RankingScreenRankingView::ClearGlobalRank() {
    ClearRows(_globalTabElementsRoot);
}

void RankingScreenRankingView::ClearRegionRank() {
    ClearRows(_regionTabElementsRoot);
}

void RankingScreenRankingView::ClearSquadRank() {
    ClearRows(_squadTabElementsRoot);
}

void RankingScreenRankingView::SpawnGlobalTopRank(const std::vector<PlayerRank>& players) {
    SpawnPlayers(_globalTabElementsRoot, players);
}

void RankingScreenRankingView::SpawnRegionRank(const std::vector<PlayerRank>& players) {
    SpawnPlayers(_regionTabElementsRoot, players);
}

// Serves both the global and the region list, which differ only in the root their rows go under.
void RankingScreenRankingView::SpawnPlayers(const Ref<SceneObject>& root, const std::vector<PlayerRank>& players) {
    // The rankings arrive as rows, never absent entries, so there is none to skip. Rows spawned before the setup
    // (a view filled without its presenter) go without the pictures and texts it would have given.
    for (const PlayerRank& rank : players) {
        // A new record for each row: a picture that is not set for this player stays empty instead
        // of carrying over from the row before.
        PvpWeeklyCompetitionRankingElementIndividualView::ViewInfo info;
        // A row without a place has no medal: the medal lookup refuses positions below 1.
        if (rank.RankPosition >= 1 && _rankingSpriteProvider)
            info.PositionMedalSprite = _rankingSpriteProvider->GetRankingMedalSprite(rank.RankPosition);
        info.Position = rank.RankPosition;
        // The flag lookup needs none of the providers from the setup, so it is not guarded like
        // the others.
        info.CountrySprite = clans::FlagSprite(rank.CountryFlag);
        if (_leagueSpriteProvider)
            info.LeagueSprite = _leagueSpriteProvider->GetLeagueSprite(rank.CurrentLeague.League);
        if (_leagueLocalization)
            info.Division = _leagueLocalization->GetDivisionDescription(rank.CurrentLeague.Division);
        info.PlayerName = rank.Name;
        if (_clanSpriteProvider) info.SquadIconSprite = _clanSpriteProvider->GetClanSprite(rank.ClanEmblem);
        info.SquadName = rank.ClanName;
        // Rows are spawned in the order of the list and nothing is sorted here: the order on
        // screen is the one the rankings came in.
        SpawnRow<PvpWeeklyCompetitionRankingElementIndividualView>(_individualTemplate, root).Setup(info);
    }
}

// Squads have a template and a row view of their own. There is no league, division or player name
// to fill, only the squad's place, flag, emblem and name.
void RankingScreenRankingView::SpawnSquadRank(const std::vector<SquadRank>& squads) {
    for (const SquadRank& rank : squads) {
        PvpWeeklyCompetitionRankingElementSquadView::ViewInfo info;
        // The same lower bound as for players: place 1 asks for a medal, place 0 leaves the row
        // without one.
        if (rank.RankPosition >= 1 && _rankingSpriteProvider)
            info.PositionMedalSprite = _rankingSpriteProvider->GetRankingMedalSprite(rank.RankPosition);
        info.Position = rank.RankPosition;
        info.CountrySprite = clans::FlagSprite(rank.CountryFlag);
        if (_clanSpriteProvider) info.SquadIconSprite = _clanSpriteProvider->GetClanSprite(rank.Emblem);
        info.SquadName = rank.Name;
        SpawnRow<PvpWeeklyCompetitionRankingElementSquadView>(_squadTemplate, _squadTabElementsRoot).Setup(info);
    }
}

void RankingScreenPlayerElementView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("globalRank", _globalRank);
    fields.Required("globalPositionText", _globalPositionText);
    fields.Required("globalCountryIconImage", _globalCountryIconImage);
    fields.Required("globalPlayerNameText", _globalPlayerNameText);
    fields.Required("globalSquadLine", _globalSquadLine);
    fields.Required("globalSquadIconImage", _globalSquadIconImage);
    fields.Required("globalSquadNameText", _globalSquadNameText);
    fields.Required("localRank", _localRank);
    fields.Required("localPositionText", _localPositionText);
    fields.Required("localCountryIconImage", _localCountryIconImage);
    fields.Required("localPlayerNameText", _localPlayerNameText);
    fields.Required("localSquadLine", _localSquadLine);
    fields.Required("localSquadIconImage", _localSquadIconImage);
    fields.Required("localSquadNameText", _localSquadNameText);
    fields.Required("squadRank", _squadRank);
    fields.Required("squadPositionText", _squadPositionText);
    fields.Required("squadCountryIconImage", _squadCountryIconImage);
    fields.Required("squadIconImage", _squadIconImage);
    fields.Required("squadNameText", _squadNameText);
}

// Only stores the two addresses; nothing changes on screen until Fill, which must wait until the
// rankings are loaded.
void RankingScreenPlayerElementView::Setup(const ViewInfo& info) {
    _topRankingsProvider = info.TopRankingsProvider;
    _clanSpriteProvider = info.ClanSpriteProvider;
}

// Writes the global, local and squad elements in one pass, whichever of them is visible. The
// choice of element is left alone, so a refill keeps the player on the chosen tab.
void RankingScreenPlayerElementView::Fill() {
    // Filled before its setup (a view used without its presenter) it has no rankings to read yet.
    if (!_topRankingsProvider) return;
    const PlayerRank& global = _topRankingsProvider->GetGlobalPlayerRank();
    const PlayerRank& local = _topRankingsProvider->GetLocalPlayerRank();
    const SquadRank& squad = _topRankingsProvider->GetPlayerSquadRank();
    // Places are written as every number the game shows, with the language's group separator (12,345 in English).
    _globalPositionText->SetText(PositionText(global.RankPosition));
    _localPositionText->SetText(PositionText(local.RankPosition));
    clans::ShowFlagPicture(_globalCountryIconImage, global.CountryFlag);
    // Of the local record only the place is read. The flag here and the name below come from the
    // global record, as both records are of the same player.
    clans::ShowFlagPicture(_localCountryIconImage, global.CountryFlag);
    // Names are the players' own text: shown as written, never read as markup.
    _globalPlayerNameText->SetText(EscapeMarkup(localization::NameForDisplay(global.Name)));
    _localPlayerNameText->SetText(EscapeMarkup(localization::NameForDisplay(global.Name)));
    // A player without a squad has no squad line and no squad place. The view outlives the screen, so both come back
    // once the player has a squad again: else a player who joins one would never see it here.
    _globalSquadLine->SetActive(!squad.Name.empty());
    _localSquadLine->SetActive(!squad.Name.empty());
    // Leaves before the emblem lookup and the squad texts, which would have no squad to describe.
    if (squad.Name.empty()) {
        _squadPositionText->GetSceneObject().SetActive(false);
        return;
    }
    _squadPositionText->GetSceneObject().SetActive(true);
    // One lookup serves all three emblem images below. Without a provider the value is empty, and
    // it is still handed on, so an emblem from an earlier fill is not simply left unaddressed.
    const std::optional<Sprite> emblem =
        _clanSpriteProvider ? _clanSpriteProvider->GetClanSprite(squad.Emblem) : std::nullopt;
    SetRowImage(_globalSquadIconImage, emblem);
    SetRowImage(_localSquadIconImage, emblem);
    _globalSquadNameText->SetText(EscapeMarkup(localization::NameForDisplay(squad.Name)));
    _localSquadNameText->SetText(EscapeMarkup(localization::NameForDisplay(squad.Name)));
    _squadPositionText->SetText(PositionText(squad.RankPosition));
    clans::ShowFlagPicture(_squadCountryIconImage, squad.CountryFlag);
    SetRowImage(_squadIconImage, emblem);
    _squadNameText->SetText(EscapeMarkup(localization::NameForDisplay(squad.Name)));
}

// The three click handlers set all three objects each time, so exactly one element is on
// afterwards, whatever was visible before.
void RankingScreenPlayerElementView::OnGlobalTabClick() {
    _globalRank->SetActive(true);
    _localRank->SetActive(false);
    _squadRank->SetActive(false);
}

void RankingScreenPlayerElementView::OnLocalTabClick() {
    _globalRank->SetActive(false);
    _localRank->SetActive(true);
    _squadRank->SetActive(false);
}

void RankingScreenPlayerElementView::OnSquadTabClick() {
    _globalRank->SetActive(false);
    _localRank->SetActive(false);
    _squadRank->SetActive(true);
}

// The composer finds this component on the ranking window and takes the four views from it without
// a check, hence all four are required.
void RankingScreenViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabsView", _tabsView);
    fields.Required("rankingView", _rankingView);
    fields.Required("playerElementView", _playerElementView);
    fields.Required("loadingWindowView", _loadingWindowView);
}

// Passes the view's clicks on as the presenter's own events, so the composer listens to the
// presenter and not to the view. The handlers capture this presenter, so they have to be removed
// before it goes: the view can live longer.
TabsPresenter::TabsPresenter(IRankingScreenTabsView& tabsView) : _tabsView(&tabsView) {
    _tabsView->GlobalTabClick.Subscribe(this, [this] { GlobalTabClick(); });
    _tabsView->RegionTabClick.Subscribe(this, [this] { RegionTabClick(); });
    _tabsView->SquadTabClick.Subscribe(this, [this] { SquadTabClick(); });
}

TabsPresenter::~TabsPresenter() {
    Dispose();
}

// Normally runs twice, once from the composer and once from the destructor. The second time there
// are no handlers left to remove, so the repetition changes nothing.
void TabsPresenter::Dispose() {
    // The tabs view is the screen's scene object; gone with it, it holds no handlers of ours.
    if (!_tabsView) return;
    _tabsView->GlobalTabClick.UnsubscribeAll(this);
    _tabsView->RegionTabClick.UnsubscribeAll(this);
    _tabsView->SquadTabClick.UnsubscribeAll(this);
}

void TabsPresenter::Setup() {
    _tabsView->Show();
    // The three titles are matched by position and are all texts: they must stay in the order
    // global, region, squad.
    _tabsView->Setup({PvpRevampLocalization::GlobalRanking(), PvpRevampLocalization::RegionRanking(),
                      PvpRevampLocalization::SquadRanking()});
}

void RankingPresenter::Setup() {
    _rankingView->Show();
    _rankingView->Setup({&_leagueSpriteProvider, &_leagueLocalization, &_clanSpriteProvider, &_rankingSpriteProvider});
}

// Spawning only adds rows, so the old ones have to be cleared first. The view outlives a
// presentation, and without the clearing a second one would list its players below those of the
// first. The region and squad fills follow the same rule.
void RankingPresenter::FillGlobalRanking() {
    _rankingView->ClearGlobalRank();
    _rankingView->SpawnGlobalTopRank(_topRankingsProvider.GetGlobalTopPlayersRankData());
}

void RankingPresenter::FillRegionRanking() {
    _rankingView->ClearRegionRank();
    _rankingView->SpawnRegionRank(_topRankingsProvider.GetLocalTopPlayersRankData());
}

void RankingPresenter::FillSquadRanking() {
    _rankingView->ClearSquadRank();
    _rankingView->SpawnSquadRank(_topRankingsProvider.GetTopSquadsRankData());
}

// The provider is handed over before it has any data. That works because the view reads it only in
// Fill, which the composer calls in the loaded state.
void PlayerElementPresenter::Setup() {
    _playerElementView->Show();
    _playerElementView->Setup({&_topRankingsProvider, &_clanSpriteProvider});
}

// Builds and joins the whole screen but starts no fetch; that waits for OnStartFeature, so the
// handlers are in place before the first result. The client, the factories and the sprite
// providers in the info are used here unchecked and must not be null. The info holds addresses
// only, so what they point to has to outlive the composer.
RankingViewComposer::RankingViewComposer(const CompositionInfo& info)
    : _info(info),
      _globalTop(*info.AbstractMultiplayerClient),
      _globalMember(*info.AbstractMultiplayerClient),
      _localTop(*info.AbstractMultiplayerClient),
      _localMember(*info.AbstractMultiplayerClient),
      _topSquads(*info.AbstractMultiplayerClient),
      _memberSquad(*info.AbstractMultiplayerClient) {
    _rankingScreenView = _info.WindowFactory->Get<RankingScreenView>();
    _rankingScreenViewFactory = _rankingScreenView->GetComponent<RankingScreenViewFactory>();
    // All six fetchers go to one orchestrator, so one Fetch call covers them. The rankings
    // provider below reads the same six: one that is not registered would leave it without that
    // part of the data.
    _dataFetcherOrchestrator.RegisterDataFetcher(_globalTop);
    _dataFetcherOrchestrator.RegisterDataFetcher(_globalMember);
    _dataFetcherOrchestrator.RegisterDataFetcher(_localTop);
    _dataFetcherOrchestrator.RegisterDataFetcher(_localMember);
    _dataFetcherOrchestrator.RegisterDataFetcher(_topSquads);
    _dataFetcherOrchestrator.RegisterDataFetcher(_memberSquad);
    _asyncPresenterTrigger = std::make_unique<AsyncPresenterTrigger>(_dataFetcherOrchestrator);
    // The list presenter and the player element presenter share this one provider, so the lists
    // and the player's own place come from the same fetch.
    _topRankings = std::make_unique<TopRankingsProvider>(_globalTop, _globalMember, _localTop, _localMember, _topSquads,
                                                         _memberSquad);

    // Each view presenter is set up as soon as it exists, which gives the views their texts and
    // providers before any row is spawned.
    _tabsPresenter = std::make_unique<TabsPresenter>(_rankingScreenViewFactory->GetTabsView());
    _tabsPresenter->Setup();
    _rankingPresenter = std::make_unique<RankingPresenter>(*_topRankings, _rankingScreenViewFactory->GetRankingView(),
                                                           *_info.LeagueSpriteProvider, _leagueLocalization,
                                                           *_info.ClanSpriteProvider, *_info.RankingSpriteProvider);
    _rankingPresenter->Setup();
    _playerElementPresenter = std::make_unique<PlayerElementPresenter>(
        _rankingScreenViewFactory->GetPlayerElementView(), *_topRankings, *_info.ClanSpriteProvider);
    _playerElementPresenter->Setup();
    _loadingWindowPresenter = std::make_unique<LoadingWindowPresenter>(
        _rankingScreenViewFactory->GetLoadingWindowView(), PvpRevampLocalization::LoadingRankings());
    _routeFailedPopupPresenter = std::make_unique<RouteFailedPopupPresenter>(*_info.PopupFactory);

    // One click has to reach all three presenters: the tab highlight, the visible list and the
    // player's own element are separate views, and leaving one out would show the place of one tab
    // beside the list of another.
    _tabsPresenter->GlobalTabClick.Subscribe(this, [this] {
        _tabsPresenter->SelectGlobalTab();
        _rankingPresenter->SelectGlobalTab();
        _playerElementPresenter->SelectGlobalTab();
    });
    _tabsPresenter->RegionTabClick.Subscribe(this, [this] {
        _tabsPresenter->SelectRegionTab();
        _rankingPresenter->SelectRegionTab();
        _playerElementPresenter->SelectRegionTab();
    });
    _tabsPresenter->SquadTabClick.Subscribe(this, [this] {
        _tabsPresenter->SelectSquadTab();
        _rankingPresenter->SelectSquadTab();
        _playerElementPresenter->SelectSquadTab();
    });
    _asyncPresenterTrigger->PresentLoadedState.Subscribe(this, &RankingViewComposer::OnLoadedState);
    _asyncPresenterTrigger->PresentLoadingState.Subscribe(this, [this] { _loadingWindowPresenter->Present(); });
    // The provider has to take over the fetched data before OnLoadedState runs, because the fills
    // there read from the provider and not from the fetchers.
    _dataFetcherOrchestrator.FetchSucceeded.Subscribe(this, [this] { _topRankings->Initialize(); });
    _dataFetcherOrchestrator.FetchFailed.Subscribe(this, [this] { _routeFailedPopupPresenter->Present(); });
    // Closing the failure popup leads back to the map, since without rankings this screen has
    // nothing to show. The callback is assigned rather than subscribed: setting another one
    // replaces it.
    _routeFailedPopupPresenter->Closed = Guard(this, [this] { _info.MapScreenChanger->ShowMapScreen(); });
}

// Covers a composer that is destroyed without having been dismissed. In a destructor this call
// reaches this class's own version, even if a derived class overrides it.
RankingViewComposer::~RankingViewComposer() {
    OnDisposeFeature();
}

// Fills the hidden tabs along with the visible one, which is why the tab clicks need no loading of
// their own.
void RankingViewComposer::OnLoadedState() {
    _loadingWindowPresenter->Hide();
    _rankingPresenter->FillGlobalRanking();
    _rankingPresenter->FillRegionRanking();
    _rankingPresenter->FillSquadRanking();
    _playerElementPresenter->Fill();
}

// The order matters: the window is up before anything is presented in it, and the trigger, which
// is built over the orchestrator, runs when the fetch has already begun.
void RankingViewComposer::OnStartFeature() {
    _rankingScreenView->Show();
    _dataFetcherOrchestrator.Fetch();
    _asyncPresenterTrigger->TriggerPresentEvents();
}

void RankingViewComposer::OnDisposeFeature() {
    // The screen's dismissal disposes it, and so does its end; the second time there is nothing left to do.
    if (!_tabsPresenter) return;
    // The window may already be gone at this point, for example when the composer is destroyed
    // late, so only the view is checked; the other members live as long as the composer.
    if (_rankingScreenView) _rankingScreenView->Dismiss();
    // Detaches the tab clicks from the view before the presenter is released, as the click
    // handlers above go through this pointer.
    _tabsPresenter->Dispose();
    _dataFetcherOrchestrator.Dispose();
    _asyncPresenterTrigger->Dispose();
    // Comes last because the empty pointer is the mark of a disposed composer that the check at
    // the top reads.
    _tabsPresenter.reset();
}

}  // namespace ranking

RankingScreenViewController::RankingScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::Ranking, input) {
    // The composer later asks the window factory for this same view type; the two have to be
    // changed together.
    AddWindow<ranking::RankingScreenView>();
    AddTopBar(app::GameMode::PVP);
}

RankingScreenViewController::~RankingScreenViewController() = default;

void RankingScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    // The menus keep a screen's controller while another screen is over it and present it again on the way back,
    // and a disposed composer cannot start again: so each presentation builds its own, as a new controller would.
    // A game without PvP has no client to ask the rankings of.
    auto* pvpManager = app::Holdings::Find<MultiplayerManager>();
    // The screen is then presented without a composer, and so without rankings. OnDismiss has to
    // allow for that.
    if (!pvpManager) return;
    ranking::RankingViewComposer::CompositionInfo info;
    info.WindowFactory = Input().WindowRepository().Get();
    info.PopupFactory = Input().PopupRepository().Get();
    info.AbstractMultiplayerClient = &pvpManager->Client();
    // This address and the sprite providers below are the controller's own members. The composer
    // borrows them, so it must not outlive the controller.
    info.MapScreenChanger = &_mapScreenChanger;
    info.LeagueSpriteProvider = &_leagueSpriteProvider;
    info.ClanSpriteProvider = &_clanSpriteProvider;
    info.RankingSpriteProvider = &_rankingSpriteProvider;
    // Relies on OnDismiss having emptied the pointer. The new composer is built before the
    // assignment would destroy an old one, and the disposal of that old one dismisses its ranking
    // view.
    _rankingViewComposer = std::make_unique<ranking::RankingViewComposer>(info);
    _rankingViewComposer->StartFeature();
}

void RankingScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // There is no composer if the presentation found no PvP manager. Otherwise it is disposed
    // first and then destroyed; its destructor disposes again and returns at once, because the
    // tabs presenter is already gone.
    if (_rankingViewComposer) _rankingViewComposer->DisposeFeature();
    _rankingViewComposer.reset();
}

}  // namespace karvex::pvp
