#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/global.h"
#include "engine/tween/tween.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/squadwars/squad_wars_clock.h"
#include "game/clans/squadwars/squad_wars_data.h"

namespace karvex {
class Button;
class ClipPlayer;
class Image;
class Label;
class Panel;
}  // namespace karvex

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::liveevents {
class ArsenalLiveEventPresenter;
class EventBonusView;
class EventBoostPopupViewController;
class EventInfoPopupViewController;
class LiveEventLastRewardPreviewPresenter;
class LiveEventLastRewardPreviewView;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::liveevents::seasonal {
class LiveEventClockView;
}

namespace karvex::clans {

class SquadWarsLiveEventProxyHandler;
class SquadWarsTugOfWarRewardPreviewPresenter;
class SquadWarsWeaponAndGearBonusPresenter;
class TugOfWarRewardPreviewView;

/// The opt-in control of the preview: the in / out switch with a squad, the get-a-squad panel without, the two clocks
/// and the closed panel once the choice can no longer change.
class OptInOutView : public Component {
public:
    static constexpr std::string_view squadInKey = "LiveEventSquadWarsSquadIn";
    static constexpr std::string_view squadOutKey = "LiveEventSquadWarsSquadOut";
    static constexpr std::string_view signInSquadKey = "LiveEventSquadWarsSignIn";
    static constexpr std::string_view squadReadyKey = "LiveEventSquadWarsSquadReady";
    static constexpr std::string_view getASquadButtonLabelKey = "DezivesNestJoinSquad";
    static constexpr std::string_view getASquadDescriptionLabelKey = "ClanJoinRequired";
    static constexpr std::string_view clanReadForBattleLabelKey = "ClanWarsOptedIn";
    static constexpr std::string_view clanNotReadyForBattleLabelKey = "ClanWarsOptedOut";
    /// The timeline's time that counts as fully shown, in seconds.
    static constexpr float FullyPresentedTime = 2.0F;

    /// The participation that the player asks for.
    Signal<bool> OptInOutClick;
    Signal<> GetASquadButtonClick;

    void Describe(Fields& fields) override;

    void SetInfo(const SquadWarsLiveEventData& data);
    /// The answer to a participation request: the switch moves to it, or only lets itself be tapped again.
    void UpdateOptValue(bool participation);
    void PlayTimeline();
    void SetTimeText(const std::string& text);
    void SetOptTimerText(const std::string& text);
    void EnableOutOfTimeRoot(bool warStarted);
    /// What a tap does, with the value given.
    void OptInOutCLicked(bool value);
    void OnGetASquadButtonClicked();

    /// What the opt-in control shows, for the squad-war tests.
    bool OptValue() const { return _optValue; }
    bool IsToggleInteractable() const;
    bool IsOutOfTime() const;
    /// Whether the knob stands at its in place.
    bool IsKnobIn() const;
    const std::string& TimeText() const;
    const std::string& OptTimerText() const;
    const std::string& OutOfTimeText() const;
    const std::string& OptLabelText() const;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnOptButtonClicked() { OptInOutCLicked(!_optValue); }
    void ShowTexts(bool participation);
    void RewindTimeline();
    Routine SwitchTextsHalfway(bool participation, float duration);

    Ref<Panel> _canvas;
    Ref<SceneObject> _optRoot;
    Ref<SceneObject> _getASquadRoot;
    Ref<SceneObject> _outOfTimeRoot;
    Ref<Button> _optButton;
    Ref<Button> _getASquadButton;
    Ref<Label> _getASquadButtonLabel;
    Ref<Label> _getASquadDescriptionLabel;
    Ref<Label> _optLabel;
    Ref<Label> _optButtonDescription;
    Ref<Label> _outOfTimeLabel;
    Ref<Image> _buttonBg;
    Ref<Image> _buttonShine;
    Color _inBgColor{0.16F, 0.55F, 0.26F, 1};
    Color _outBgColor{0.3F, 0.3F, 0.34F, 1};
    Color _inButtonColor{1, 1, 1, 1};
    Color _outButtonColor{0.75F, 0.75F, 0.78F, 1};
    Ref<Label> _optTimer;
    float _buttonAnimationDuration = 0.4F;
    Ref<Label> _time;
    Ref<ClipPlayer> _timeline;
    bool _optValue = false;
    bool _hasSquad = false;
    /// The knob's and the timer's x at their in places, as the template holds them. Read once: a layout that took the
    /// knob's x as it stands would, on a second set-up after an out, mirror the out place and show an in as out.
    float _knobInX = 0;
    float _timerInX = 0;
    std::optional<Vector2> _shineRest;
    Tween _shine;
    RoutineHandle _switchTexts;
};

/// Drives the opt-in control: the sign-up, and the clocks until the sign-up closes and until the war starts.
class SquadWarsOptInOutPresenter final : public SquadWarsClock {
public:
    SquadWarsOptInOutPresenter(const Ref<OptInOutView>& optInOutView, const liveevents::LiveEvent& liveEvent,
                               const SquadWarsLiveEventData& data, const core::TagLogger& logger,
                               core::IRoutineHelper& routineHelper);

    Signal<bool>& OptInOutClick() { return _view->OptInOutClick; }
    Signal<>& GetASquadButtonClick() { return _view->GetASquadButtonClick; }

    void UpdateOptValue(bool value);

private:
    /// False once the war has started.
    bool Step() override;

    Ref<OptInOutView> _view;
    /// The event by its id, as the presentation keeps it.
    std::string _eventId;
    DateTime _startDate;
    DateTime _participationDeadline;
    std::string _localizationKey;
    core::TagLogger _logger;
};

/// What a squad war shows before it starts, and to a squad that does not take part: its grand prize, the tug of war's
/// rewards, the bonus panel and the opt-in control.
/// Its views are reached as `Get...`: their bare names are those of the views' own classes.
class SquadWarsLiveEventPreviewViewContainer : public ui::DestructableComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<Button>& GetInfoButton() const { return _infoButton; }

    const Ref<clans::OptInOutView>& GetOptInOutView() const { return _optInOutView; }
    const Ref<liveevents::LiveEventLastRewardPreviewView>& GetLastRewardPreviewView() const {
        return _lastRewardPreviewView;
    }
    /// The template's event clock, which the preview leaves to itself: the opt-in control shows the war's clocks.
    const Ref<liveevents::seasonal::LiveEventClockView>& GetClockView() const { return _clockView; }
    const Ref<clans::TugOfWarRewardPreviewView>& GetTugOfWarRewardPreviewView() const {
        return _tugOfWarRewardPreviewView;
    }
    const Ref<liveevents::EventBonusView>& GetEventBonusView() const { return _eventBonusView; }

private:
    Ref<Button> _infoButton;
    Ref<clans::OptInOutView> _optInOutView;
    Ref<liveevents::LiveEventLastRewardPreviewView> _lastRewardPreviewView;
    Ref<liveevents::seasonal::LiveEventClockView> _clockView;
    Ref<clans::TugOfWarRewardPreviewView> _tugOfWarRewardPreviewView;
    Ref<liveevents::EventBonusView> _eventBonusView;
};

/// The preview of one squad war, made anew each time the screen shows it.
class SquadWarsLiveEventPreviewPresentation : public Tracked {
public:
    SquadWarsLiveEventPreviewPresentation(ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger,
                                          const liveevents::LiveEvent& liveEvent,
                                          std::shared_ptr<SquadWarsLiveEventData> data,
                                          SquadWarsLiveEventProxyHandler& proxyHandler,
                                          ui::IViewSpawner& popupViewSpawner,
                                          Ref<ui::ScreenViewPresenter> screenPresenter, ui::PopupFactory& popupFactory,
                                          ui::WindowFactory& windowFactory);
    ~SquadWarsLiveEventPreviewPresentation() override;

    void Show();
    void Dismiss();

    void OnOptInOutClick(bool value);
    void OnGetASquadButtonClick();
    void OnMilestonesButtonClick();
    void InfoButtonClick();
    static void OnBoostPopupShown() { *wasSeeingBoostPopup = true; }
    static void OnBoostPopupDismissed() { *wasSeeingBoostPopup = false; }

    /// Whether the boost popup was open when the player left a preview; the next one opens it again.
    static inline constinit Global<bool> wasSeeingBoostPopup{false};

    /// The views and the last-reward presenter it made, for the squad-war tests.
    const Ref<SquadWarsLiveEventPreviewViewContainer>& Container() const { return _container; }
    liveevents::LiveEventLastRewardPreviewPresenter* LastRewardPreviewPresenter() const {
        return _lastRewardPreviewPresenter.get();
    }
    SquadWarsWeaponAndGearBonusPresenter* BonusPresenter() const { return _bonusPresenter.get(); }
    liveevents::EventBoostPopupViewController& BoostPopup() const { return *_eventBoostPopupViewController; }
    liveevents::EventInfoPopupViewController& InfoPopup() const { return *_eventInfoPopupViewController; }

private:
    void RegisterEvents();
    void UnregisterEvents();

    ui::IViewSpawner& _rootViewSpawner;
    /// The event by its id, looked up in the listed events at each use: a fetch of the live events replaces the list
    /// and the events in it while the preview is up.
    std::string _eventId;
    std::shared_ptr<SquadWarsLiveEventData> _data;
    SquadWarsLiveEventProxyHandler& _proxyHandler;
    ui::IViewSpawner& _popupViewSpawner;
    Ref<ui::ScreenViewPresenter> _screenPresenter;
    core::TagLogger _logger;
    /// The presenters are made by `Show`; a preview whose event, data or template was missing has none, and is still
    /// dismissed with its screen.
    std::unique_ptr<SquadWarsOptInOutPresenter> _optInOutPresenter;
    std::unique_ptr<liveevents::LiveEventLastRewardPreviewPresenter> _lastRewardPreviewPresenter;
    std::unique_ptr<SquadWarsTugOfWarRewardPreviewPresenter> _tugOfWarRewardPreviewPresenter;
    std::unique_ptr<SquadWarsWeaponAndGearBonusPresenter> _bonusPresenter;
    Ref<SquadWarsLiveEventPreviewViewContainer> _container;
    std::unique_ptr<liveevents::ArsenalLiveEventPresenter> _arsenalLiveEventPresenter;
    std::unique_ptr<liveevents::EventBoostPopupViewController> _eventBoostPopupViewController;
    std::unique_ptr<liveevents::EventInfoPopupViewController> _eventInfoPopupViewController;
};

/// A card of a squad war with its name and description and an info button. No screen shows it: the squad-wars screen
/// opens on the preview container, which carries the event's texts itself.
class SquadWarsLiveEventPreviewView : public Component {
public:
    struct Info {
        std::string title;
        std::string description;
    };

    Signal<> InfoButtonClick;

    void Describe(Fields& fields) override;
    void SetInfo(const Info& info);
    std::string Title() const;
    std::string Description() const;

private:
    void OnCreate() override;

    Ref<Label> _title;
    Ref<Label> _description;
    Ref<Image> _background;
    Ref<Button> _infoButton;
};

/// Fills the card from the event's own texts, in upper case. Like its card, no screen builds it.
class SquadWarsLiveEventPreviewPresenter {
public:
    SquadWarsLiveEventPreviewPresenter(const Ref<SquadWarsLiveEventPreviewView>& view,
                                       const liveevents::LiveEvent& liveEvent, ui::IViewSpawner& popupViewSpawner,
                                       const core::TagLogger& logger);

private:
    Ref<SquadWarsLiveEventPreviewView> _view;
    ui::IViewSpawner& _popupViewSpawner;
    core::TagLogger _logger;
};

}  // namespace karvex::clans
