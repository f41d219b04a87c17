#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/squadwars/squad_wars_data.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::ui {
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

/// A contributor of one side of the war.
class SquadWarsContributorItem : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const liveevents::ContributorEntry& entry, bool highlight);

private:
    Ref<Label> _position;
    Ref<Label> _name;
    Ref<Label> _score;
};

/// Both squads of the war, each with its badge, name, points and contributors; the player's squad on the left.
class SquadWarsContributorsView : public Component {
public:
    void Describe(Fields& fields) override;

    /// The squad's head and rows; a squad without id shows the no-opponent text. Answers its points.
    std::int64_t SetupSquad(const liveevents::WarSquad& squad, bool player, const std::string& localPublicId);
    int ShownRows(bool player) const;

private:
    Ref<Label> _playerName;
    Ref<Image> _playerBadge;
    Ref<Label> _playerScore;
    Ref<Transform> _playerContributors;
    Ref<Label> _enemyName;
    Ref<Image> _enemyBadge;
    Ref<Label> _enemyScore;
    Ref<Transform> _enemyContributors;
    Ref<SquadWarsContributorItem> _contributorTemplate;
    std::vector<Ref<SquadWarsContributorItem>> _playerRows;
    std::vector<Ref<SquadWarsContributorItem>> _enemyRows;
};

/// Fills both squads' heads and contributors; hides the view without data.
class SquadWarsContributorsPresenter {
public:
    SquadWarsContributorsPresenter(const Ref<SquadWarsContributorsView>& view, const liveevents::LiveEvent& liveEvent,
                                   const SquadWarsLiveEventData* data, const core::TagLogger& logger);

    /// The player's squad's share of both squads' points, as the tug of war splits its rope.
    float PlayerShare() const { return _share; }

private:
    float _share = 0.5F;
};

/// The war's action bar: the time left, the milestones button with its count of prizes to collect, the battle button.
class SquadWarsActionsMainScreenView : public Component {
public:
    Signal<> MilestonesButtonClicked;
    Signal<> BattleButtonClicked;

    void Describe(Fields& fields) override;

    void EnableBattleButton();
    /// Also says that the war has ended.
    void DisableBattleButton();
    void SetTimeText(const std::string& text);
    /// The badge shows only above 0.
    void SetUnclaimedPrizesText(int count);
    bool IsBattleButtonEnabled() const;
    const std::string& TimeText() const;
    bool IsUnclaimedBadgeShown() const;

    void OnMilestones() { MilestonesButtonClicked(); }
    void OnBattle() { BattleButtonClicked(); }

private:
    Ref<Button> _milestonesButton;
    Ref<Button> _battleButton;
    Ref<Label> _timeText;
    Ref<SceneObject> _unclaimedBadge;
    Ref<Label> _unclaimedText;
};

/// Drives the action bar: the battle button while the war runs, and the clock until its end.
class SquadWarsActionsPresenter {
public:
    SquadWarsActionsPresenter(const Ref<SquadWarsActionsMainScreenView>& view, const liveevents::LiveEvent& liveEvent,
                              const core::TagLogger& logger, core::IRoutineHelper& routineHelper);
    ~SquadWarsActionsPresenter();

    Signal<>& MilestonesButtonClicked() { return _view->MilestonesButtonClicked; }
    Signal<>& BattleButtonClicked() { return _view->BattleButtonClicked; }

    void StopRoutine();
    void Dispose();
    bool IsClockRunning() const;

private:
    Routine EndOfWarRoutine();
    /// One step of the clock; false once the war has ended.
    bool Step();

    Ref<SquadWarsActionsMainScreenView> _view;
    core::TagLogger _logger;
    core::IRoutineHelper& _routineHelper;
    RoutineHandle _routine;
    DateTime _endDate;
    int _unclaimedPrizes = 0;
    std::string _format;
};

/// What a squad that takes part in the war sees, during it and after it.
class SquadWarsLiveEventMainScreenViewContainer : public ui::DestructableComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<clans::TugOfWarRewardTrackView>& GetTugOfWarRewardTrackView() const { return _tugOfWarRewardTrackView; }
    const Ref<clans::SquadWarsContributorsView>& GetContributorsView() const { return _contributorsView; }
    const Ref<clans::SquadWarsActionsMainScreenView>& GetSquadWarsActionsMainScreenView() const { return _actionsView; }
    /// The events hub's bonus panel, made in its place from that template the first time.
    Ref<liveevents::EventBonusView> GetEventBonusView(const Ref<SceneObject>& bonusTemplate);
    const Ref<liveevents::WarResultLabelView>& GetWarResultLabelView() const { return _warResultLabelView; }

private:
    Ref<clans::TugOfWarRewardTrackView> _tugOfWarRewardTrackView;
    Ref<clans::SquadWarsContributorsView> _contributorsView;
    Ref<clans::SquadWarsActionsMainScreenView> _actionsView;
    Ref<Transform> _eventBonusSlot;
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
    static void OnBoostPopupShown() { wasSeeingBoostPopup = true; }
    static void OnBoostPopupDismissed() { wasSeeingBoostPopup = false; }
    /// The screen of the link's menu screen, handed the link's arguments.
    std::shared_ptr<ui::ScreenViewController> GetDeepLinkScreenViewController(const liveevents::ViewDeepLink& deepLink);

    /// Whether the boost popup was open when the player left a war screen; the next one opens it again.
    static inline bool wasSeeingBoostPopup = false;

    const Ref<SquadWarsLiveEventMainScreenViewContainer>& Container() const { return _container; }
    SquadWarsActionsPresenter* ActionsPresenter() const { return _actionsPresenter.get(); }
    SquadWarsContributorsPresenter* ContributorsPresenter() const { return _contributorsPresenter.get(); }
    SquadWarsWeaponAndGearBonusPresenter* BonusPresenter() const { return _bonusPresenter.get(); }
    liveevents::EventBoostPopupViewController& BoostPopup() const { return *_eventBoostPopupViewController; }

private:
    void RegisterEvents();
    void UnregisterEvents();

    ui::IViewSpawner& _rootViewSpawner;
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
