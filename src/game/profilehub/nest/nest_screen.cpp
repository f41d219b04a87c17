#include "game/profilehub/nest/nest_screen.h"

#include "base/guard.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/feature_flag.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/store/gear_store_screens.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/profilehub/names/name_change.h"
#include "game/profilehub/nest/arena_tabs.h"
#include "game/profilehub/nest/nest_character.h"
#include "game/pvp/legacy/arena_window.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using menus::MenusScreen;

DezivesNestViewController::DezivesNestViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::DezivesNest, input) {
    // The squads' PvP and zivaz-aru rankings, which the two tabs are given for the squad's rank, are the arena's and
    // the tournament's windows' own.
    _pvpRankController =
        input.WindowRepository()->Get<pvp::MultiplayerArenaWindow>()->GetComponent<clans::MultiplayerRankController>();
    _zivazAruRankController =
        input.WindowRepository()->Get<challenges::Tournament>()->GetComponent<challenges::TournamentRankController>();
    // A window is made inactive and is only set up on its first showing, which gives its rank controller the squads'
    // service; one that has not been shown yet would leave the tab without its squad's rank. Without a running
    // application (a screen built on its own) there is no such service, and the tabs show no rank.
    for (const Ref<clans::ClanRankController>& rank : {_pvpRankController, _zivazAruRankController}) {
        if (rank && !rank->GetDependency() && App::IsValid()) rank->Inject(App::ClansInteractor());
    }
    _analytics = std::make_unique<DezivesNestAnalytics>();
    _presenter = input.ViewPresenter;
    _topBarView = input.WindowRepository()->Get<home::TopBarView>();
    _dezivesNestView = input.WindowRepository()->Get<DezivesNestView>();
    _dezivesNestView->TabViewChanged.Subscribe(this, &DezivesNestViewController::OnTabChanged);
    achievements::IAchievementsFeatureFlag* flag = nullptr;
    if (App::IsValid()) flag = &App::AchievementsApplication().FeatureFlag();
    _dezivesNestView->InitializeWindow(_analytics.get(), flag, BuildCallbacksStruct(), _presenter.Get(),
                                       &_presenter->PopupFactory());
    AddTopBar(App::CurrentGameMode());
    AddWindowView(_dezivesNestView);
    _dezivesNestView->onOverlayShow = Guard(this, &DezivesNestViewController::OnOverlayShow);
    _dezivesNestView->onOverlayHide = Guard(this, &DezivesNestViewController::OnOverlayHide);
    _nameChangeViewController = std::make_unique<NameChangeViewController>(
        _presenter->PopupFactory().GetLazy<NameChangePopup>(), std::make_shared<PlayerNamePolicyDAL>(), false);
}

DezivesNestViewController::~DezivesNestViewController() {
    // When the menus' scene ends, the window goes with it before this screen is let go.
    if (!_dezivesNestView) return;
    _dezivesNestView->TabViewChanged.UnsubscribeAll(this);
    // The window outlives this screen, and may still show under another Nest screen.
    _dezivesNestView->ForgetAnalytics(_analytics.get());
}

void DezivesNestViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    // Back on this screen after another Nest screen over it: the shared window is this one's again.
    if (!_dezivesNestView) return;
    // Dismissing let go of the window's tab event, so that a Nest screen over this one alone heard it.
    _dezivesNestView->TabViewChanged.UnsubscribeAll(this);
    _dezivesNestView->TabViewChanged.Subscribe(this, &DezivesNestViewController::OnTabChanged);
    achievements::IAchievementsFeatureFlag* flag = nullptr;
    if (App::IsValid()) flag = &App::AchievementsApplication().FeatureFlag();
    _dezivesNestView->InitializeWindow(_analytics.get(), flag, BuildCallbacksStruct(), _presenter.Get(),
                                       &_presenter->PopupFactory());
}

void DezivesNestViewController::OnDismiss() {
    // The window may already be gone with its scene when the screen is dismissed.
    if (_dezivesNestView) _dezivesNestView->TabViewChanged.UnsubscribeAll(this);
    MenuScreenViewController::OnDismiss();
}

void DezivesNestViewController::SetTab(DezivesNestTabViewTypes type,
                                       std::function<void(DezivesNestTabView&)> executeOnTab) {
    _dezivesNestView->ChangeTab(type, std::move(executeOnTab));
}

void DezivesNestViewController::SetOverlay(DezivesNestOverlayViewTypes type, bool hideNestOnOverlayHide) {
    _hideNestOnOverlayHide = hideNestOnOverlayHide;
    _dezivesNestView->SetOverlay(type);
}

DezivesNestButtonCallbacks DezivesNestViewController::BuildCallbacksStruct() {
    return {
        .OnSquadClicked = Guard(this, &DezivesNestViewController::OnSquadClicked),
        .OnTotalPowerScoreClicked = Guard(this, &DezivesNestViewController::OnTotalPowerScoreClicked),
        .OnLegendaryTrophiesClicked = Guard(this, &DezivesNestViewController::OnLegendaryTrophiesClicked),
        .OnPatternBuyClicked = Guard(this, &DezivesNestViewController::OnPatternBuyClicked),
        .OnDecalBuyClicked = Guard(this, &DezivesNestViewController::OnDecalBuyClicked),
        .OnGearCheckClicked = Guard(this, &DezivesNestViewController::OnGearCheckClicked),
        .OnGoToArsenalClicked = Guard(this, &DezivesNestViewController::OnGoToArsenalClicked),
        .OnWeaponUpgradeClicked = Guard(this, &DezivesNestViewController::OnWeaponUpgradeClicked),
        .OnChangeNameClicked = Guard(this, &DezivesNestViewController::OnChangeNameClicked),
    };
}

// A tab template without its presenter, or a window template without its rank controller, gives no injection.
void DezivesNestViewController::OnTabChanged(DezivesNestTabView& activeTab) {
    using RankDependent = menus::IDependent<clans::ClanRankController>;
    const Ref<clans::ClanRankController> rank =
        activeTab.Type() == DezivesNestTabViewTypes::PvpArena   ? _pvpRankController
        : activeTab.Type() == DezivesNestTabViewTypes::ZivazAru ? _zivazAruRankController
                                                                : nullptr;
    if (!rank) return;
    if (const Ref<RankDependent> tab = activeTab.GetComponent<RankDependent>()) tab->Inject(*rank);
}

// The typed controllers taken below are empty only while the presenter has no root to make them, as its scene goes;
// the card then leads nowhere. A controller of another class for the id would be a cast error, and the game's table
// gives each of these ids its own class. A weapon card whose weapon is gone opens the arsenal as it stands.
void DezivesNestViewController::LogRedirect(MenusScreen target) {
    _analytics->LogViewRedict(std::string(EnumName(target)));
}

void DezivesNestViewController::OnSquadClicked() {
    LogRedirect(MenusScreen::ClanScreen);
    _presenter->PresentScreenViewController(MenusScreen::ClanScreen);
}

void DezivesNestViewController::OnTotalPowerScoreClicked() {
    LogRedirect(MenusScreen::PowerScoreLeaderboardPageView);
    _presenter->PresentScreenViewController(MenusScreen::PowerScoreLeaderboardPageView);
}

// The presenter makes each screen by its id; without a root to make it, nothing opens.
void DezivesNestViewController::OnLegendaryTrophiesClicked() {
    LogRedirect(MenusScreen::LegendaryTrophiesLeaderboards);
    const auto controller =
        _presenter->GetScreenViewController<leaderboards::trophies::LegendaryTrophiesLeaderboardsScreenViewController>(
            MenusScreen::LegendaryTrophiesLeaderboards);
    if (!controller) return;
    controller->Setup(leaderboards::trophies::LeaderboardKind::LegacyTrophies);
    _presenter->PresentScreenViewController(controller);
}

void DezivesNestViewController::OnPatternBuyClicked() {
    OpenBoostStore(false);
}

void DezivesNestViewController::OnDecalBuyClicked() {
    OpenBoostStore(true);
}

void DezivesNestViewController::OpenBoostStore(bool decals) {
    LogRedirect(MenusScreen::GearStorePatterns);
    const auto controller = _presenter->PresentScreenViewController<gear::GearStorePatternsScreenViewController>(
        MenusScreen::GearStorePatterns);
    if (controller)
        controller->SetCurrentSelectedTabFromType(decals ? gear::TemporaryBoostType::Decal
                                                         : gear::TemporaryBoostType::Pattern);
}

void DezivesNestViewController::OnGearCheckClicked(gear::GearSlot slot, Ref<gear::GearData> item) {
    LogRedirect(MenusScreen::GearStoreMain);
    const auto controller =
        _presenter->PresentScreenViewController<gear::GearStoreMainScreenViewController>(MenusScreen::GearStoreMain);
    // Presenting answers none when the presenter has no root to make the gear store's screen.
    if (controller) controller->ShowGearSlot(slot, item);
}

void DezivesNestViewController::OnGoToArsenalClicked(Ref<weapons::WeaponData> weapon) {
    LogRedirect(MenusScreen::Arsenal);
    const auto controller =
        _presenter->GetScreenViewController<menus::ArsenalScreenViewController>(MenusScreen::Arsenal);
    if (!controller) return;
    if (weapon) controller->SelectWeapon(*weapon);
    // The arsenal goes over the Nest on the presenter's stack, so its back leads here: that is all the arsenal
    // needs to know of where the player came from.
    _presenter->PresentScreenViewController(controller);
}

void DezivesNestViewController::OnWeaponUpgradeClicked() {
    LogRedirect(MenusScreen::Upgrades);
    _presenter->PresentScreenViewController(MenusScreen::Upgrades);
}

void DezivesNestViewController::OnChangeNameClicked() {
    _nameChangeViewController->Show();
}

// The top bar's window is the scene's; it may have gone with it before an overlay reports.
void DezivesNestViewController::OnOverlayShow() {
    if (!_topBarView) return;
    _topBarView->Dismiss(false);
    RemoveWindowView(_topBarView);
}

void DezivesNestViewController::OnOverlayHide() {
    if (_topBarView) {
        _topBarView->Show();
        AddWindowView(_topBarView);
    }
    if (std::exchange(_hideNestOnOverlayHide, false)) _presenter->DismissCurrentScreenViewController();
}

}  // namespace karvex::profilehub
