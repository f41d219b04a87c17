#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/squadwars/squad_wars_clock.h"
#include "game/clans/squadwars/squad_wars_data.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::ui {
class CustomRotatedGradient;
class IViewSpawner;
class PopupFactory;
class ScreenViewController;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::economy {
class EnergyBuyPopupController;
}

namespace karvex::liveevents {
class ArsenalLiveEventPresenter;
class EventBonusView;
class EventBoostPopupViewController;
class WarResultLabelView;
struct LiveEvent;
struct ViewDeepLink;
}  // namespace karvex::liveevents

namespace karvex::clans {

class SquadWarsTugOfWarRewardTrackPresenter;
class SquadWarsWarResultLabelPresenter;
class SquadWarsWeaponAndGearBonusPresenter;
class TugOfWarRewardTrackView;

/// What a contributor's row shows.
struct ContributorViewInfo {
    int Position = 0;
    /// The player's rank insignia.
    int Patent = 0;
    std::string Name;
    std::string CountryCode;
    std::int64_t Score = 0;
};

/// A contributor of one side of the war: place, rank insignia, name, flag and points.
class ContributorEntryView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetupContributor(const ContributorViewInfo& info);

private:
    Ref<Label> _position;
    Ref<Image> _patent;
    Ref<Label> _playerName;
    Ref<Image> _countryFlag;
    Ref<Label> _score;
};

/// Both squads of the war, each with its badge, name and trophies over its contributors: the player's squad blue, the
/// enemy red. The two lists scroll as one and are made equally tall so that their rows line up.
class ContributorsView : public Component {
public:
    static constexpr std::string_view noOpponentLocalizationKey = "LiveEventSquadWarsNoOpponent";

    void Describe(Fields& fields) override;

    void SetupContributorsHeader(const liveevents::WarParticipantSquads& squads);
    void SetupSquadContributor(bool isBlue,
                               const std::optional<std::vector<liveevents::ContributorEntry>>& contributors);
    void SetupBlueContributors(const std::optional<std::vector<liveevents::ContributorEntry>>& contributors);
    void SetupRedContributors(const std::optional<std::vector<liveevents::ContributorEntry>>& contributors);
    void SetupContributorsListScrollBar();
    void SetBlueScrollPosition(float position);
    void SetRedScrollPosition(float position);

    int Rows(bool isBlue) const;
    RectTransform& EntriesParent(bool isBlue) const { return isBlue ? *_blueEntriesParent : *_redEntriesParent; }
    RectTransform& EntriesRoot(bool isBlue) const { return isBlue ? *_blueEntriesRoot : *_redEntriesRoot; }
    ScrollView& ScrollRect(bool isBlue) const { return isBlue ? *_blueScrollRect : *_redScrollRect; }

private:
    static Routine EqualiseHeights(Ref<ContributorsView> self, int blueRows, int redRows);
    void OnRedScrolled(Vector2 position);
    void OnBlueScrolled(Vector2 position);

    Ref<Image> _blueSquadBadge;
    Ref<Image> _redSquadBadge;
    Ref<Label> _blueSquadName;
    Ref<Label> _redSquadName;
    Ref<Label> _blueSquadTrophies;
    Ref<Label> _redSquadTrophies;
    Ref<Image> _redSquadTrophyIcon;
    Ref<Label> _redSquadScoreText;
    Ref<RectTransform> _blueEntriesParent;
    Ref<RectTransform> _blueEntriesRoot;
    Ref<ScrollView> _blueScrollRect;
    Ref<RectTransform> _redEntriesParent;
    Ref<RectTransform> _redEntriesRoot;
    Ref<ScrollView> _redScrollRect;
    Ref<ContributorEntryView> _blueContributorEntry;
    Ref<ContributorEntryView> _redContributorEntry;
    /// While one list follows the other, so that the follower does not lead back.
    bool _following = false;
};

/// Fills both squads' headers and contributors; hides the view without data.
class SquadWarsContributorsPresenter {
public:
    SquadWarsContributorsPresenter(const Ref<ContributorsView>& view, const liveevents::LiveEvent& liveEvent,
                                   const SquadWarsLiveEventData* squadWarsLiveEventData, const core::TagLogger& logger);

    bool HasInitialized() const { return _data != nullptr; }
    void SetViewInfo(const liveevents::WarParticipantSquads& squads);

private:
    Ref<ContributorsView> _view;
    /// The event by its id, as the presentation keeps it: a fetch of the live events replaces the listed events while
    /// the screen is up, and a reference to the one given would be left dangling.
    std::string _eventId;
    const SquadWarsLiveEventData* _data;
    core::TagLogger _logger;
};

/// The war's action bar: the time left, the milestones button with its count of prizes to collect, the battle button.
class SquadWarsActionsMainScreenView : public Component {
public:
    static constexpr std::string_view warEndedKey = "LiveEventSquadWarsWarEnded";

    Signal<> MilestonesButtonClicked;
    Signal<> BattleButtonClicked;

    void Describe(Fields& fields) override;

    /// Lights the battle button and shows its caption.
    void EnableBattleButton();
    /// Also says that the war has ended; the highlight stays as it was.
    void DisableBattleButton();
    void SetTimeText(const std::string& formattedTimeString);
    /// The badge shows only above 0; the counter is written in any case.
    void SetUnclaimedPrizesText(int unclaimedPrizesCount);
    /// What the bar shows, for the squad-war tests.
    bool IsBattleButtonEnabled() const;
    bool IsBattleCaptionShown() const;
    bool IsHighlightOn() const;
    const std::string& TimeText() const;
    bool IsUnclaimedBadgeShown() const;
    const std::string& UnclaimedText() const;

protected:
    void OnCreate() override;

private:
    Ref<Label> _labelTimeValue;
    Ref<SceneObject> _battleLabel;
    Ref<Button> _battleButton;
    Ref<Button> _milestoneButton;
    Ref<Label> _labelUnclaimedPrizesCounter;
    Ref<SceneObject> _unclaimedPrizesCounterObject;
    Ref<ui::CustomRotatedGradient> _battleButtonGradient;
};

/// Drives the action bar: the battle button while the war runs, and the clock until its end.
class SquadWarsActionsPresenter final : public SquadWarsClock {
public:
    SquadWarsActionsPresenter(const Ref<SquadWarsActionsMainScreenView>& view, const liveevents::LiveEvent& liveEvent,
                              const core::TagLogger& logger, core::IRoutineHelper& routineHelper);

    Signal<>& MilestonesButtonClicked() { return _view->MilestonesButtonClicked; }
    Signal<>& BattleButtonClicked() { return _view->BattleButtonClicked; }

private:
    /// False once the war has ended.
    bool Step() override;

    Ref<SquadWarsActionsMainScreenView> _view;
    core::TagLogger _logger;
    DateTime _endDate;
    int _unclaimedPrizes = 0;
};

/// A small panel of three lines: the weapon bonus, the gear bonus and the win streak, each written as given.
class SquadWarsWeaponAndGearBonusView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    void SetInfo(const std::string& weaponBonus, const std::string& gearBonus, const std::string& winStreak);

private:
    Ref<Label> _weaponBonus;
    Ref<Label> _gearBonus;
    Ref<Label> _winStreak;
};

/// What a squad that takes part in the war sees, during it and after it. Its views are reached as `Get...`: their bare
/// names are those of the views' own classes.
class SquadWarsLiveEventMainScreenViewContainer : public ui::DestructableComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<clans::TugOfWarRewardTrackView>& GetTugOfWarRewardTrackView() const { return _tugOfWarRewardTrackView; }
    const Ref<clans::ContributorsView>& GetContributorsView() const { return _contributorsView; }
    const Ref<clans::SquadWarsActionsMainScreenView>& GetSquadWarsActionsMainScreenView() const { return _actionsView; }
    const Ref<liveevents::EventBonusView>& GetEventBonusView() const { return _eventBonusView; }
    const Ref<liveevents::WarResultLabelView>& GetWarResultLabelView() const { return _warResultLabelView; }

private:
    Ref<clans::TugOfWarRewardTrackView> _tugOfWarRewardTrackView;
    Ref<clans::ContributorsView> _contributorsView;
    Ref<clans::SquadWarsActionsMainScreenView> _actionsView;
    Ref<liveevents::EventBonusView> _eventBonusView;
    Ref<liveevents::WarResultLabelView> _warResultLabelView;
};

/// The war screen of one squad war, made anew each time the screen shows it.
class SquadWarsLiveEventMainScreenPresentation : public Tracked {
public:
    SquadWarsLiveEventMainScreenPresentation(ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger,
                                             const liveevents::LiveEvent& liveEvent,
                                             std::shared_ptr<SquadWarsLiveEventData> data,
                                             ui::IViewSpawner& popupViewSpawner,
                                             Ref<ui::ScreenViewPresenter> screenPresenter,
                                             ui::PopupFactory& popupFactory, ui::WindowFactory& windowFactory);
    ~SquadWarsLiveEventMainScreenPresentation() override;

    void Show();
    void Dismiss();

    void OnMilestonesButtonClick();
    void OnBattleButtonClick();
    static void OnBoostPopupShown() { *wasSeeingBoostPopup = true; }
    static void OnBoostPopupDismissed() { *wasSeeingBoostPopup = false; }
    /// The screen of the link's menu screen, handed the link's arguments.
    std::shared_ptr<ui::ScreenViewController> GetDeepLinkScreenViewController(const liveevents::ViewDeepLink& deepLink);

    /// Whether the boost popup was open when the player left a war screen; the next one opens it again.
    static inline constinit Global<bool> wasSeeingBoostPopup{false};

    const Ref<SquadWarsLiveEventMainScreenViewContainer>& Container() const { return _container; }
    SquadWarsWeaponAndGearBonusPresenter* BonusPresenter() const { return _bonusPresenter.get(); }
    liveevents::EventBoostPopupViewController& BoostPopup() const { return *_eventBoostPopupViewController; }

private:
    void RegisterEvents();
    void UnregisterEvents();

    ui::IViewSpawner& _rootViewSpawner;
    /// The event by its id, looked up in the listed events at each use: a fetch of the live events replaces the list
    /// and the events in it while the screen is up.
    std::string _eventId;
    std::shared_ptr<SquadWarsLiveEventData> _data;
    ui::IViewSpawner& _popupViewSpawner;
    Ref<ui::ScreenViewPresenter> _screenPresenter;
    core::TagLogger _logger;
    std::unique_ptr<SquadWarsTugOfWarRewardTrackPresenter> _tugOfWarRewardTrackPresenter;
    std::unique_ptr<SquadWarsContributorsPresenter> _contributorsPresenter;
    std::unique_ptr<SquadWarsActionsPresenter> _actionsPresenter;
    std::unique_ptr<SquadWarsWeaponAndGearBonusPresenter> _bonusPresenter;
    std::unique_ptr<SquadWarsWarResultLabelPresenter> _warResultLabelPresenter;
    Ref<SquadWarsLiveEventMainScreenViewContainer> _container;
    std::unique_ptr<liveevents::ArsenalLiveEventPresenter> _arsenalLiveEventPresenter;
    std::unique_ptr<liveevents::EventBoostPopupViewController> _eventBoostPopupViewController;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
};

}  // namespace karvex::clans
