#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/global.h"
#include "framework/ui/windows/window_view.h"
#include "game/challenges/tournament/tournament_rank_views.h"
#include "game/challenges/tournament/tournament_types.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Button;
class Image;
class Label;
class LayoutGroup;
class RectTransform;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::campaign {
class LevelData;
class Missions;
}  // namespace karvex::campaign
namespace karvex::core {
class IAppDateTimeKarvex;
}
namespace karvex::economy {
class EnergyBuyPopupController;
}
namespace karvex::menus {
class DialogPopup;
class MenusUiControl;
}  // namespace karvex::menus
namespace karvex::ui {
class PopupView;
class ScreenViewPresenter;
}  // namespace karvex::ui
namespace karvex::weapons {
class WeaponData;
class WeaponInfoRecommended;
}  // namespace karvex::weapons

namespace karvex::challenges {

class TournamentController;
class TournamentManager;
class TournamentReward;
class TournamentRewardView;
class TournamentRepetitionLevelData;
class TournamentScoreReward;

/// The chosen difficulty's card: its target score, its name and its energy cost, and the raised ceiling of the
/// more-skull-coins mod when it is equipped.
class TournamentMissionInfoView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetMissionTitle(const std::string& title);
    void SetMissionDifficultyName(const std::string& difficulty);
    void SetMissionEnergyCost(const std::string& formattedEnergy);
    /// The score, and with the skull-coin mod equipped the bonus points it adds, with the mod's icon.
    void SetMissionScoreValue(const std::string& formattedScore, int targetScore);
    /// Lays out every widget under the card again, the hidden ones too.
    void UpdateWidgets();
    /// The recommended-weapon view shows itself; no controller of the card asks for it yet.
    const Ref<weapons::WeaponInfoRecommended>& RecommendedView() const { return _recommendedInfo; }

private:
    Ref<Label> _labelScoreValue;
    Ref<Label> _labelDifficulty;
    Ref<Label> _labelEnergyCost;
    Ref<Label> _labelMissionTitle;
    Ref<weapons::WeaponInfoRecommended> _recommendedInfo;
    Ref<Label> _labelCapbonus;
    Ref<Image> _capBonusBg;
    Ref<Image> _capBonusIcon;
};

/// Fetches the top of the tournament's ranking and the part around the player; as a clan rank controller over the
/// clans service it also fetches the squads' zivaz-aru ranking.
class TournamentRankController : public clans::ClanRankController {
public:
    /// The squads' tournament ranking while there is a clans service, else the players'.
    std::string RankingType() const override;
    static TournamentManager& Manager();

    /// Rows by position as decimal text, in the order they came; an empty row marks a gap between the top and the
    /// player's places.
    const OrderedMap<std::string, std::optional<TournamentRankData>>& RankData() const { return _rankData; }
    int CurrentRewardTier() const { return _currentRewardTier; }
    void SetCurrentRewardTier(int tier) { _currentRewardTier = tier; }
    int PointsForNextReward() const { return _pointsForNextReward; }
    void SetPointsForNextReward(int points) { _pointsForNextReward = points; }
    std::vector<std::optional<TournamentRankData>> Rows() const;

    /// Runs as a routine of this controller, which the caller may wait for.
    RoutineHandle FetchPlayerRank();

private:
    Routine Fetch();

    OrderedMap<std::string, std::optional<TournamentRankData>> _rankData;
    int _currentRewardTier = -1;
    int _pointsForNextReward = -1;
};

/// The tournament's window: the time left, the ranking, squad and milestone tabs, the difficulty and its mission, and
/// the start.
class Tournament : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void SetButtonCallbacks(std::function<void()> onModStoreButtonPressed,
                            std::function<void()> onJoinClanButtonPressed);
    void SetTimeLeft(const std::string& formatedTime);
    /// The other tabs can be pressed; the line under the tabs moves under this one.
    void SetSelectedTab(const Ref<Button>& selectedTab);
    void ShowRankingView();
    void ShowClanRankingView();
    void ShowRewardsPerTierView();
    /// Hides every tab's view and selects the ranking's tab. No button or step of this window calls it: its tabs open
    /// through the ranking, squad and tier views.
    void ShowRewardsPerRankingView();
    void SetRankingTabEnabled() { SetSelectedTab(_tabRanking); }
    void SetClanRankingTabEnabled() { SetSelectedTab(_tabClanRanking); }
    void HideAllTabViews();
    void DisableTabs();
    void SetClanTabEnabled(bool enabled);
    /// Over the ranking, for a player without a squad: why the squads' tab is empty and the way to join one.
    void SetJoinClanOverlayVisible(bool visible);
    void SetIsStartMissionButtonEnabled(bool enabled);
    /// Read from the tab buttons: the squads' tab shows as selected and the ranking's does not. While a fill has every
    /// tab switched off, neither holds.
    bool IsClanView() const;
    void OnChangedDifficulty(int difficulty, int maxDifficulty);

    const Ref<TournamentRankView>& RankView() const { return _rankView; }
    const Ref<TournamentRewardPerTierView>& RewardByTierView() const { return _rewardByTierView; }
    const Ref<TournamentMissionInfoView>& MissionView() const { return _missionView; }

    void OnPressModStore();
    void OnPressJoinClan();
    void OnPressStartTournamentMission();

private:
    void OnCreate() override;
    void OnEnable() override;
    void MoveLineSelection(const Ref<Button>& selected);

    std::vector<Ref<Button>> _btnTabs;
    Ref<Button> _tabRanking;
    Ref<Button> _tabClanRanking;
    Ref<Button> _tabRewardTier;
    Ref<Button> _defaultTab;
    Ref<RectTransform> _lineSelection;
    Ref<LayoutGroup> _tabsDistribute;
    Ref<Button> _buttonDecreaseDifficulty;
    Ref<Button> _buttonIncreaseDifficulty;
    Ref<TournamentRankView> _rankView;
    Ref<TournamentRewardPerTierView> _rewardByTierView;
    Ref<TournamentMissionInfoView> _missionView;
    std::vector<Ref<SceneObject>> _tabViews;
    Ref<Button> _startMissionButton;
    Ref<SceneObject> _modStoreButton;
    Ref<SceneObject> _joinClanButton;
    /// The tab last selected, so that the line goes back under it when the tabs are spaced again (the squads' tab shown
    /// or hidden).
    Ref<Button> _selectedTab;
    std::function<void()> _modStoreButtonPressed;
    std::function<void()> _joinClanButtonPressed;
};

/// The window's presenter: the first-visit tutorial, the prize of an ended week, the ranking fills, the difficulty
/// and the start of a mission.
class TournamentController : public Component {
public:
    static constexpr const char* LastRankUpdatePrefsKey = "LastTournamentRankUpdate";

    void Describe(Fields& fields) override;

    static TournamentManager& Manager();
    /// The clans service that the rank controller ranks the squads with.
    clans::ClansInteractor& ClansInteractor();
    static int SelectedDifficultyLevel();
    int CurrentRewardTier() const;
    int PointsForNextReward() const;
    /// The first-visit explanation has not been shown yet.
    static bool CanShowTutorial();
    /// The game's selected level, made the chosen tournament level first when it is none or no tournament level.
    Ref<campaign::LevelData> SelectedLevel() const;
    /// The loading popup: the one up during a wait; otherwise, as it stands at this use, the revamped one while the
    /// server's popup revamp is on, else the classic one. Empty for a window shown outside a presenter.
    Ref<ui::PopupView> LoadingPopup() const;

    void StartTournamentMission();
    void TryStartTournamentMission();
    void OnPressIncreaseDifficulty();
    void OnPressDecreaseDifficulty();
    void OnPressTournamentRanking();
    void OnPressTournamentRewardByPosition();
    void OnPressClanRankingView();
    void OnPressTournamentRewardByTier();
    /// The skulls' refill popup, titled by whether any skull is left.
    void OnPressBuyEnergy();
    /// The arsenal, on that rifle, among the prize rifles only.
    void ViewWeaponsDetailsOnArsenal(const Ref<weapons::WeaponData>& weaponFocus);
    void ShowConnectionError();
    void ShowMaintenanceError();
    /// The prize is still being worked out on the server: "title|content" of its text. No path of the window shows it:
    /// the tournament client always answers that flag false, and the prize check leaves it unread.
    void ShowProcessingRewardError();
    /// What follows the prize checks; the ranking's tab unless the player went to look at a prize rifle.
    void CallDefaultAction();
    /// Begins a ranking fill: the tabs wait, and the emptied list shows its loading row.
    Ref<TournamentRankView> StartLoadRanking();
    /// Ends a ranking fill on the ranking's tab.
    void FinishLoadRanking();
    /// The prize popup with the rifle's place, or the one without.
    Ref<TournamentRewardView> RewardPopup(bool hasWeapon) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void OnWindowShown();
    void OnWindowDismissed();
    void InitializeTournamentView();
    Routine PrizeChecks();
    void PresentCollectPopup(const Ref<TournamentReward>& prize, std::function<void()> onCollect);
    void OnPressedCollectReward();
    Routine ClanPrizeCheck();
    void OnPressCollectClanReward();
    void EndSync();
    void SetLevelSettings(int difficulty);
    void DownloadRegion();
    Routine FillPlayerRanking();
    Routine FillClanRanking();
    /// Writes the time left; repeated as an invocation, which goes on while the window is hidden, so that the
    /// window shows it again when it is opened again.
    void UpdateTimer();
    /// Shows the loading popup of the moment, or dismisses the one it showed.
    void ShowLoading(bool show);
    void ShowBuyEnergyPopup();
    void UpdateBuyEnergyTitle();
    Ref<ui::ScreenViewPresenter> Presenter() const;

    Ref<Tournament> _viewTournament;
    Ref<TournamentRewardView> _popupReward;
    Ref<TournamentRewardView> _popupRewardWithWeapon;
    /// The menu shell; found in the scene when the template leaves it unset.
    Ref<menus::MenusUiControl> _control;
    Ref<menus::DialogPopup> _dialogPopup;
    /// The start button's text.
    Ref<Label> _difficultyText;
    Ref<TournamentRankController> _tournamentRankController;
    /// Where the week's missions and the mods come down.
    Ref<bundles::BundleDownloadStatusView> _download;
    Ref<bundles::BundleDownloadStatusView> _modDownloader;
    /// The loading popup up during a wait, chosen as the wait begins by the server's popup revamp.
    Ref<ui::PopupView> _loadingPopup;
    std::string _tournamentTimeKey = "TournamentTimeLeft";
    std::string _tutorialTournamentBeginTitle = "TournamentTutorialTitle";
    std::string _tutorialTournamentBeginContent = "TournamentTutorialContent";
    std::string _tournamentTargetScoreKey = "TournamentTargetScore";
    std::string _buyEnergyMessageKey = "TournamentBuyEnergyTitle";
    std::string _notEnoughEnergyKey = "TournamentNoEnergyTitle";
    std::string _errorNoConnectionTitle = "ErrorConnectionTitle";
    std::string _errorNoConnection = "ErrorNoConnection";
    std::string _errorMaintenanceTitle = "ErrorMaintenanceTitle";
    std::string _errorMaintenanceContent = "TournamentErrorMaintenanceContent";
    std::string _errorProcessingReward = "TournamentErrorProcessingReward";
    std::function<void()> _onAfterCollect;
    std::function<void()> _delDefaultShowCall;

    /// The chosen difficulty, for the rest of the application's run; -1 until the window first opens.
    static inline Global<int> _selectedDifficultyLevel{-1};
    // The mission panel, the arsenal, the popup source with its force-update and loading popups live outside this
    // window's template, which cannot name them: they are reached through the screen that presents the window when
    // needed.
    Ref<TournamentRepetitionLevelData> _currentSelectedTournamentLevel;
    std::shared_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    bool _isLoadingRanking = false;
    bool _hasClanRewards = false;
    bool _isClanPrizeCheckRunning = false;
    /// The rank controller's clans service, taken on first use.
    clans::ClansInteractor* _clansInteractor = nullptr;
};

/// The screen of the tournament's window, under the top bar of the tournament's energy.
class TournamentScreenViewController : public menus::MenuScreenViewController {
public:
    explicit TournamentScreenViewController(const ui::ScreenViewControllerInput& input);
};

/// The tournament's pin on a city's page: shown while the tournament can show, closed while the clock is unchecked.
class TournamentMapPin : public Component {
public:
    static constexpr float _timerRefreshDelay = 0.333F;
    static constexpr std::string_view _willStartInKey = "TournamentWillStartTimeKey";
    static constexpr std::string_view _offlineLabelKey = "OfflineTopBar";

    void Describe(Fields& fields) override;

    /// The tournament can be shown, and the server's flag lets its pin show.
    bool CanShow() const;
    bool HasTournamentStarted() const;
    /// Shown or hidden, and locked while the trusted clock is not validated.
    void UpdatePinState();
    void SetActive(bool active);
    void OnClickTournamentMapPin();
    /// The campaign map gives it its way to the tournament's screen.
    const Ref<Button>& PinButton() const { return _pinButton; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// "Starts in 2d 3h" with the shorter form of the span.
    static std::string StartText(TimeSpan span);

    Ref<Label> _labelTimeLeft;
    Ref<SceneObject> _lockMask;
    Ref<Button> _pinButton;
    TournamentManager* _manager = nullptr;
    DateTime _firstTournamentDate;
    bool _isPinEnabled = false;
    float _timer = 0;
    core::IAppDateTimeKarvex* _clock = nullptr;
};

}  // namespace karvex::challenges
