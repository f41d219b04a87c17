/*
 * Runs the screen shown before a squad war begins, where a squad is signed in or out and the
 * rewards and bonuses are previewed. The presentation instantiates the container from a template
 * and builds one presenter per panel around it. A tap on the switch locks it and raises a signal,
 * which the presentation turns into a request. The answer travels back through the presenter to
 * the view, which then animates and unlocks the switch. Meanwhile a clock rewrites the countdowns
 * and closes the switch once the deadline has passed. Listeners, clock and popup are released
 * together in Dismiss, which has to run while the container is still set.
 */
#include "game/clans/squadwars/squad_wars_preview.h"

#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/squadwars/squad_wars_bonus.h"
#include "game/clans/squadwars/squad_wars_handler.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/clans/squadwars/tug_of_war_views.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/last_reward_preview.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/clock_view.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::clans {

KARVEX_COMPONENT(OptInOutView);
KARVEX_COMPONENT(SquadWarsLiveEventPreviewViewContainer);
KARVEX_COMPONENT(SquadWarsLiveEventPreviewView);

using localization::Localization;

namespace {

// Both countdowns go through here so that they read alike. The switch's timer is written exactly
// as returned, so the upper-casing has to happen here.
std::string Countdown(TimeSpan left) {
    return ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(left));
}

}  // namespace

// The object references are registered as Required because the methods below dereference them
// mostly without a check. The colours and the animation duration are plain values and are
// registered without it.
void OptInOutView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("optRoot", _optRoot);
    fields.Required("getASquadRoot", _getASquadRoot);
    fields.Required("outOfTimeRoot", _outOfTimeRoot);
    fields.Required("optButton", _optButton);
    fields.Required("getASquadButton", _getASquadButton);
    fields.Required("getASquadButtonLabel", _getASquadButtonLabel);
    fields.Required("getASquadDescriptionLabel", _getASquadDescriptionLabel);
    fields.Required("optLabel", _optLabel);
    fields.Required("optButtonDescription", _optButtonDescription);
    fields.Required("outOfTimeLabel", _outOfTimeLabel);
    fields.Required("buttonBg", _buttonBg);
    fields.Required("buttonShine", _buttonShine);
    fields("inBgColor", _inBgColor);
    fields("outBgColor", _outBgColor);
    fields("inButtonColor", _inButtonColor);
    fields("outButtonColor", _outButtonColor);
    fields.Required("optTimer", _optTimer);
    fields("buttonAnimationDuration", _buttonAnimationDuration);
    fields.Required("time", _time);
    fields.Required("timeline", _timeline);
}

namespace {

// The rect is dereferenced unchecked, so the component must sit on an object that has a
// RectTransform.
RectTransform& RectOf(const Component& component) {
    return *component.GetSceneObject().GetComponent<RectTransform>();
}

void PlaceX(RectTransform& rect, float x) {
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

}  // namespace

// The layout has to be authored with the switch in its "in" state, since these two positions are
// read as that state. "Out" is their mirror image about x = 0: a knob authored at 40 rests at -40
// when the squad is out. They must be read before SetInfo moves either widget.
void OptInOutView::OnCreate() {
    _knobInX = RectOf(*_optButton).AnchoredPosition().x;
    _timerInX = RectOf(*_optTimer).AnchoredPosition().x;
}

void OptInOutView::OnEnable() {
    // Canvases draw straight to the screen, so there is no camera to hand it.
    _canvas = GetComponentInParent<Panel>();
}

// Puts the view straight into the state of the data, without animation; UpdateOptValue is the
// animated counterpart. It can be called repeatedly, because each position is computed from a
// stored resting place and not from where the widget happens to be.
void OptInOutView::SetInfo(const SquadWarsLiveEventData& data) {
    _optValue = data.optInStatus;
    _hasSquad = data.hasSquad;
    // Wired once however often the view is set up, so that a tap raises one request.
    _optButton->Clicked.UnsubscribeAll(this);
    _optButton->Clicked.Subscribe(this, &OptInOutView::OnOptButtonClicked);
    _getASquadButton->Clicked.UnsubscribeAll(this);
    _getASquadButton->Clicked.Subscribe(this, &OptInOutView::OnGetASquadButtonClicked);
    // Exactly one of the two panels shows: the switch for a player with a squad, the invitation to
    // get one for a player without.
    _optRoot->SetActive(_hasSquad);
    _getASquadRoot->SetActive(!_hasSquad);
    // A view set up again starts open and with its switch free, whatever the last showing left.
    _outOfTimeRoot->SetActive(false);
    _optButton->SetInteractable(true);

    // Knob and timer are both mirrored from their stored "in" places. With a knob place of 40 and
    // a timer place of -30, a squad that is out gets -40 and 30.
    PlaceX(RectOf(*_optButton), _optValue ? _knobInX : -_knobInX);
    PlaceX(RectOf(*_optTimer), _optValue ? _timerInX : -_timerInX);
    if (const Ref<Image> knob = _optButton->GetComponent<Image>())
        knob->SetColor(_optValue ? _inButtonColor : _outButtonColor);
    _buttonBg->SetColor(_optValue ? _inBgColor : _outBgColor);
    ShowTexts(_optValue);
    _getASquadButtonLabel->SetText(ToUpper(Localization::Get(getASquadButtonLabelKey)));
    _getASquadDescriptionLabel->SetText(ToUpper(Localization::Get(getASquadDescriptionLabelKey)));
    RectTransform& shine = RectOf(*_buttonShine);
    // The endless sweep of an earlier set-up is stopped first; otherwise two tweens would drive
    // the same position.
    _shine.Kill();
    // The resting place is taken once: a second set-up while the shine sweeps would take a place along the way.
    if (!_shineRest) _shineRest = shine.AnchoredPosition();
    shine.SetAnchoredPosition(*_shineRest);
    // The shine runs from its resting place to the mirrored x and jumps back to start again. From
    // a rest at -100 it sweeps to 100 at constant speed.
    _shine = tween::AnchoredMove(shine, {-_shineRest->x, _shineRest->y}, 2)
                 .SetEase(Ease::Linear)
                 .SetLoops(Tween::Forever, LoopType::Restart);
}

// Changes both captions together. SetInfo calls it at once, while the animated switch calls it
// only at its halfway point.
void OptInOutView::ShowTexts(bool participation) {
    _optLabel->SetText(ToUpper(Localization::Get(participation ? squadInKey : squadOutKey)));
    _optButtonDescription->SetText(ToUpper(Localization::Get(participation ? squadReadyKey : signInSquadKey)));
}

// Locks the switch until the request is answered, so that a second tap cannot send another one.
// The lock comes before the signal: if a listener answered at once, locking afterwards would undo
// the unlock made by UpdateOptValue. The value itself does not change here, only when an answer
// arrives.
void OptInOutView::OptInOutCLicked(bool value) {
    _optButton->SetInteractable(false);
    OptInOutClick(value);
}

void OptInOutView::OnGetASquadButtonClicked() {
    GetASquadButtonClick();
}

// Takes over the value an answer has settled. The value is recorded even when the switch is not on
// screen, so later uses of it, such as the closing message, are right without the animation.
void OptInOutView::UpdateOptValue(bool participation) {
    // Compared before the value is overwritten; afterwards the two would always be equal.
    const bool changed = participation != _optValue;
    _optValue = participation;
    // A switch that is not on screen (the closed panel, or no squad) plays no animation: its tweens would not run.
    if (!_optButton || !_optButton->GetSceneObject().ActiveInHierarchy()) return;
    // This is how a refused request ends: the switch never moved, so it only has to be unlocked.
    // If a squad that is out asks to join and is refused, false arrives while the value is already
    // false.
    if (!changed) {
        _optButton->SetInteractable(true);
        return;
    }
    const float duration = _buttonAnimationDuration;
    RectTransform& knob = RectOf(*_optButton);
    // The target is the mirror of the current place, which is right only if the knob rests at one
    // of its two ends. The button therefore stays locked until the move completes. A knob at 40
    // goes to -40, and one at -40 goes to 40.
    const Vector2 at = knob.AnchoredPosition();
    if (participation)
        PlayTimeline();
    else
        RewindTimeline();
    tween::ColorTo(*_buttonBg, participation ? _inBgColor : _outBgColor, duration);
    if (const Ref<Image> image = _optButton->GetComponent<Image>()) {
        tween::ColorTo(*image, participation ? _inButtonColor : _outButtonColor, duration);
    }
    // The timer fades out during the first half of the move; SwitchTextsHalfway puts it on the
    // other side and fades it in during the second.
    tween::FadeTo(*_optTimer, 0, duration / 2);
    const Ref<Button> button = _optButton;
    // The tween ends with the knob, which is the button's own object, so the button is there when it completes.
    tween::AnchoredMove(knob, {-at.x, at.y}, duration).SetEase(Ease::OutBack).OnComplete([button] {
        button->SetInteractable(true);
    });
    // A routine left over from an earlier switch would mirror the timer a second time and bring
    // back the old captions, so it is stopped first.
    _switchTexts.Stop();
    _switchTexts = StartRoutine(SwitchTextsHalfway(participation, duration));
}

// Waits until half the duration has passed, then changes what should not be seen changing. With a
// duration of 0.4 the timer is gone after 0.2, jumps from, say, 60 to -60, and is back after
// another 0.2. The loop tests elapsed time from 0 with <=, so even a duration of 0 waits one
// frame.
Routine OptInOutView::SwitchTextsHalfway(bool participation, float duration) {
    float elapsed = 0;
    while (elapsed <= duration / 2) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    RectTransform& timer = RectOf(*_optTimer);
    PlaceX(timer, -timer.AnchoredPosition().x);
    tween::FadeTo(*_optTimer, 1, duration / 2);
    ShowTexts(participation);
}

void OptInOutView::PlayTimeline() {
    // A rewind under way holds the timeline still; playing it again lets it run.
    if (ClipState* state = _timeline->State()) state->speed = 1;
    _timeline->Play();
}

// Plays the timeline backwards by holding its speed at 0 and tweening its time down to 0. The
// tween has the same length wherever it starts, so a timeline caught partway rewinds more slowly.
void OptInOutView::RewindTimeline() {
    ClipState* state = _timeline->State();
    // A timeline player without a clip has nothing to rewind.
    if (!state) return;
    float from = state->time;
    // A time of 0 is taken to mean a timeline that has already been shown in full, so the rewind
    // starts from FullyPresentedTime. Any other time means it is still under way, and the rewind
    // goes on from there without a jump.
    if (from == 0) {
        from = FullyPresentedTime;
        _timeline->Play();
    }
    // The timeline holds still while the rewind sets its time.
    state->speed = 0;
    state->time = from;
    // The callbacks hold the player itself and test it before each use, so they do not reach
    // through the view for it.
    const Ref<ClipPlayer> player = _timeline;
    tween::FromTo(this, from, 0.0F, 1,
                  [player](float at) {
                      if (ClipState* rewound = player ? player->State() : nullptr) rewound->time = at;
                  })
        .SetEase(Ease::Linear)
        .OnComplete([player] {
            if (!player) return;
            // The player samples while its time is still the rewound one, and only then stops.
            // Restoring the speed to 1 undoes the hold set above, so that the next play runs
            // forwards again.
            player->Sample();
            if (ClipState* rewound = player->State()) rewound->speed = 1;
            player->Stop();
        });
}

bool OptInOutView::IsToggleInteractable() const {
    return _optButton->Interactable();
}

bool OptInOutView::IsOutOfTime() const {
    return _outOfTimeRoot->ActiveSelf();
}

// An exact comparison: it answers for a knob at rest, and one partway through its move normally
// counts as not in.
bool OptInOutView::IsKnobIn() const {
    return RectOf(*_optButton).AnchoredPosition().x == _knobInX;
}

const std::string& OptInOutView::TimeText() const {
    return _time->Text();
}

const std::string& OptInOutView::OptTimerText() const {
    return _optTimer->Text();
}

const std::string& OptInOutView::OutOfTimeText() const {
    return _outOfTimeLabel->Text();
}

const std::string& OptInOutView::OptLabelText() const {
    return _optLabel->Text();
}

void OptInOutView::SetTimeText(const std::string& text) {
    _time->SetText(text);
}

void OptInOutView::SetOptTimerText(const std::string& text) {
    _optTimer->SetText(text);
}

// Replaces the switch, or the invitation, with a closing message. Before the war starts the
// message depends on the recorded value: a squad that is in reads as ready, one that is out as not
// ready. Once the war has started it is always the not-ready text. The clock repeats this call at
// each step between deadline and start, so an answer that arrives after the closing still corrects
// the message.
void OptInOutView::EnableOutOfTimeRoot(bool warStarted) {
    _optRoot->SetActive(false);
    _getASquadRoot->SetActive(false);
    _optTimer->GetSceneObject().SetActive(false);
    _outOfTimeRoot->SetActive(true);
    const bool in = !warStarted && _optValue;
    _outOfTimeLabel->SetText(
        ToUpper(Localization::Get(in ? clanReadForBattleLabelKey : clanNotReadyForBattleLabelKey)));
}

// Copies the dates and the localization key out of the event, so that the clock needs no reference
// to it later.
SquadWarsOptInOutPresenter::SquadWarsOptInOutPresenter(const Ref<OptInOutView>& optInOutView,
                                                       const liveevents::LiveEvent& liveEvent,
                                                       const SquadWarsLiveEventData& data,
                                                       const core::TagLogger& logger,
                                                       core::IRoutineHelper& routineHelper)
    : SquadWarsClock(routineHelper),
      _view(optInOutView),
      _eventId(liveEvent.id),
      _startDate(liveEvent.GetStartDate()),
      _participationDeadline(liveEvent.GetParticipationDeadline()),
      _localizationKey(liveEvent.localizationKey),
      _logger(logger) {
    // The view is set up before the clock starts, because SetInfo opens the panel that a step may
    // have to close.
    _view->SetInfo(data);
    // Only a squad that is already signed in for a war still to come gets the timeline here. For
    // the others it plays when UpdateOptValue switches them in.
    if (_startDate > core::TrustedClock::UtcNow() && data.optInStatus && data.hasSquad) _view->PlayTimeline();
    StartClock();
}

void SquadWarsOptInOutPresenter::UpdateOptValue(bool value) {
    _view->UpdateOptValue(value);
}

// One tick of the clock; returning false ends it. With a deadline at 12:00 and a start at 13:00, a
// step at 11:30 shows 30 minutes on the switch and an hour and a half to the start. A step at
// 12:30 shows the closing message and 30 minutes to the start, and one just after 13:00 announces
// the war and stops.
bool SquadWarsOptInOutPresenter::Step() {
    // The view went with its container (the screen closed between two steps): the clock stops.
    if (!_view) return false;
    const DateTime now = core::TrustedClock::UtcNow();
    // The start is tested before the deadline, so it wins even if the deadline were later. At the
    // exact moment of the start the comparison is still false, and the step counts down with
    // nothing left; the next one announces the war.
    if (_startDate < now) {
        _view->SetTimeText(Localization::Get("LiveEventSquadWarsWarStarted"));
        _view->EnableOutOfTimeRoot(true);
        return false;
    }
    if (_participationDeadline > now)
        _view->SetOptTimerText(Countdown(_participationDeadline - now));
    else
        _view->EnableOutOfTimeRoot(false);
    // The event's own text supplies the wording, and the countdown is filled into it. The result
    // is upper-cased as a whole.
    _view->SetTimeText(ToUpper(Format(liveevents::LiveEventsLocalization::Get(_localizationKey, "TimerStartsIn"),
                                      Countdown(_startDate - now))));
    return true;
}

// ClockView is the only one registered without Required. The other five are used or handed on by
// Show without a check.
void SquadWarsLiveEventPreviewViewContainer::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("InfoButton", _infoButton);
    fields.Required("OptInOutView", _optInOutView);
    fields.Required("LastRewardPreviewView", _lastRewardPreviewView);
    fields("ClockView", _clockView);
    fields.Required("TugOfWarRewardPreviewView", _tugOfWarRewardPreviewView);
    fields.Required("EventBonusView", _eventBonusView);
}

// The popup controllers are made once here and last as long as the presentation, while the panel
// presenters are made in Show. The order of initialisation matters: the screenPresenter parameter
// is moved from, so later initialisers read the member, and the boost popup's controller is given
// the arsenal presenter, which must already exist.
SquadWarsLiveEventPreviewPresentation::SquadWarsLiveEventPreviewPresentation(
    ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger, const liveevents::LiveEvent& liveEvent,
    std::shared_ptr<SquadWarsLiveEventData> data, SquadWarsLiveEventProxyHandler& proxyHandler,
    ui::IViewSpawner& popupViewSpawner, Ref<ui::ScreenViewPresenter> screenPresenter,
    ui::PopupFactory& /*popupFactory*/, ui::WindowFactory& windowFactory)
    : _rootViewSpawner(rootViewSpawner),
      _eventId(liveEvent.id),
      _data(std::move(data)),
      _proxyHandler(proxyHandler),
      _popupViewSpawner(popupViewSpawner),
      _screenPresenter(std::move(screenPresenter)),
      _logger(logger.WithTags({"view-controller"})),
      _arsenalLiveEventPresenter(std::make_unique<liveevents::ArsenalLiveEventPresenter>(
          _screenPresenter, liveEvent, windowFactory.Get<weapons::Arsenal>())),
      _eventBoostPopupViewController(std::make_unique<liveevents::EventBoostPopupViewController>(
          _popupViewSpawner, logger, app::App::GearManager(), app::App::User(), app::App::User(), _screenPresenter,
          *_arsenalLiveEventPresenter)),
      _eventInfoPopupViewController(
          std::make_unique<liveevents::EventInfoPopupViewController>(_popupViewSpawner, logger)) {}

// Defaulted here because destroying a unique_ptr needs the complete type it points to, which the
// includes above supply.
SquadWarsLiveEventPreviewPresentation::~SquadWarsLiveEventPreviewPresentation() = default;

// The presentation keeps the event's id and looks the event up in the live-events list when it needs it: a later
// fetch replaces the list, and a reference kept into the old one would point at nothing.
void SquadWarsLiveEventPreviewPresentation::Show() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const Ref<SquadWarsLiveEventUIResourceProvider> resources = SquadWarsLiveEventUIResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetSquadWarsLiveEventPreviewView() : nullptr;
    // The event may have left the list since the screen loaded, and the content may lack the template: the screen
    // then stays without its preview, and the log says which.
    if (!event || !_data || !viewTemplate) {
        _logger.LogError("The preview of {0} has no event, data or template", _eventId);
        return;
    }
    _container = _rootViewSpawner.InstantiateView<SquadWarsLiveEventPreviewViewContainer>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above it.
    _container->GetTransform().SetAsFirstSibling();
    // This subscription is not part of RegisterEvents, so Dismiss removes it separately.
    _container->GetInfoButton()->Clicked.Subscribe(this, &SquadWarsLiveEventPreviewPresentation::InfoButtonClick);
    _optInOutPresenter = std::make_unique<SquadWarsOptInOutPresenter>(_container->GetOptInOutView(), *event, *_data,
                                                                      _logger, app::App::RoutineHelper());
    _lastRewardPreviewPresenter = std::make_unique<liveevents::LiveEventLastRewardPreviewPresenter>(
        _container->GetLastRewardPreviewView(), *event, _logger);
    _tugOfWarRewardPreviewPresenter = std::make_unique<SquadWarsTugOfWarRewardPreviewPresenter>(
        *_container->GetTugOfWarRewardPreviewView(), *event, _logger);
    _bonusPresenter = std::make_unique<SquadWarsWeaponAndGearBonusPresenter>(
        _container->GetEventBonusView(), *_eventBoostPopupViewController, *event, _logger);
    // Listening starts before the popup may be reopened, so that its Shown signal already reaches
    // the flag. It has to follow the creation of the presenters, which RegisterEvents
    // dereferences.
    RegisterEvents();
    if (*wasSeeingBoostPopup) _eventBoostPopupViewController->Show(*event, false);
    _container->Show();
}

// Removes the old subscriptions first, so that a repeated call does not make each handler run
// twice.
void SquadWarsLiveEventPreviewPresentation::RegisterEvents() {
    UnregisterEvents();
    _optInOutPresenter->OptInOutClick().Subscribe(this, &SquadWarsLiveEventPreviewPresentation::OnOptInOutClick);
    _optInOutPresenter->GetASquadButtonClick().Subscribe(
        this, &SquadWarsLiveEventPreviewPresentation::OnGetASquadButtonClick);
    _eventBoostPopupViewController->Dismissed.Subscribe(this, [] { OnBoostPopupDismissed(); });
    _eventBoostPopupViewController->Shown.Subscribe(this, [] { OnBoostPopupShown(); });
    _lastRewardPreviewPresenter->MilestonesButtonClicked().Subscribe(
        this, &SquadWarsLiveEventPreviewPresentation::OnMilestonesButtonClick);
}

// Works at any stage: if Show gave up early, the panel presenters are null and are passed over.
// The boost popup's controller does not belong to the container, so its signals are released
// without asking for one.
void SquadWarsLiveEventPreviewPresentation::UnregisterEvents() {
    // The opt-in control's and the preview's events go with the container: once it is dismissed they are gone.
    if (_optInOutPresenter && _container) {
        _optInOutPresenter->OptInOutClick().UnsubscribeAll(this);
        _optInOutPresenter->GetASquadButtonClick().UnsubscribeAll(this);
    }
    if (_eventBoostPopupViewController) {
        _eventBoostPopupViewController->Dismissed.UnsubscribeAll(this);
        _eventBoostPopupViewController->Shown.UnsubscribeAll(this);
    }
    if (_lastRewardPreviewPresenter && _container)
        _lastRewardPreviewPresenter->MilestonesButtonClicked().UnsubscribeAll(this);
}

// Sends the wanted value and leaves the switch as it is, already locked by the view, until the
// answer comes.
void SquadWarsLiveEventPreviewPresentation::OnOptInOutClick(bool value) {
    _proxyHandler.SetSquadParticipation(
        value, Guard(this, [this, value](bool success, const metagame::BasePayloadResponse& answer) {
            // An answer that comes after the preview closed finds no toggle to move.
            if (!_container) return;
            if (success) {
                _optInOutPresenter->UpdateOptValue(value);
                return;
            }
            // The refusal is passed on as the opposite of what was asked. A request for true gives
            // false, which the switch still holds, so UpdateOptValue unlocks it without an
            // animation and the toast explains why nothing moved.
            if (answer.code == "SWRS-001") {
                _optInOutPresenter->UpdateOptValue(!value);
                app::App::ServicesProvider().GetToastService().Toast(
                    Localization::Get("LiveEventSquadWarsUnauthorizedPlayerToastMessage"));
            }
            // Any other failure leaves the toggle waiting until the preview shows again.
        }));
}

void SquadWarsLiveEventPreviewPresentation::OnGetASquadButtonClick() {
    _screenPresenter->PresentScreenViewController(menus::MenusScreen::ClanScreen);
}

void SquadWarsLiveEventPreviewPresentation::OnMilestonesButtonClick() {
    app::App::MenuMusic().PlayButtonPressClip();
    // The live event screen is told which event to show before it is presented.
    liveevents::LiveEventScreenViewController::Setup(_eventId);
    _screenPresenter->PresentScreenViewController(menus::MenusScreen::LiveEvent);
}

// The event is looked up at the tap; if it has left the list, the clip plays but no popup opens.
void SquadWarsLiveEventPreviewPresentation::InfoButtonClick() {
    app::App::MenuMusic().PlayInfoButtonClip();
    if (const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId))
        _eventInfoPopupViewController->Show(*event);
}

// Copes with a Show that gave up early, hence the null checks. UnregisterEvents runs first because
// it skips the panels' signals once the container is null. Clearing the container last also marks
// the preview as closed for an answer still on its way.
void SquadWarsLiveEventPreviewPresentation::Dismiss() {
    UnregisterEvents();
    if (_container) {
        _container->GetInfoButton()->Clicked.UnsubscribeAll(this);
        _container->Dismiss();
    }
    if (_bonusPresenter) _bonusPresenter->Dismiss();
    if (_optInOutPresenter) _optInOutPresenter->StopRoutine();
    // Without its listeners, a popup closed this way leaves the flag set, so the next preview opens it again.
    _eventBoostPopupViewController->Dismiss();
    _container = nullptr;
}

void SquadWarsLiveEventPreviewView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_description", _description);
    fields("_background", _background);
    fields.Required("_infoButton", _infoButton);
}

// The tap is passed on through the view's own InfoButtonClick, so listeners need not know the
// button inside.
void SquadWarsLiveEventPreviewView::OnCreate() {
    _infoButton->Clicked.Subscribe(this, [this] { InfoButtonClick(); });
}

// Writes the texts exactly as given; the presenter has already localized and converted them.
void SquadWarsLiveEventPreviewView::SetInfo(const Info& info) {
    _title->SetText(info.title);
    _description->SetText(info.description);
}

std::string SquadWarsLiveEventPreviewView::Title() const {
    return _title->Text();
}

std::string SquadWarsLiveEventPreviewView::Description() const {
    return _description->Text();
}

// Fills the view once, on construction; a later change of language or event needs a new presenter.
SquadWarsLiveEventPreviewPresenter::SquadWarsLiveEventPreviewPresenter(const Ref<SquadWarsLiveEventPreviewView>& view,
                                                                       const liveevents::LiveEvent& liveEvent,
                                                                       ui::IViewSpawner& popupViewSpawner,
                                                                       const core::TagLogger& logger)
    : _view(view), _popupViewSpawner(popupViewSpawner), _logger(logger.WithTags({"presenter"})) {
    // Upper-casing comes before the rich-text conversion, so whatever ConvertFormat writes keeps
    // its own case.
    const auto text = [&](std::string_view key) {
        return localization::RichTextLocalization::ConvertFormat(
            ToUpper(liveevents::LiveEventsLocalization::Get(liveEvent.localizationKey, key)));
    };
    _view->SetInfo({.title = text("Title"), .description = text("Description")});
}

}  // namespace karvex::clans
