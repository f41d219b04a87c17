/*
 * Shows live events on a home screen card: a controller gathers the data and a view displays it.
 * Control runs in a loop. Once connected, the controller waits for the data fetchers, then for the
 * picture bundle, builds a short list of events, and starts two routines that count the time down
 * and rotate the tabs. When a listed event's time runs out, the data check starts again from the
 * top. A disconnection or a failed bundle request stops the routines and leaves the card offline
 * until the next connection. The list, the selected index and the notification count are shared by
 * these steps.
 */
#include "game/liveevents/hub/events_slot.h"

#include "base/fields.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_provider.h"
#include "game/home/slots/slot_components.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::liveevents {

KARVEX_ASSET(EventSlotImagesData);
KARVEX_COMPONENT(EventsSlotView);

void EventSlotImagesData::EventData::Describe(Fields& fields) {
    fields("liveEventType", liveEventType);
    fields("sprites", sprites);
}

void EventSlotImagesData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("eventsData", eventsData);
}

// The first entry with the matching type decides, and of its pictures the front one is used; a
// later entry of the same type is not reached. An unknown type and an entry without a picture give
// the same empty result, which SelectTab turns into an empty sprite.
std::optional<Sprite> EventSlotImagesData::GetEventImage(LiveEventType liveEventType) const {
    for (const EventData& entry : eventsData) {
        if (entry.LiveLiveEventType() != liveEventType) continue;
        // An entry authored without a picture gives none rather than failing.
        if (entry.Sprites().empty() || !entry.Sprites().front()) return std::nullopt;
        return Sprite(entry.Sprites().front());
    }
    return std::nullopt;
}

void EventsSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("tabComponentView", _tabComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("lockComponentView", _lockComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("pipNotificationComponentView", _pipNotificationComponentView);
}

void EventsSlotView::Setup(std::function<bool()> isUnlocked, bool isMetagameConnected,
                           std::function<void()> onButtonClicked) {
    // The predicate is copied here because the pip takes it by move further down; moving it here
    // would leave the pip with an emptied function.
    Button()->Setup(isUnlocked, std::move(onButtonClicked));
    _tabComponentView->Enable(0);
    // Clicks stay off until the data check has an answer: OnDataFetchFinished turns them on for a
    // locked card, and the finish step of OnBundlesReady for an unlocked one.
    Button()->SetInteractable(false);
    _isOffline = !isMetagameConnected;
    _offlineComponentView->Enable(!isMetagameConnected);
    _pipNotificationComponentView->Setup(std::move(isUnlocked));
    // The pip and the countdown wait for the events: the template's own number and time are nobody's.
    _pipNotificationComponentView->Enable(false);
    _timerComponentView->Enable(false);
}

// Also runs on a card that already shows events, when a countdown has ended, so it undoes the
// offline state and blocks clicks while the list is being renewed.
void EventsSlotView::OnDataFetchStarted() {
    _isOffline = false;
    _offlineComponentView->Enable(false);
    Button()->SetInteractable(false);
    _loadingComponentView->Enable(true);
}

void EventsSlotView::OnDataFetchFinished(bool isUnlocked, const LiveEventsCampaignRequirements& requirements) {
    if (!isUnlocked) {
        _lockComponentView->Lock(true);
        // A locked card stays clickable so that a click can reach WiggleLock through the
        // controller.
        Button()->SetInteractable(true);
        _lockComponentView->EnableRequirementText(true);
        _tabComponentView->Enable(0);
    }
    _lockComponentView->SetRequirementText(requirements.minRegion, requirements.minPrimary, requirements.minSpecOps);
    // For an unlocked card the loading sign stays on, since the picture bundle is still to come;
    // OnBundlesReady takes it off.
    _loadingComponentView->Enable(isUnlocked);
}

// The events are revealed in a finish step that runs either at once or when the unlock animation
// ends. Because that may be much later, the step captures the counts by value and checks again
// whether the view still exists and is online.
void EventsSlotView::OnBundlesReady(int eventsDataCount, int notificationCount, bool wasUnlockedRightNow,
                                    const home::SlotInputs::UnlockCardAnim& unlockAnim,
                                    std::function<void()> onFinish) {
    _loadingComponentView->Enable(false);
    auto finish = [view = Ref<EventsSlotView>(this), eventsDataCount, notificationCount, onFinish] {
        // The unlock animation may end after the home screen, and the card with it, has gone.
        if (!view) return;
        // An unlock that ends after the card went offline leaves it offline, with no events over the offline icon.
        if (view->_isOffline) {
            // The controller's callback still runs when the card is offline, so the unlock is
            // recorded as shown; the callback itself checks the connection before starting the
            // countdowns.
            if (onFinish) onFinish();
            return;
        }
        // A card that was locked at its last data check would otherwise keep its padlock over the events.
        view->_lockComponentView->Lock(false);
        view->_lockComponentView->EnableRequirementText(false);
        view->Button()->SetInteractable(true);
        view->_tabComponentView->Enable(eventsDataCount);
        view->_timerComponentView->Enable(eventsDataCount > 0);
        if (notificationCount > 0) {
            view->_pipNotificationComponentView->Enable(true);
            view->_pipNotificationComponentView->SetNotification(std::to_string(notificationCount));
        } else {
            // After a reload with no notification left, the pip would still show the count of the last check.
            view->_pipNotificationComponentView->Enable(false);
        }
        if (onFinish) onFinish();
    };
    // Without an animation to play, a card unlocked just now shows its unlocked state at once.
    if (wasUnlockedRightNow && unlockAnim) {
        // The lock and the loading state are settled before this point, but the tabs, timer and
        // pip change when the animation calls finish, not before.
        unlockAnim(*_lockComponentView, _imageComponentView.Get(), finish);
    } else {
        finish();
    }
}

void EventsSlotView::SelectTab(int imageIndex, const std::optional<Sprite>& sprite) {
    _tabComponentView->SelectTab(imageIndex);
    // One picture component serves all the tabs, so an event without a picture sets an empty
    // sprite; skipping the call would leave the previous tab's picture in place.
    _imageComponentView->SetSprite(sprite.value_or(Sprite()));
}

void EventsSlotView::SetTimerValue(TimeSpan eventTimeSpan, bool isRunning) {
    _timerComponentView->SetTimerValue(eventTimeSpan, isRunning, "TimerLeft", "TimerStartsIn", false);
}

void EventsSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

void EventsSlotView::OnDisconnect() {
    // Read by the finish step of OnBundlesReady, which may still be waiting for an animation when
    // the connection drops.
    _isOffline = true;
    _offlineComponentView->Enable(true);
    // The padlock goes so that it does not lie over the offline icon; the next data check puts it
    // back if the feature is still locked.
    _lockComponentView->Lock(false);
    _pipNotificationComponentView->Enable(false);
    Button()->SetInteractable(false);
    _loadingComponentView->Enable(false);
}

EventsSlotController::EventsSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "events"),
      _liveEventsService(&App::ServicesProvider().GetLiveEventsService()),
      _routineHelper(inputs.routines),
      _metagameStatus(inputs.metagameStatus),
      _dataFetchers{&_liveEventsService->GetLiveEventsDataFetcher()},
      _unlockAnim(inputs.unlockCardAnim) {
    _slotID = slotID;
    SetUnlocked(false);
}

EventsSlotController::~EventsSlotController() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

std::vector<app::IDataFetchStatusReport*> EventsSlotController::DataFetchers() const {
    return {_dataFetchers.begin(), _dataFetchers.end()};
}

void EventsSlotController::Present() {
    const Ref<EventsSlotView> view = CreateView();
    if (!view) return;
    view->Setup([] { return LiveEventsConfig::Get().IsFeatureUnlocked(); }, _metagameStatus->IsConnected(),
                Guard(this, &EventsSlotController::OnButtonClick));
    // Stays subscribed across reconnections until Dismiss or the destructor, unlike Connected,
    // which is dropped each time a data check begins.
    _metagameStatus->Disconnected.Subscribe(this, &EventsSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        StartDataFetchCheck();
    } else {
        _metagameStatus->Connected.Subscribe(this, &EventsSlotController::StartDataFetchCheck);
    }
}

// Reached from Present, from the Connected signal and from UpdateTimers when a time runs out. It
// resets what the last round left behind: GetEventsData adds to the notification count, so without
// the zero a second round with 3 notifications would show 6, and the index of -1 makes the first
// increment select tab 0.
void EventsSlotController::StartDataFetchCheck() {
    _notificationCount = 0;
    _tabSelectionIndex = -1;
    SetUnlocked(false);
    SetConnected(true);
    _metagameStatus->Connected.Unsubscribe(this, &EventsSlotController::StartDataFetchCheck);
    const Ref<EventsSlotView> view = GetView();
    if (!view) return;
    view->OnDataFetchStarted();
    SlotControllerBase::StartDataFetchCheck(Guard(this, &EventsSlotController::OnAllDataFetched));
}

void EventsSlotController::OnAllDataFetched() {
    // Routines of the previous round may still be running, as a renewal does not stop them when it
    // starts. Left alive beside the new pair, they would take two seconds off the list for each
    // second that passes.
    StopRoutines();
    const Ref<EventsSlotView> view = GetView();
    if (!view) return;
    const LiveEventsConfig& config = LiveEventsConfig::Get();
    const bool unlocked = config.IsFeatureUnlocked();
    SetUnlocked(unlocked);
    view->OnDataFetchFinished(unlocked, config.GetValidRequirement());
    // Only a slot with nothing stored is marked as seen locked. A player who has already been
    // shown the unlock keeps that mark even if the feature locks again, so the animation does not
    // repeat.
    if (home::LockedAnimState::Get(_slotID) == home::LockedAnimState::NeverStored && !unlocked) {
        home::LockedAnimState::Set(_slotID, home::LockedAnimState::SeenLocked);
    }
    if (!unlocked) return;
    const std::string imagesBundle(ImagesBundle);
    SlotAssetLoader()->AddBundles({&imagesBundle, 1});
    // A failed request is handled like a lost connection: the card goes offline and the next
    // Connected signal starts a new check.
    RequestBundles(Guard(this, &EventsSlotController::OnBundlesReady),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void EventsSlotController::OnBundlesReady() {
    const Ref<EventsSlotView> view = GetView();
    if (!view) return;
    const Ref<EventSlotImagesData> images = core::WeakReferenceController::LoadAssetFromBundle<EventSlotImagesData>(
        std::string(ImagesBundle), std::string(ImagesAsset));
    // A bundle that lacks the pictures' asset still lists the events, each without its picture.
    const EventSlotImagesData none;
    // Must come before the view is told, since this call also sums the notification count passed
    // on below.
    _eventDatas = GetEventsData(images ? *images : none);
    // True when an earlier check stored the slot as locked and it is now open. A slot that was
    // open from its first check has no such mark and gets no animation.
    const bool wasUnlockedRightNow =
        home::LockedAnimState::Get(_slotID) == home::LockedAnimState::SeenLocked && IsUnlocked();
    view->OnBundlesReady(static_cast<int>(_eventDatas.size()), _notificationCount, wasUnlockedRightNow, _unlockAnim,
                         Guard(this, [this] {
                             // Offline since the unlock began: the next connection starts a new data check, and the
                             // countdowns with it; running now, they would start one themselves while offline.
                             if (!_eventDatas.empty() && IsConnected()) {
                                 // Selecting first gives the timer routine a valid index, so that
                                 // its first pass already writes the label.
                                 IncrementEventTabSelection();
                                 StartRoutine(UpdateTimers());
                                 StartRoutine(SwitchEventTabsBasedInTimer());
                             }
                             if (IsUnlocked()) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
                         }));
}

// Keeps the first event of each type that has a card image, then lists the running ones up to
// MaxEvents. With none running, the coming event that starts soonest stands alone. The time stored
// with an entry runs to its end if it is running and to its start if it is coming.
std::vector<EventsSlotController::EventData> EventsSlotController::GetEventsData(const EventSlotImagesData& images) {
    std::vector<EventData> listed;
    const LiveEvents* events = _liveEventsService->LiveEvents();
    // A fetch that ended in an error leaves no list of events: there is nothing to show.
    if (!events) return listed;
    std::vector<const LiveEvent*> candidates;
    for (const LiveEvent& event : events->events) {
        // Counted ahead of the filters below, so the pip includes events that get no tab.
        _notificationCount += event.GetNumberOfEventNotifications();
        if (!event.eventsHub || !event.eventsHub->cardImage) continue;
        const bool seenType =
            std::ranges::any_of(candidates, [&](const LiveEvent* other) { return other->type == event.type; });
        if (!seenType) candidates.push_back(&event);
    }
    const DateTime now = core::TrustedClock::UtcNow();
    const LiveEvent* soonest = nullptr;
    for (const LiveEvent* event : candidates) {
        if (event->IsComingSoon()) {
            // Both sides subtract the same moment, so this compares start dates; on a tie the
            // event earlier in the list stays.
            if (!soonest || event->GetStartDate() - now < soonest->GetStartDate() - now) soonest = event;
        } else if (event->IsEventRunning() && static_cast<int>(listed.size()) < MaxEvents) {
            listed.emplace_back(images.GetEventImage(event->GetLiveEventType()), *event, event->GetEndDate() - now);
        }
    }
    if (listed.empty() && soonest) {
        listed.emplace_back(images.GetEventImage(soonest->GetLiveEventType()), *soonest, soonest->GetStartDate() - now);
    }
    return listed;
}

void EventsSlotController::IncrementEventTabSelection() {
    const Ref<EventsSlotView> view = GetView();
    // With no event listed there is nothing to select, nor a count to wrap the index by.
    if (!view || _eventDatas.empty()) return;
    const int count = static_cast<int>(_eventDatas.size());
    // With three events the index goes from -1 to 0, 1, 2 and back to 0; with one it stays at 0.
    _tabSelectionIndex = std::min((_tabSelectionIndex + 1) % count, count - 1);
    view->SelectTab(_tabSelectionIndex, _eventDatas[static_cast<std::size_t>(_tabSelectionIndex)].EventSprite());
    UpdateTimerText();
}

const EventsSlotController::EventData* EventsSlotController::SelectedEventData() const {
    // None before the first selection (-1), and none after a refresh emptied the list.
    if (_tabSelectionIndex < 0 || _tabSelectionIndex >= static_cast<int>(_eventDatas.size())) return nullptr;
    return &_eventDatas[static_cast<std::size_t>(_tabSelectionIndex)];
}

void EventsSlotController::UpdateTimerText() {
    const Ref<EventsSlotView> view = GetView();
    const EventData* selected = SelectedEventData();
    if (!view || !selected) return;
    // Running or coming is read from the clock, while the time shown is the entry's own count,
    // which UpdateTimers lowers.
    const bool isRunning = selected->LiveEvent().GetStartDate() < core::TrustedClock::UtcNow();
    view->SetTimerValue(selected->EventTimeSpan(), isRunning);
}

// Counts every entry down, not just the selected one, so that a tab shows the right time when its
// turn comes. The first entry to reach zero ends the loop after that pass. An entry with 3 seconds
// left reads 2, 1 and 0 on successive passes, the first of them at once; after the last, two waits
// of a second follow and the data check starts again.
Routine EventsSlotController::UpdateTimers() {
    const TimeSpan tick(0, 0, 1);
    bool isEventsTimePositive = true;
    while (isEventsTimePositive) {
        for (std::size_t i = 0; i < _eventDatas.size(); ++i) {
            _eventDatas[i].SubtractTime(tick);
            if (static_cast<int>(i) == _tabSelectionIndex) UpdateTimerText();
            if (_eventDatas[i].EventTimeSpan() <= TimeSpan::Zero()) isEventsTimePositive = false;
        }
        co_await Seconds(1);
    }
    co_await Seconds(1);
    StartDataFetchCheck();
}

Routine EventsSlotController::SwitchEventTabsBasedInTimer() {
    while (true) {
        co_await Seconds(SwitchSeconds);
        IncrementEventTabSelection();
    }
}

// An unlocked card opens the events hub, a locked one shakes its padlock.
void EventsSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    if (IsUnlocked()) {
        // The presenter is the menus' scene's; a click that comes as that scene ends finds it gone.
        if (const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter()) {
            presenter->PresentScreenViewController(menus::MenusScreen::EventsHub);
        }
    } else if (const Ref<EventsSlotView> view = GetView()) {
        view->WiggleLock();
    }
}

void EventsSlotController::OnDisconnected() {
    SetConnected(false);
    // Stopped before the view changes, since a countdown reaching zero would start a data check
    // while offline.
    StopRoutines();
    if (const Ref<EventsSlotView> view = GetView()) view->OnDisconnect();
    // Subscribed once, however often the disconnection is told before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &EventsSlotController::StartDataFetchCheck);
    _metagameStatus->Connected.Subscribe(this, &EventsSlotController::StartDataFetchCheck);
}

void EventsSlotController::Dismiss() {
    StopRoutines();
    // A card dismissed as the application ends finds the connection status gone.
    if (App::IsValid()) {
        // Only the two handlers this class added are removed here; the destructor clears whatever
        // the object still has on these signals.
        _metagameStatus->Connected.Unsubscribe(this, &EventsSlotController::StartDataFetchCheck);
        _metagameStatus->Disconnected.Unsubscribe(this, &EventsSlotController::OnDisconnected);
    }
    if (const Ref<EventsSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::liveevents
