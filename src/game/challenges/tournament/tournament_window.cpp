#include "game/challenges/tournament/tournament_window.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/preference_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/analytics/tournament_analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/map/missions.h"
#include "game/challenges/tournament/tournament_buy_energy.h"
#include "game/challenges/tournament/tournament_client.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_screen.h"
#include "game/clans/windows/clan_tabs_window.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/home/menus_navigation_info.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/records/energy_types.h"
#include "game/mods/effects/score_mods.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/model/mod_types.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/remoteconfig/backend_configs.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/info/weapon_info_recommended.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentMissionInfoView);
KARVEX_COMPONENT(TournamentRankController);
KARVEX_COMPONENT(Tournament);
KARVEX_COMPONENT(TournamentController);
KARVEX_COMPONENT(TournamentMapPin);

using localization::Localization;
using menus::MenusScreen;

namespace {

constexpr float TimerInterval = 0.333F;

std::string Grouped(std::int64_t value) {
    return Format(App::GetCurrentCulture(), "{0:N0}", static_cast<double>(value));
}

}  // namespace

// The mission's card.

void TournamentMissionInfoView::Describe(Fields& fields) {
    fields.Required("_labelScoreValue", _labelScoreValue);
    fields.Required("_labelDifficulty", _labelDifficulty);
    fields.Required("_labelEnergyCost", _labelEnergyCost);
    // The level end's card has a title line; the window's card has none.
    fields("_labelMissionTitle", _labelMissionTitle);
    fields.Required("_recommendedInfo", _recommendedInfo);
    fields.Required("_labelCapbonus", _labelCapbonus);
    fields.Required("_capBonusBg", _capBonusBg);
    fields.Required("_capBonusIcon", _capBonusIcon);
}

void TournamentMissionInfoView::SetMissionTitle(const std::string& title) {
    if (_labelMissionTitle) _labelMissionTitle->SetText(title);
}

void TournamentMissionInfoView::SetMissionDifficultyName(const std::string& difficulty) {
    _labelDifficulty->SetText(difficulty);
}

void TournamentMissionInfoView::SetMissionEnergyCost(const std::string& formattedEnergy) {
    _labelEnergyCost->SetText(formattedEnergy);
}

void TournamentMissionInfoView::SetMissionScoreValue(const std::string& formattedScore, int targetScore) {
    _labelScoreValue->SetText(formattedScore);
    mods::MoreSkullCoinsMod* mod = nullptr;
    // Looked up among App's holdings: a card shown before the mods are loaded has no mod to show.
    auto* manager = app::Holdings::Find<mods::ModManager>();
    if (!manager || !manager->CheckEquippedMod(&mod) || !mod || !App::AllowMods()) {
        _labelCapbonus->GetSceneObject().SetActive(false);
        return;
    }
    const mods::ModBgTextures& pictures = manager->ModAssets().ModBgTextures();
    pictures.SetModUiBg(_capBonusBg, mods::AllModIconBgs::OwnedTemp);
    for (const mods::ModItemPtr& item : manager->EquippedMods()) {
        if (!item || item->ModInfo().Get() != mod) continue;
        pictures.SetModUiIcon(_capBonusIcon, *item);
        break;
    }
    const int bonus = static_cast<int>(RoundHalfEven(mod->PointMult() * static_cast<float>(targetScore)));
    _labelCapbonus->GetSceneObject().SetActive(true);
    // At least two digits; from four on the figure is grouped by the player's language, as every number the game
    // shows, rather than written bare ("+ 1,250").
    _labelCapbonus->SetText("+ " + (bonus < 1000 ? Format("{0:00}", bonus) : localization::Number(bonus)));
}

void TournamentMissionInfoView::UpdateWidgets() {
    // Our widgets keep no anchors of their own to reset: the layout pass places every rectangle from its anchors, so
    // the card asks for that pass and runs it now. Each widget under it, the hidden ones too, then builds its mesh
    // again.
    WidgetSystem::Invalidate(WidgetChange::Layout);
    for (const Ref<Widget>& widget : GetComponentsInChildren<Widget>(true)) widget->SetVerticesDirty();
    WidgetSystem::UpdateNow();
}

// The ranking's fetch.

std::string TournamentRankController::RankingType() const {
    return GetDependency() ? clans::ClansClient::GetTournamentType() : "tournament";
}

TournamentManager& TournamentRankController::Manager() {
    return App::TournamentManager();
}

std::vector<std::optional<TournamentRankData>> TournamentRankController::Rows() const {
    return _rankData.Values();
}

RoutineHandle TournamentRankController::FetchPlayerRank() {
    return StartRoutine(Fetch());
}

Routine TournamentRankController::Fetch() {
    _rankData.clear();
    // The tournament client is the manager's: without a manager there is nobody to ask, and nothing is written.
    TournamentManager* manager = app::Holdings::Find<TournamentManager>();
    if (!manager) co_return;
    const TournamentRewardRepository* rewards = &manager->RewardRepository();
    auto top = std::make_shared<std::optional<std::vector<leaderboards::RankedPlayer>>>();
    auto answered = std::make_shared<bool>(false);
    manager->Client().GetGlobalTop([top, answered](const leaderboards::IGetPlayersResponse& answer) {
        if (answer.Success()) *top = answer.RankedPlayers();
        *answered = true;
    });
    co_await Until([answered] { return *answered; });
    if (*top) {
        for (std::size_t i = 0; i < (*top)->size() && i < 3; ++i) {
            const TournamentRankData row((**top)[i], rewards);
            _rankData.try_emplace(std::to_string(row.position), row);
        }
    }

    struct Around {
        bool answered = false;
        bool success = false;
        std::vector<leaderboards::RankedPlayer> players;
        std::optional<leaderboards::RankedPlayer> player;
    };
    auto around = std::make_shared<Around>();
    manager->Client().GetGlobalAround([around](const leaderboards::IGetPlayersResponse& answer) {
        around->success = answer.Success();
        around->players = answer.RankedPlayers();
        if (answer.CurrentPlayer()) around->player = *answer.CurrentPlayer();
        around->answered = true;
    });
    co_await Until([around] { return around->answered; });
    manager = app::Holdings::Find<TournamentManager>();
    if (!manager) co_return;
    if (around->success) {
        for (std::size_t i = 0; i < around->players.size(); ++i) {
            const TournamentRankData row(around->players[i], rewards);
            if (i == 0 && row.position != static_cast<int>(_rankData.size()) + 1) {
                _rankData.insert_or_assign(std::to_string(_rankData.size() + 1), std::nullopt);
            }
            _rankData.insert_or_assign(std::to_string(row.position), row);
        }
    }
    // An answer that succeeds without naming the player (not yet ranked this week) leaves the rank unknown too.
    const bool known = around->success && around->player;
    manager->Player().Rank = known ? around->player->rank : -1;
    SetCurrentRewardTier(known ? around->player->rankingTier : -1);
    SetPointsForNextReward(-1);
    manager->SetCachedRankDatas(Rows());
}

// The window.

void Tournament::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_btnTabs", _btnTabs);
    fields.Required("_tabRanking", _tabRanking);
    fields.Required("_tabClanRanking", _tabClanRanking);
    fields.Required("_tabRewardTier", _tabRewardTier);
    fields.Required("_lineSelection", _lineSelection);
    fields.Required("_tabsDistribute", _tabsDistribute);
    fields.Required("_buttonDecreaseDifficulty", _buttonDecreaseDifficulty);
    fields.Required("_buttonIncreaseDifficulty", _buttonIncreaseDifficulty);
    fields.Required("_rankView", _rankView);
    fields.Required("_rewardByTierView", _rewardByTierView);
    fields.Required("_missionView", _missionView);
    fields("_tabViews", _tabViews);
    fields.Required("_startMissionButton", _startMissionButton);
    fields.Required("_modStoreButton", _modStoreButton);
    fields.Required("joinClanButton", _joinClanButton);
    fields.Method("OnPressModStore", &Tournament::OnPressModStore);
    fields.Method("OnPressJoinClan", &Tournament::OnPressJoinClan);
    fields.Method("OnPressStartTournamentMission", &Tournament::OnPressStartTournamentMission);
}

void Tournament::SetButtonCallbacks(std::function<void()> onModStoreButtonPressed,
                                    std::function<void()> onJoinClanButtonPressed) {
    _modStoreButtonPressed = std::move(onModStoreButtonPressed);
    _joinClanButtonPressed = std::move(onJoinClanButtonPressed);
}

void Tournament::OnPressModStore() {
    if (_modStoreButtonPressed) _modStoreButtonPressed();
}

void Tournament::OnPressJoinClan() {
    if (_joinClanButtonPressed) _joinClanButtonPressed();
}

void Tournament::OnPressStartTournamentMission() {
    // Told by name to the window and everything under it: whichever presenter sits there starts the mission, and a
    // window without one does nothing.
    GetSceneObject().BroadcastMessage("StartTournamentMission");
}

void Tournament::SetTimeLeft(const std::string& formatedTime) {
    _rankView->SetTimeLeft(formatedTime);
    _rewardByTierView->SetTimeLeft(formatedTime);
}

void Tournament::SetSelectedTab(const Ref<Button>& selectedTab) {
    _selectedTab = selectedTab;
    for (const Ref<Button>& tab : _btnTabs) {
        tab->SetInteractable(tab != selectedTab);
        // A tab drawn with a "Selected" part shows it on the selected tab only.
        if (const Ref<Transform> highlight = tab->GetTransform().Find("Selected"))
            highlight->GetSceneObject().SetActive(tab == selectedTab);
    }
    MoveLineSelection(selectedTab);
}

void Tournament::MoveLineSelection(const Ref<Button>& selected) {
    const Ref<RectTransform> tab = selected->GetComponent<RectTransform>();
    if (!tab) return;
    // The tabs are laid out first, so that the line finds the tab where it is drawn.
    _tabsDistribute->Reposition();
    // Under the tab, at the height the line has. Its width follows the tab's too: the tabs are spaced again when the
    // squads' tab shows or hides, and change width with it.
    const Rect under = tab->RectInParent();
    Rect line = _lineSelection->RectInParent();
    line.x = under.x;
    line.width = under.width;
    _lineSelection->SetRectInParent(line);
}

void Tournament::ShowRewardsPerRankingView() {
    HideAllTabViews();
    SetSelectedTab(_tabRanking);
}

void Tournament::HideAllTabViews() {
    for (const Ref<SceneObject>& view : _tabViews) view->SetActive(false);
}

void Tournament::ShowRankingView() {
    HideAllTabViews();
    _rankView->GetSceneObject().SetActive(true);
    SetSelectedTab(_tabRanking);
}

void Tournament::ShowClanRankingView() {
    HideAllTabViews();
    _rankView->GetSceneObject().SetActive(true);
    SetSelectedTab(_tabClanRanking);
}

void Tournament::ShowRewardsPerTierView() {
    HideAllTabViews();
    _rewardByTierView->GetSceneObject().SetActive(true);
    SetSelectedTab(_tabRewardTier);
}

void Tournament::DisableTabs() {
    // A control takes its switched-off colours as its state changes, with no fade, so they are refreshed at once.
    for (const Ref<Button>& tab : _btnTabs) {
        if (tab) tab->SetInteractable(false);
    }
}

void Tournament::SetClanTabEnabled(bool enabled) {
    _tabClanRanking->GetSceneObject().SetActive(enabled);
    _tabsDistribute->Reposition();
    // Before any tab has been selected the line stands under the ranking's, the tab selected first.
    MoveLineSelection(_selectedTab ? _selectedTab : _tabRanking);
}

void Tournament::SetJoinClanOverlayVisible(bool visible) {
    _joinClanButton->SetActive(visible);
}

bool Tournament::IsClanView() const {
    return !_tabClanRanking->Interactable() && _tabRanking->Interactable();
}

void Tournament::SetIsStartMissionButtonEnabled(bool enabled) {
    _startMissionButton->SetInteractable(enabled);
}

void Tournament::OnChangedDifficulty(int difficulty, int maxDifficulty) {
    _buttonDecreaseDifficulty->SetInteractable(difficulty != 0);
    _buttonIncreaseDifficulty->SetInteractable(difficulty != maxDifficulty);
}

void Tournament::OnCreate() {
    WindowView::OnCreate();
    _defaultTab = _tabRanking;
}

void Tournament::OnEnable() {
    WindowView::OnEnable();
    SetSelectedTab(_defaultTab);
    _modStoreButton->SetActive(App::AllowMods());
}

// The window's presenter.

void TournamentController::Describe(Fields& fields) {
    fields.Required("_viewTournament", _viewTournament);
    fields("_popupReward", _popupReward);
    fields("_popupRewardWithWeapon", _popupRewardWithWeapon);
    fields.Required("_dialogPopup", _dialogPopup);
    fields("_difficultyText", _difficultyText);
    fields.Required("_tournamentRankController", _tournamentRankController);
    fields("_download", _download);
    fields("_modDownloader", _modDownloader);
    fields("_tournamentTimeKey", _tournamentTimeKey);
    fields("_tutorialTournamentBeginTitle", _tutorialTournamentBeginTitle);
    fields("_tutorialTournamentBeginContent", _tutorialTournamentBeginContent);
    fields("_tournamentTargetScoreKey", _tournamentTargetScoreKey);
    fields("_buyEnergyMessageKey", _buyEnergyMessageKey);
    fields("_notEnoughEnergyKey", _notEnoughEnergyKey);
    fields("_errorNoConnectionTitle", _errorNoConnectionTitle);
    fields("_errorNoConnection", _errorNoConnection);
    fields("_errorMaintenanceTitle", _errorMaintenanceTitle);
    fields("_errorMaintenanceContent", _errorMaintenanceContent);
    fields("_errorProcessingReward", _errorProcessingReward);
    fields.Method("OnPressIncreaseDifficulty", &TournamentController::OnPressIncreaseDifficulty);
    fields.Method("OnPressDecreaseDifficulty", &TournamentController::OnPressDecreaseDifficulty);
    fields.Method("OnPressTournamentRanking", &TournamentController::OnPressTournamentRanking);
    fields.Method("OnPressTournamentRewardByPosition", &TournamentController::OnPressTournamentRewardByPosition);
    fields.Method("OnPressClanRankingView", &TournamentController::OnPressClanRankingView);
    fields.Method("OnPressTournamentRewardByTier", &TournamentController::OnPressTournamentRewardByTier);
    fields.Method("OnPressBuyEnergy", &TournamentController::OnPressBuyEnergy);
    fields.Method("StartTournamentMission", &TournamentController::StartTournamentMission);
    fields.Method("UpdateTimer", &TournamentController::UpdateTimer);
}

TournamentManager& TournamentController::Manager() {
    return App::TournamentManager();
}

clans::ClansInteractor& TournamentController::ClansInteractor() {
    if (!_clansInteractor) _clansInteractor = _tournamentRankController->GetDependency();
    return *_clansInteractor;
}

int TournamentController::SelectedDifficultyLevel() {
    return *_selectedDifficultyLevel;
}

int TournamentController::CurrentRewardTier() const {
    return _tournamentRankController->CurrentRewardTier();
}

int TournamentController::PointsForNextReward() const {
    return _tournamentRankController->PointsForNextReward();
}

bool TournamentController::CanShowTutorial() {
    return !Manager().HasShowedTutorial();
}

Ref<ui::ScreenViewPresenter> TournamentController::Presenter() const {
    return GetComponentInParent<ui::ScreenViewPresenter>(true);
}

void TournamentController::OnCreate() {
    // The window is made from its template after the menus' resolver has handed out the clans service, so the
    // presenter gives it to its rank controller.
    _tournamentRankController->Inject(App::ClansInteractor());
    Manager().OnTournamentChanged.Subscribe(this, [this] {
        DownloadRegion();
        // A new period before the window first opened finds no choice yet (-1): its first difficulty is set up.
        SetLevelSettings(std::max(*_selectedDifficultyLevel, 0));
    });
    _viewTournament->Shown.Subscribe(this, [this](ui::WindowView&) { OnWindowShown(); });
    _viewTournament->WillDismiss.Subscribe(this, [this](ui::WindowView&) { OnWindowDismissed(); });
    // The refill popup comes from the presenting screen's popup source; a window made outside a presenter has none
    // and offers no refill.
    if (const Ref<ui::ScreenViewPresenter> presenter = Presenter())
        _energyBuyPopupController = std::make_shared<economy::EnergyBuyPopupController>(presenter->PopupFactory());
    // The refill popup says "out of skulls" or "get skulls" by the skulls left whenever the screen changes. A window
    // made outside the menus has no shell to follow.
    if (!_control) _control = FindObjectOfType<menus::MenusUiControl>();
    if (_control) _control->ScreenChanged.Subscribe(this, [this](MenusScreen) { UpdateBuyEnergyTitle(); });
    // Pulled down, the list is asked again: the squads' while their tab shows.
    _viewTournament->RankView()->OnDragUpdateList.Subscribe(
        this, [this] { StartRoutine(_viewTournament->IsClanView() ? FillClanRanking() : FillPlayerRanking()); });
    _delDefaultShowCall = [this] { OnPressTournamentRanking(); };
}

void TournamentController::OnStart() {
    UpdateTimer();
    InvokeRepeating("UpdateTimer", TimerInterval, TimerInterval);
}

void TournamentController::UpdateTimer() {
    const std::string left = ui::WidgetUtils::FormatTimeSpan(Manager().TournamentTimeLeft());
    _viewTournament->SetTimeLeft(ReplaceAll(Localization::Get(_tournamentTimeKey), "{0}", left));
}

void TournamentController::OnEnable() {
    _viewTournament->SetTimeLeft("");
    if (const Ref<campaign::Missions> missions =
            Presenter() ? Presenter()->WindowFactory().Get<campaign::Missions>() : nullptr) {
        missions->WillStartMission.Subscribe(this, [] {
            App::MenusNavigationInfo().SetNextScreenToShow(MenusScreen::Tournament);
            App::TournamentManager().IncrementPlayCount();
        });
    }
    if (_modDownloader) App::ModManager().InjectDownloader(*_modDownloader);
    _viewTournament->SetClanTabEnabled(ClansInteractor().ClansEnabled());
}

void TournamentController::OnDisable() {
    if (const Ref<ui::ScreenViewPresenter> presenter = Presenter()) {
        if (const Ref<campaign::Missions> missions = presenter->WindowFactory().Get<campaign::Missions>())
            missions->WillStartMission.UnsubscribeAll(this);
    }
}

void TournamentController::OnUpdate() {
    _viewTournament->SetIsStartMissionButtonEnabled(Manager().IsCached() && TournamentManager::IsPlayButtonEnabled());
}

// The mission panel's start is let go in OnDisable, which runs before this.
void TournamentController::OnDestroy() {
    if (App::IsValid()) {
        if (auto* manager = app::Holdings::Find<TournamentManager>()) manager->OnTournamentChanged.UnsubscribeAll(this);
    }
    if (_viewTournament) {
        _viewTournament->Shown.UnsubscribeAll(this);
        _viewTournament->WillDismiss.UnsubscribeAll(this);
    }
}

Ref<ui::PopupView> TournamentController::LoadingPopup() const {
    // The one up while a wait is on: the factory hands out a free copy of a popup, and the one showing is not free.
    if (_loadingPopup) return _loadingPopup;
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter) return nullptr;
    return menus::WaitingPopup(presenter->PopupFactory(), ui::LoadingAndErrorPopupFactory::IsPopupRevampedEnabled());
}

void TournamentController::ShowLoading(bool show) {
    // The popup dismissed is the one that was shown: chosen again, a revamp switched on or off during the wait would
    // dismiss the other popup and leave this one up.
    if (!show) return menus::DismissWaitingPopup(std::exchange(_loadingPopup, nullptr));
    if (_loadingPopup) return;
    _loadingPopup = LoadingPopup();
    menus::ShowWaitingPopup(_loadingPopup);
}

void TournamentController::OnWindowShown() {
    if (!CanShowTutorial()) {
        InitializeTournamentView();
    } else {
        _dialogPopup->SetInfo(_tutorialTournamentBeginTitle, _tutorialTournamentBeginContent);
        _dialogPopup->WillDismiss.Subscribe(this, [this](ui::WindowView&) {
            InitializeTournamentView();
            _dialogPopup->WillDismiss.UnsubscribeAll(this);
            Manager().SetHasShowedTutorial(true);
        });
        _dialogPopup->Show();
        analytics::Analytics::FTUE().AdvancedTutorialStepEvent(
            analytics::FTUEAnalytics::AdvancedTutorialStep::FirstZivazAruScreen);
    }
    if (*_selectedDifficultyLevel == -1) {
        *_selectedDifficultyLevel = 0;
        const Ref<weapons::WeaponData> best = App::User().BestWeaponOwned();
        const float damage = best ? best->UpgradedParams().Damage() : 0;
        const std::vector<Ref<TournamentRepetitionLevelData>> levels = Manager().Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i] && damage >= levels[i]->WeaponRequirements().Damage())
                *_selectedDifficultyLevel = static_cast<int>(i);
        }
    }
    SetLevelSettings(*_selectedDifficultyLevel);
    DownloadRegion();
    for (const Ref<weapons::WeaponData>& weapon : Manager().RewardRepository().AllWeapons()) weapon->Request();
    if (const Ref<weapons::WeaponData> weapon = campaign::Missions::MissionWeapon()) weapon->Request();
    if (App::AllowMods() && !App::ModManager().IsCached()) App::ModManager().Cache();
}

void TournamentController::InitializeTournamentView() {
    Manager().SetIsLiveEvent(false);
    StartRoutine(PrizeChecks());
}

Routine TournamentController::PrizeChecks() {
    ShowLoading(true);
    auto answer = std::make_shared<std::optional<bool>>();
    Manager().SyncCurrentPrize([answer](bool success, bool) { *answer = success; });
    co_await Until([answer] { return answer->has_value(); });
    ShowLoading(false);
    if (!**answer) {
        ShowMaintenanceError();
        co_await EndOfFrame();
        // A window made outside the menus has no back step to take.
        if (_control) _control->GoBack();
        co_return;
    }
    const Ref<TournamentReward> prize = Manager().CurrentReward();
    // A window laid out without prize popups cannot present the prize: it stays pending, and the checks go on.
    if (prize && (_popupReward || _popupRewardWithWeapon)) {
        PresentCollectPopup(prize, Guard(this, [this] { OnPressedCollectReward(); }));
        co_return;
    }
    StartRoutine(ClanPrizeCheck());
}

Ref<TournamentRewardView> TournamentController::RewardPopup(bool hasWeapon) const {
    // A window laid out with one popup for both kinds shows every prize in it, rather than throw on the one it lacks.
    if (hasWeapon) return _popupRewardWithWeapon ? _popupRewardWithWeapon : _popupReward;
    return _popupReward ? _popupReward : _popupRewardWithWeapon;
}

void TournamentController::PresentCollectPopup(const Ref<TournamentReward>& prize, std::function<void()> onCollect) {
    const Ref<TournamentRewardView> popup = RewardPopup(bool(prize->Weapon()));
    popup->Show(prize->Diamonds(), prize->Coins(), prize->Position, 0, prize->Weapon(), std::move(onCollect),
                prize->UseThumbAsView());
}

// The squad's prize is looked for once the player's own is collected, so that the collect's answer cannot close the
// squad's popup.
void TournamentController::OnPressedCollectReward() {
    ShowLoading(true);
    Manager().CollectCurrentPrize(Guard(this, [this](bool success) {
        ShowLoading(false);
        if (success) {
            for (const Ref<TournamentRewardView>& popup : {_popupReward, _popupRewardWithWeapon}) {
                if (popup && popup->IsShowing()) popup->Dismiss();
            }
        }
        StartRoutine(ClanPrizeCheck());
    }));
}

Routine TournamentController::ClanPrizeCheck() {
    clans::ClansInteractor& clans = ClansInteractor();
    // A check already waiting for its answer is not sent twice, or the one prize would be offered twice.
    if (_isClanPrizeCheckRunning) {
        EndSync();
        co_return;
    }
    _isClanPrizeCheckRunning = true;
    auto answer = std::make_shared<std::optional<bool>>();
    clans.SyncCurrentTournamentPrize([answer](bool success, bool, int) { *answer = success; });
    co_await Until([answer] { return answer->has_value(); });
    _isClanPrizeCheckRunning = false;
    const Ref<TournamentReward> prize = clans.CurrentRewardTournament();
    _hasClanRewards = **answer && prize;
    // As for the player's prize, a window without prize popups leaves the squad's prize pending.
    if (_hasClanRewards && (_popupReward || _popupRewardWithWeapon)) {
        _onAfterCollect = [this] { EndSync(); };
        PresentCollectPopup(prize, Guard(this, [this] { OnPressCollectClanReward(); }));
        co_return;
    }
    EndSync();
}

void TournamentController::OnPressCollectClanReward() {
    ClansInteractor().CollectCurrentTournamentPrize(Guard(this, [this](bool success) {
        // The squad's prize may carry a rifle and so sit in the popup with the rifle's place: whichever of the two
        // shows it is closed, or a rifle prize would stay on the screen after its collect.
        if (success) {
            for (const Ref<TournamentRewardView>& popup : {_popupReward, _popupRewardWithWeapon}) {
                if (popup && popup->IsShowing()) popup->Dismiss();
            }
        }
        if (const std::function<void()> after = std::exchange(_onAfterCollect, {})) after();
    }));
}

void TournamentController::EndSync() {
    ShowLoading(false);
    _delDefaultShowCall = [this] { OnPressTournamentRanking(); };
    CallDefaultAction();
}

void TournamentController::CallDefaultAction() {
    if (_delDefaultShowCall) _delDefaultShowCall();
}

void TournamentController::DownloadRegion() {
    // Without a download view of its own the week's content still comes down; it just shows no progress here.
    if (_download) Manager().InjectDownloader(*_download);
    _viewTournament->SetIsStartMissionButtonEnabled(Manager().IsCached() && TournamentManager::IsPlayButtonEnabled());
    Manager().Cache();
}

void TournamentController::SetLevelSettings(int difficulty) {
    const int count = Manager().DifficultyCount();
    // A week without difficulties has only the first place to stand on: both buttons stay off rather than offer -1.
    _viewTournament->OnChangedDifficulty(difficulty, std::max(count - 1, 0));
    Manager().SetDifficultyLevel(difficulty);
    if (const std::optional<TournamentDifficultyData> data = Manager().GetDifficultyData(difficulty)) {
        const std::string name = Localization::Get(data->DifficultyNameKey());
        // Grouped by the player's culture, as every score the window's rankings and milestones show.
        _viewTournament->MissionView()->SetMissionScoreValue(
            ReplaceAll(Localization::Get(_tournamentTargetScoreKey), "{0}", Grouped(data->TargetScore())),
            data->TargetScore());
        _viewTournament->MissionView()->SetMissionDifficultyName(name);
        // A window template without the start button's text line has nothing to write.
        if (_difficultyText)
            _difficultyText->SetText(ToUpper(ReplaceAll(Localization::Get("TournamentPlayButton"), "{0}", name)));
    }
    const std::vector<Ref<TournamentRepetitionLevelData>> levels = Manager().Levels();
    // A week with no level for this difficulty (none downloaded yet, or fewer levels than difficulties) keeps the
    // level chosen before.
    if (difficulty < 0 || difficulty >= static_cast<int>(levels.size())) return;
    _currentSelectedTournamentLevel = levels[static_cast<std::size_t>(difficulty)];
    if (IsActiveAndEnabled()) App::SetSelectedLevel(_currentSelectedTournamentLevel);
    _viewTournament->MissionView()->SetMissionEnergyCost(std::to_string(_currentSelectedTournamentLevel->EnergyCost()));
}

void TournamentController::OnPressIncreaseDifficulty() {
    *_selectedDifficultyLevel = std::min(*_selectedDifficultyLevel + 1, Manager().DifficultyCount() - 1);
    SetLevelSettings(*_selectedDifficultyLevel);
    analytics::TournamentAnalytics::TournamentDifficultyChanged(*_selectedDifficultyLevel);
}

void TournamentController::OnPressDecreaseDifficulty() {
    *_selectedDifficultyLevel = std::max(*_selectedDifficultyLevel - 1, 0);
    SetLevelSettings(*_selectedDifficultyLevel);
    analytics::TournamentAnalytics::TournamentDifficultyChanged(*_selectedDifficultyLevel);
}

void TournamentController::OnPressTournamentRanking() {
    _viewTournament->ShowRankingView();
    _viewTournament->RankView()->updateView = true;
    const DateTime now = core::TrustedClock::UtcNow();
    const DateTime last = core::KarvexUtils::PlayerPrefsGetDate(LastRankUpdatePrefsKey, now);
    const double elapsed = (now - last).TotalSeconds();
    const bool stale = TournamentManager::RankUpdateTime() < elapsed;
    if (!stale && (_viewTournament->RankView()->IsFilled() || !GetSceneObject().ActiveInHierarchy())) return;
    core::KarvexUtils::PlayerPrefsSetDate(LastRankUpdatePrefsKey, now);
    StartRoutine(FillPlayerRanking());
}

void TournamentController::OnPressTournamentRewardByPosition() {
    _viewTournament->ShowRankingView();
    StartRoutine(FillPlayerRanking());
}

void TournamentController::OnPressClanRankingView() {
    _viewTournament->ShowClanRankingView();
    StartRoutine(FillClanRanking());
}

void TournamentController::ViewWeaponsDetailsOnArsenal(const Ref<weapons::WeaponData>& weaponFocus) {
    // The arsenal is one of the presenting screen's windows; with no presenter, or no rifle to show, there is nowhere
    // to go.
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter || !weaponFocus) return;
    if (const Ref<weapons::Arsenal> arsenal = presenter->WindowFactory().Get<weapons::Arsenal>()) {
        arsenal->SetSelectedWeapon(weaponFocus);
        arsenal->SetWeaponShowList(Manager().RewardRepository().AllWeapons());
    }
    if (_control) _control->ShowScreen(MenusScreen::Arsenal);
    _delDefaultShowCall = [this] { OnPressTournamentRanking(); };
}

void TournamentController::OnPressTournamentRewardByTier() {
    _viewTournament->ShowRewardsPerTierView();
    const Ref<TournamentRewardPerTierView> view = _viewTournament->RewardByTierView();
    // Filled once: the milestones stay for the week.
    if (!view->IsFilled()) StartRoutine(view->PopulateRewardsList(Manager().RewardRepository().ScoreRewards()));
}

Routine TournamentController::FillPlayerRanking() {
    // One fill at a time: a second (a pull while the list loads) would clear the rows the first is writing.
    if (_isLoadingRanking) co_return;
    const Ref<TournamentController> self(this);
    const Ref<TournamentRankView> view = StartLoadRanking();
    _viewTournament->SetJoinClanOverlayVisible(false);
    co_await NextFrame();
    if (!self) co_return;
    co_await _tournamentRankController->FetchPlayerRank();
    if (!self || !_isLoadingRanking) co_return;
    // The player's own row carries the points of the week, and the milestone tier they reach, rather than none:
    // unranked, it is the row that comes last and shows them, and a player who has played would otherwise read 0.
    TournamentRankData player(App::User().PlayerName(), Manager().Player().Rank, Manager().PlayerScore(),
                              clans::GameCountries::GetFlagByCountryCode(App::PvpManager().Player().countryCode));
    player.tierLevel = Manager().RewardRepository().GetTierForScore(player.score);
    view->_playerRank = player.position;
    co_await StartRoutine(view->PopulateRewardList(Manager().RewardRepository().Rewards(),
                                                   _tournamentRankController->Rows(), player, CurrentRewardTier(),
                                                   CurrentRewardTier() - 1));
    if (!self) co_return;
    _viewTournament->ShowRankingView();
    FinishLoadRanking();
}

Routine TournamentController::FillClanRanking() {
    // One fill at a time, as for the players' list.
    if (_isLoadingRanking) co_return;
    const Ref<TournamentController> self(this);
    const Ref<TournamentRankView> view = StartLoadRanking();
    clans::ClansInteractor& clans = ClansInteractor();
    const std::shared_ptr<clans::ClanInfoFull> clan = clans.PlayerClanInfo();
    _viewTournament->SetJoinClanOverlayVisible(!clan);
    if (!clan) {
        _viewTournament->SetClanRankingTabEnabled();
        _isLoadingRanking = false;
        view->RemoveLoadingItem();
        co_return;
    }
    auto fetched = std::make_shared<bool>(false);
    _tournamentRankController->OnClanRankListFetchFinished.Subscribe(
        this, [fetched](const clans::ClanRankController::RankList&) { *fetched = true; });
    _tournamentRankController->FetchClanRanking();
    co_await Until([fetched] { return *fetched; });
    if (!self) co_return;
    _tournamentRankController->OnClanRankListFetchFinished.UnsubscribeAll(this);
    if (!_isLoadingRanking) co_return;
    std::vector<std::optional<TournamentRankData>> rows;
    for (const auto& [rank, ranked] : _tournamentRankController->ClanListRank()) {
        if (!ranked) {
            rows.emplace_back();
            continue;
        }
        TournamentRankData row(ranked->Name(), ranked->ClanId, ranked->Rank, ranked->ZivazAruScore, 0,
                               ranked->RewardIndex, clans::GameCountries::GetFlagByCountryCode(ranked->CountryCode));
        row.SetEmblem(ranked->Emblem);
        rows.emplace_back(std::move(row));
    }
    TournamentRankData own(clan->Name(), _tournamentRankController->ClanRank(), 0,
                           clans::GameCountries::GetFlagByCountryCode(clan->CountryCode));
    own.SetEmblem(clan->Emblem);
    view->_playerRank = own.position;
    co_await StartRoutine(view->PopulateRewardList(Manager().RewardRepository().ClanRewards(), std::move(rows), own,
                                                   own.position - 1, -100));
    if (!self) co_return;
    _isLoadingRanking = false;
    view->RemoveLoadingItem();
    _viewTournament->SetClanRankingTabEnabled();
}

Ref<TournamentRankView> TournamentController::StartLoadRanking() {
    _viewTournament->DisableTabs();
    const Ref<TournamentRankView> view = _viewTournament->RankView();
    view->ClearList();
    view->ShowLoadingItem();
    _isLoadingRanking = true;
    return view;
}

void TournamentController::FinishLoadRanking() {
    _isLoadingRanking = false;
    _viewTournament->SetRankingTabEnabled();
    _viewTournament->RankView()->RemoveLoadingItem();
}

void TournamentController::OnWindowDismissed() {
    if (_isLoadingRanking) FinishLoadRanking();
    // The window opens again on the ranking: a join-squad overlay left from the squads' tab would stand over the
    // ranking through the prize checks, until the ranking's fill hides it.
    _viewTournament->SetJoinClanOverlayVisible(false);
    _viewTournament->RankView()->ClearList();
    _viewTournament->ShowRankingView();
    if (const Ref<ui::ScreenViewPresenter> presenter = Presenter()) {
        if (const Ref<campaign::Missions> missions = presenter->WindowFactory().Get<campaign::Missions>())
            missions->MissionStartCall.UnsubscribeAll(this);
    }
}

Ref<campaign::LevelData> TournamentController::SelectedLevel() const {
    const Ref<campaign::LevelData> selected = App::SelectedLevel();
    if (_currentSelectedTournamentLevel && (!selected || !selected->IsTournament())) {
        App::SetSelectedLevel(_currentSelectedTournamentLevel);
    }
    return App::SelectedLevel();
}

void TournamentController::StartTournamentMission() {
    std::string reason;
    const Ref<campaign::LevelData> level = SelectedLevel();
    // Nothing chosen yet (the week's levels not there): there is no cost to weigh, nothing to start or log.
    if (!level) return;
    if (level->IsTournament() && Manager().Energy() >= level->EnergyCost()) {
        const Ref<campaign::Missions> missions =
            Presenter() ? Presenter()->WindowFactory().Get<campaign::Missions>() : nullptr;
        // The upgrade advice is the mission panel's; a window shown without that panel starts at once.
        if (App::User().IsUpgradeRecommended() && missions) {
            missions->MissionStartCall.UnsubscribeAll(this);
            missions->MissionStartCall.Subscribe(this, &TournamentController::TryStartTournamentMission);
            missions->ShowUpgradeRecommended(true);
            reason = "UpgradeNeeded";
        } else {
            if (const Ref<weapons::WeaponData> weapon = campaign::Missions::MissionWeapon()) weapon->Request();
            TryStartTournamentMission();
        }
    } else if (Manager().Energy() < level->EnergyCost()) {
        ShowBuyEnergyPopup();
    }
    if (const auto* tournamentLevel = dynamic_cast<const TournamentRepetitionLevelData*>(level.Get())) {
        const TournamentDifficultyData* difficulty = tournamentLevel->GetDifficulty(level->CurrentMissionInfo());
        analytics::TournamentAnalytics::TournamentMissionStartClicked(
            level.Get(), *_selectedDifficultyLevel, difficulty ? difficulty->AnalyticsKey() : std::string(), reason);
    }
}

void TournamentController::OnPressBuyEnergy() {
    ShowBuyEnergyPopup();
}

void TournamentController::ShowBuyEnergyPopup() {
    if (!_energyBuyPopupController) return;
    _energyBuyPopupController->Setup(metagame::EnergyTypes::CurrentEnergyType(), false);
    // Titled as it opens too, since the energy may have changed since the last change of screen.
    UpdateBuyEnergyTitle();
    _energyBuyPopupController->Show();
}

// The refill popup is the one that the energy popup controller shows from the popup layer, not a widget of the
// window: its title is set on that instance, which is the one the player sees.
void TournamentController::UpdateBuyEnergyTitle() {
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (!presenter || !App::IsValid()) return;
    if (const Ref<TournamentBuyEnergy> popup = presenter->PopupFactory().GetPreloaded<TournamentBuyEnergy>()) {
        popup->SetTitle(Localization::Get(Manager().Energy() < 1 ? _notEnoughEnergyKey : _buyEnergyMessageKey));
    }
}

void TournamentController::TryStartTournamentMission() {
    const Ref<ui::ScreenViewPresenter> presenter = Presenter();
    if (app::ForceUpdate::Get().ForceZivazAruUpdate) {
        if (const Ref<menus::ForceUpdatePopup> popup =
                presenter ? presenter->PopupFactory().Get<menus::ForceUpdatePopup>() : nullptr) {
            popup->SetInfo("ArenaUpdateRequired", true);
            popup->Show();
        }
        return;
    }
    const Ref<campaign::Missions> missions = presenter ? presenter->WindowFactory().Get<campaign::Missions>() : nullptr;
    if (missions) missions->MissionStartCall.UnsubscribeAll(this);
    Manager().SetIsLiveEvent(false);
    if (!_currentSelectedTournamentLevel) return;
    ShowLoading(true);
    Manager().StartLevel(Guard(this, [this, missions](bool success) {
        // Closed on a start too: the mission panel may still refuse the level (a level barred in the player's
        // country), and the wait would then stay over the window for good.
        ShowLoading(false);
        if (!success) {
            ShowConnectionError();
            return;
        }
        const Ref<campaign::LevelData> selected = App::SelectedLevel();
        if (!selected || !selected->IsTournament()) App::SetSelectedLevel(_currentSelectedTournamentLevel);
        // A window made outside the menus has no mission panel to start the level.
        if (missions) missions->StartMission();
    }));
}

void TournamentController::ShowConnectionError() {
    _dialogPopup->SetInfo(_errorNoConnectionTitle, _errorNoConnection);
    _dialogPopup->Show();
}

void TournamentController::ShowMaintenanceError() {
    // The window closes right behind this error, taking its own dialog along, so the shared one above the screens
    // says it.
    Ref<menus::DialogPopup> dialog = _dialogPopup;
    if (const Ref<ui::ScreenViewPresenter> presenter = Presenter()) {
        if (const Ref<menus::DialogPopup> shared = presenter->PopupFactory().Get<menus::DialogPopup>()) dialog = shared;
    }
    dialog->SetInfo(_errorMaintenanceTitle, _errorMaintenanceContent);
    dialog->Show();
}

void TournamentController::ShowProcessingRewardError() {
    _dialogPopup->SetInfo(_errorProcessingReward, true);
    _dialogPopup->Show();
}

// The screen.

TournamentScreenViewController::TournamentScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Tournament, input) {
    // The window factory hands out each preloaded window by its type, so no getter of its own names this one.
    const Ref<Tournament> window = AddWindow<Tournament>();
    // The buttons go through the scene's presenter rather than through this controller: the window is shared, and a
    // controller made for a later presentation and dismissed again would leave them calling into one that is gone.
    const auto presenter = input.ViewPresenter;
    window->SetButtonCallbacks(
        [presenter] { presenter->PresentScreenViewController(MenusScreen::ModStore); },
        [presenter] {
            if (const auto screen =
                    presenter->PresentScreenViewController<clans::ClanScreenViewController>(MenusScreen::ClanScreen))
                screen->InitializeWithoutSquad(clans::ClanTabs::FindSquad);
        });
    AddTopBar(app::GameMode::ZivazAru);
}

// The map's pin.

void TournamentMapPin::Describe(Fields& fields) {
    fields.Required("_labelTimeLeft", _labelTimeLeft);
    fields.Required("_lockMask", _lockMask);
    fields.Required("_pinButton", _pinButton);
}

bool TournamentMapPin::CanShow() const {
    // The server's flag lets the pin show while it is true.
    return _manager && _manager->CanShow() && remoteconfig::ForcePinDisableRemoteConfig::Get().ZivazAruPinOverride;
}

bool TournamentMapPin::HasTournamentStarted() const {
    return core::TrustedClock::UtcNow() > _firstTournamentDate;
}

void TournamentMapPin::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

void TournamentMapPin::OnStart() {
    // Found among App's holdings rather than through App::TournamentManager, which would build the App: a map page
    // shown without a running App keeps its pin hidden.
    _manager = app::Holdings::Find<TournamentManager>();
    // The map that holds the pin has given its button the way to the tournament; a pin that nobody has wired opens it
    // through the menu shell itself.
    if (const Ref<menus::MenusUiControl> control = FindObjectOfType<menus::MenusUiControl>();
        control && !_pinButton->Clicked.HasSubscribers()) {
        _pinButton->Clicked.Subscribe(this, [control] { control->ShowScreen(MenusScreen::Tournament); });
    }
    _pinButton->Clicked.Subscribe(this, &TournamentMapPin::OnClickTournamentMapPin);
    SetActive(CanShow());
    _clock = &core::TrustedClock::Get();
    _clock->OnValidationChanged().Subscribe(this, [this](bool) { UpdatePinState(); });
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &TournamentMapPin::UpdatePinState);
    UpdatePinState();
    // A pin without a manager stays hidden and reads no period.
    if (_manager) _firstTournamentDate = _manager->FirstTournamentDate();
}

void TournamentMapPin::OnEnable() {
    // A page is enabled before its first start: the manager is looked up here too, so that this update reads it.
    if (!_manager) _manager = app::Holdings::Find<TournamentManager>();
    UpdatePinState();
}

void TournamentMapPin::OnDestroy() {
    // Only the clock it subscribed to, and only while that clock is still the one set: a clock replaced since (a new
    // session) no longer holds its handler.
    if (_clock && core::TrustedClock::IsSet() && &core::TrustedClock::Get() == _clock)
        _clock->OnValidationChanged().UnsubscribeAll(this);
    if (App::IsValid()) remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void TournamentMapPin::UpdatePinState() {
    // An App that arrives after the page is looked up again until it is found.
    if (!_manager) _manager = app::Holdings::Find<TournamentManager>();
    SetActive(CanShow());
    _isPinEnabled = core::TrustedClock::IsSet() && core::TrustedClock::Get().Validated();
    if (!_isPinEnabled) _labelTimeLeft->SetText(Localization::Get(std::string(_offlineLabelKey)));
    _lockMask->SetActive(!_isPinEnabled);
    _pinButton->SetInteractable(_isPinEnabled);
}

std::string TournamentMapPin::StartText(TimeSpan span) {
    return Format(Localization::Get(std::string(_willStartInKey)), ui::WidgetUtils::FormatTimeSpanShorter(span));
}

void TournamentMapPin::OnUpdate() {
    // Without a manager (no running App) the pin stays hidden and has no period to count down.
    if (!_manager) return;
    const bool started = HasTournamentStarted();
    const bool cooldown = _manager->IsInCooldown();
    _pinButton->SetInteractable(started && !cooldown && _isPinEnabled);
    _timer -= Time::DeltaTime();
    if (_timer > 0) return;
    _timer = _timerRefreshDelay;
    if (started && !cooldown) {
        _labelTimeLeft->SetText(ui::WidgetUtils::FormatTimeSpanShorter(_manager->TournamentTimeLeft()));
    } else if (started) {
        const TimeSpan sinceStart = core::TrustedClock::UtcNow() - _manager->TournamentStartDate();
        _labelTimeLeft->SetText(
            StartText(TimeSpan::FromSeconds(TournamentManager::TournamentCooldownTime()) - sinceStart));
    } else {
        _labelTimeLeft->SetText(StartText(_firstTournamentDate - core::TrustedClock::UtcNow()));
    }
}

void TournamentMapPin::OnClickTournamentMapPin() {
    analytics::TournamentAnalytics::TournamentPinClicked();
}

}  // namespace karvex::challenges
