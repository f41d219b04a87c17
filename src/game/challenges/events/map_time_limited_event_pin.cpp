/*
 * Draws the live events pin on the map and keeps its texts current. Enabling the pin subscribes it
 * to the data fetcher and draws it once, and each successful fetch draws it again through
 * UpdateUi. A redraw looks at the event at the front of the service's list: without a usable one
 * the pin says that events are coming soon, otherwise it starts a countdown routine and decides
 * whether a hint is due. The time of the last hint is kept in the preferences, so the pause
 * between hints outlasts a session.
 */
#include "game/challenges/events/map_time_limited_event_pin.h"

#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/remoteconfig/backend_configs.h"

namespace karvex::challenges {

KARVEX_COMPONENT(MapTimeLimitedEventPin);

using localization::Localization;

namespace {

liveevents::LiveEventsService& Service() {
    return App::ServicesProvider().GetLiveEventsService();
}

DateTime Now() {
    return core::TrustedClock::UtcNow();
}

}  // namespace

void MapTimeLimitedEventPin::Describe(Fields& fields) {
    fields.Required("_labelTimeLeft", _labelTimeLeft);
    fields.Required("_hint", _hint);
    fields.Required("_texturePin", _texturePin);
    fields.Required("_labelTitle", _labelTitle);
    fields.Required("_labelHint", _labelHint);
    fields("_button", _button);
}

// All three switches must agree. EventsPinOverride works as a permission here: true lets the pin
// show, and false hides it whatever the live events configuration says.
bool MapTimeLimitedEventPin::CanShow() {
    const liveevents::LiveEventsConfig& config = liveevents::LiveEventsConfig::Get();
    return config.IsFeatureUnlocked() && config.IsMapPinEnabled() &&
           remoteconfig::ForcePinDisableRemoteConfig::Get().EventsPinOverride;
}

// Visibility is decided here alone. UpdateUi redraws the texts after a fetch but leaves the
// object's active state as it is.
void MapTimeLimitedEventPin::UpdatePinState() {
    GetSceneObject().SetActive(CanShow());
}

void MapTimeLimitedEventPin::OnCreate() {
    _texturePin->SetTexture(Resources::Load<Texture>("LiveEventPin/LiveEventPin"));
    if (const Ref<RectTransform> rect = _texturePin->GetComponent<RectTransform>()) rect->SetHeight(pinHeight);
    _texturePin->GetTransform().SetLocalPosition({0, pinPositionY, 0});
}

void MapTimeLimitedEventPin::OnEnable() {
    // A map built while the App is not running (tests, shutdown) has no live-events service to listen to.
    if (!App::IsValid()) return;
    // Subscribing does not replay an earlier fetch for the pin, so UpdateUi is called by hand
    // below to show what the service already holds.
    Service().GetLiveEventsDataFetcher().FetchSucceeded.Subscribe(this, &MapTimeLimitedEventPin::UpdateUi);
    _listening = true;
    UpdateUi();
}

void MapTimeLimitedEventPin::OnDisable() {
    _countdown.Stop();
    // Service() goes through the App, so it is reached only while the App is valid. The flag keeps
    // a pin that left OnEnable early from undoing a subscription it never made.
    if (_listening && App::IsValid()) Service().GetLiveEventsDataFetcher().FetchSucceeded.UnsubscribeAll(this);
    _listening = false;
}

const liveevents::LiveEvent* MapTimeLimitedEventPin::GetActiveEventOrClosestEvent() {
    // No App, no service: the pin shows its coming-soon state.
    if (!App::IsValid()) return nullptr;
    const liveevents::LiveEvents* events = Service().LiveEvents();
    if (!events || events->events.empty()) return nullptr;
    // Only the front of the list counts, so the result depends on the order in which the service
    // keeps its events. The pointer leads into the service's data and is meant for use at once,
    // not for keeping.
    const liveevents::LiveEvent& first = events->events.front();
    return first.HasEventEnded() ? nullptr : &first;
}

// For an event from Monday to Friday this gives Monday when asked on Sunday and Friday when asked
// on Tuesday. An ended event would give its start, but GetActiveEventOrClosestEvent has already
// turned those away.
DateTime MapTimeLimitedEventPin::GetRightEventDateBasedOnEventState(const liveevents::LiveEvent& liveEvent) {
    return liveEvent.IsEventRunning() ? liveEvent.GetEndDate() : liveEvent.GetStartDate();
}

void MapTimeLimitedEventPin::UpdateUi() {
    if (!HasActiveOrClosestLiveEvent()) {
        _countdown.Stop();
        _labelTimeLeft->SetText(
            core::KarvexUtils::CapitalizeFirst(ToLower(Localization::Get(localizationKeyEventComingSoon))));
        _labelTitle->SetText(ToUpper(Localization::Get(localizationKeyLiveEventsName)));
        _hint->SetActive(false);
        return;
    }
    _labelTitle->SetText(ToUpper(Localization::Get(localizationKeyLiveEventsName)));
    // The previous routine must end first, or two countdowns with different targets would write to
    // the same label.
    _countdown.Stop();
    _countdown = StartRoutine(Countdown());
    ChooseHint();
}

Routine MapTimeLimitedEventPin::Countdown() {
    const liveevents::LiveEvent* event = GetActiveEventOrClosestEvent();
    if (!event) co_return;
    // Only the date is carried across the waits; the event itself belongs to the service and is
    // not touched after the first one.
    const DateTime target = GetRightEventDateBasedOnEventState(*event);
    TimeSpan remaining = target - Now();
    while (remaining.Ticks() > 0) {
        // The time left is taken from the clock on each pass, not lowered by a second, so late
        // wake-ups add up to no drift.
        remaining = target - Now();
        _labelTimeLeft->SetText(ui::WidgetUtils::FormatTimeSpanShorter(remaining));
        co_await RealSeconds(1);
    }
}

void MapTimeLimitedEventPin::ChooseHint() {
    if (!HasActiveOrClosestLiveEvent() || !ShouldShowPinHint()) {
        _hint->SetActive(false);
        return;
    }
    const liveevents::LiveEvent& closest = *GetActiveEventOrClosestEvent();
    // The list needs no null check: HasActiveOrClosestLiveEvent has just found an event in it.
    const liveevents::LiveEvents* events = Service().LiveEvents();
    bool prizes = false;
    bool running = false;
    // The scan covers the whole list, not just the front, so prizes left in a later event count
    // too. Unclaimed prizes win over a running event when both are found.
    for (const liveevents::LiveEvent& event : events->events) {
        prizes = prizes || event.GetNumberOfUnclaimedPrizes() > 0;
        running = running || event.IsEventRunning();
    }
    if (prizes) {
        UpdateHint(Localization::Get(localizationKeyHintCollectRewards));
    } else if (running) {
        // The text has a place for what is left of the event that ends; shown as it stands it would say "{0}".
        const std::string left =
            ui::WidgetUtils::FormatTimeSpanShorter(GetRightEventDateBasedOnEventState(closest) - Now());
        UpdateHint(ReplaceAll(Localization::Get(localizationKeyHintEventEnding), "{0}", left));
    } else {
        // No time is saved on this path, so the hint stays due and the next redraw may show it.
        _hint->SetActive(false);
    }
}

// Saving the time starts the pause at once. A later ChooseHint inside that pause, even one caused
// by a fetch a few seconds on, finds the hint not due and hides it.
void MapTimeLimitedEventPin::UpdateHint(const std::string& localizedText) {
    SaveLastTimeThePinHintWasShowed();
    _labelHint->SetText(ToUpper(localizedText));
    _hint->SetActive(true);
}

bool MapTimeLimitedEventPin::ShouldShowPinHint() {
    if (!liveevents::LiveEventsConfig::Get().IsMapPinHintEnabled()) return false;
    // With a pause of 24 hours, a hint shown on Monday at 10:00 is due again just after 10:00 on
    // Tuesday; at exactly 10:00 it is not.
    return GetLastTimeThePinHintWasShowed() + TimeSpan::FromHours(GetHoursToShowNextPinHint()) < Now();
}

DateTime MapTimeLimitedEventPin::GetLastTimeThePinHintWasShowed() {
    // A time that is missing or does not read counts as a whole interval and a tick ago, so that the hint is due even
    // on a clock that has not moved since.
    const DateTime fallback = Now() - TimeSpan::FromHours(GetHoursToShowNextPinHint()) - TimeSpan(1);
    if (!Preferences::HasKey(playerPrefsKeyLastTimePinHintShowed)) return fallback;
    const DateTime shown =
        core::KarvexUtils::ToDateTime(Preferences::GetString(playerPrefsKeyLastTimePinHintShowed), fallback);
    // The result is compared with Now(), which is UTC, so the parsed time is brought to UTC
    // whatever kind it came back as.
    return shown.ToUniversalTime();
}

void MapTimeLimitedEventPin::SaveLastTimeThePinHintWasShowed() {
    Preferences::SetString(playerPrefsKeyLastTimePinHintShowed, core::KarvexUtils::Serialize(Now()));
    Preferences::Save();
}

int MapTimeLimitedEventPin::GetHoursToShowNextPinHint() {
    return liveevents::LiveEventsConfig::Get().GetHoursToShowNextPinHint();
}

}  // namespace karvex::challenges
