/*
 * Works out when the stages of a time-limited event end and which of them is current. Setup lays
 * the ends back from an authored day, and the remote configuration may then replace them one by
 * one. The stage order, the current stage and the expiry checks are all derived from those ends.
 * The order is cached as pointers into the list of stages, so code that moves an end must also
 * drop the cache, as Setup and OnLoaded do.
 */
#include "game/challenges/events/time_limited_event_data.h"

#include <algorithm>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/texture.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/level/scene/scenery_data.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

KARVEX_ASSET(TimeLimitedEventData);

using localization::Localization;

namespace {

bool ClockValidated() {
    return core::TrustedClock::IsSet() && core::TrustedClock::Get().Validated();
}

}  // namespace

void TimeLimitedSubEventData::Describe(Fields& fields) {
    fields.Required("_levelData", _levelData);
    fields.Required("_prizeWeapon", _prizeWeapon);
}

// Ends from Setup are UTC while these carry a local mark, which is why stage ends are compared by
// their ticks and not as dates.
void TimeLimitedSubEventData::ExpiresAtOverride(DateTime date) {
    _dateExpiresAt = core::KarvexUtils::AsLocal(date);
}

int TimeLimitedSubEventData::Wins() const {
    return _levelData ? _levelData->NumberOfWins() : 0;
}

// While the clock is not validated every stage counts as expired, so changing the device's date
// cannot reopen one. A stage is still open at the very tick of its end.
bool TimeLimitedSubEventData::IsExpired() const {
    // The local mark of an end written by the configuration does not move it.
    return !ClockValidated() || _dateExpiresAt.Ticks() < core::TrustedClock::UtcNow().Ticks();
}

void TimeLimitedEventData::Describe(Fields& fields) {
    fields.Required("_eventId", _eventId);
    fields("_pinTitle", _pinTitle);
    fields("_pinHint", _pinHint);
    fields("_pinTitleColor", _pinTitleColor);
    fields("_levelBrief", _levelBrief);
    fields("_screenTitle", _screenTitle);
    fields("_tierRequirement", _tierRequirement);
    fields("_scenery", _scenery);
    fields("_zivazAruWeapon", _zivazAruWeapon);
    fields("_subevents", _subevents);
    fields("_analyticsCode", _analyticsCode);
    fields("_pinTextureName", _pinTextureName);
    fields("_levelTextureName", _levelTextureName);
    fields("_startupBannerTextureName", _startupBannerTextureName);
    fields("_daysPerWeek", _daysPerWeek);
    fields("_endDay", _endDay);
    fields("_endMonth", _endMonth);
}

void TimeLimitedEventData::OnUnloaded() {
    _orderedSubEvents.reset();
    HasEverEntered = false;
}

std::string TimeLimitedEventData::LevelBrief() const {
    return Localization::Get(_levelBrief);
}

std::string TimeLimitedEventData::ScreenTitle() const {
    return Localization::Get(_screenTitle);
}

// Stages with equal ends keep their authored order, because the sort is stable. The pointers lead
// into _subevents, so adding or removing a stage while the cache stands would leave them dangling.
const std::vector<TimeLimitedSubEventData*>& TimeLimitedEventData::OrderedSubEvents() {
    if (!_orderedSubEvents) {
        std::vector<TimeLimitedSubEventData*> ordered;
        for (TimeLimitedSubEventData& subEvent : _subevents) ordered.push_back(&subEvent);
        std::ranges::stable_sort(ordered, [](const auto* left, const auto* right) {
            return left->ExpiresAt().Ticks() < right->ExpiresAt().Ticks();
        });
        _orderedSubEvents = std::move(ordered);
    }
    return *_orderedSubEvents;
}

TimeLimitedSubEventData* TimeLimitedEventData::CurrentSubEvent() {
    const std::vector<TimeLimitedSubEventData*>& ordered = OrderedSubEvents();
    if (ordered.empty()) {
        Log::Error("null subevents on event data {0}", Name());
        return nullptr;
    }
    for (TimeLimitedSubEventData* subEvent : ordered) {
        if (!subEvent->IsExpired()) return subEvent;
    }
    // With ends on the 7th, 14th and 21st, the 10th gives the second stage and the 25th gives the
    // third. A result is therefore no proof that the stage is open; callers ask IsExpired for
    // that.
    return ordered.back();
}

Ref<campaign::RepetitionLevelData> TimeLimitedEventData::LevelData() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->LevelData() : nullptr;
}

Ref<weapons::WeaponData> TimeLimitedEventData::PrizeWeapon() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->PrizeWeapon() : nullptr;
}

// This is the last authored stage, not the last of the sorted order. The two agree while the ends
// rise in authored order, as Setup lays them for a positive _daysPerWeek.
DateTime TimeLimitedEventData::LastExpiresAt() const {
    return _subevents.empty() ? DateTime() : _subevents.back().ExpiresAt();
}

DateTime TimeLimitedEventData::CurrentSubEventExpiresAt() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->ExpiresAt() : DateTime();
}

bool TimeLimitedEventData::IsExpired() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    if (!current) return true;
    return _startDate.Ticks() > core::TrustedClock::UtcNow().Ticks() || current->IsExpired();
}

std::vector<Ref<weapons::WeaponData>> TimeLimitedEventData::AllWeapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const TimeLimitedSubEventData& subEvent : _subevents) weapons.push_back(subEvent.PrizeWeapon());
    return weapons;
}

void TimeLimitedEventData::Setup() {
    // Without an authored end day the stages keep the ends they have, and the start date stays as
    // it is.
    if (_endDay.empty() || _endMonth.empty()) return;
    const std::optional<int> day = TryParseInt(_endDay);
    const std::optional<int> month = TryParseInt(_endMonth);
    // An end that names no calendar day computes nothing, as an empty one does.
    if (!day || !month || *month < 1 || *month > 12 || *day < 1) {
        Log::Error("The event {} ends on no calendar day: {}/{}", Name(), _endMonth, _endDay);
        return;
    }
    const DateTime now = core::TrustedClock::UtcNow();
    const auto endOn = [&](int year) {
        // A day past the month's end (the 29th of February in most years) ends on the month's last day.
        const int lastDay = std::min(*day, DateTime::DaysInMonth(year, *month));
        // The end is local midnight at the start of the named day, so that day is no longer part
        // of the event. It is turned into UTC to be compared with now.
        return DateTime(year, *month, lastDay, 0, 0, 0, DateTimeKind::Local).ToUniversalTime();
    };
    DateTime date = endOn(now.Year());
    // The date is built anew for the next year instead of being moved by a year, so the month's
    // length is checked again: the 29th of February becomes the 28th in 2027 and stays the 29th in
    // 2028.
    if (date < now) date = endOn(now.Year() + 1);
    // The ends move: an order taken before is sorted again at its next use.
    _orderedSubEvents.reset();
    // Walks from the last stage to the first. For an end on 31 October with three stages of 7
    // days, the ends are 31, 24 and 17 October, and the date left over, 10 October, becomes the
    // start.
    for (auto subEvent = _subevents.rbegin(); subEvent != _subevents.rend(); ++subEvent) {
        subEvent->SetExpiresAt(date);
        date = date.AddDays(-_daysPerWeek);
    }
    _startDate = date;
}

std::vector<bundles::IBundle*> TimeLimitedEventData::GetBundles() const {
    // The bundles are looked up by the asset's name, not by _eventId.
    return App::Bundles().GetTimeLimitedBundles(_scenery.Get(), Name());
}

std::shared_ptr<bundles::CompositeBundleDownloader> TimeLimitedEventData::GetDownloader() const {
    // Each call builds a new downloader, so a caller that follows a download must hold on to the
    // one it got.
    return std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), GetBundles());
}

Ref<Texture> TimeLimitedEventData::GetBundlePicture(const std::string& name) const {
    // An event with no startup banner (or pin, or mission picture) names none; the bundles are not asked for "".
    if (name.empty()) return nullptr;
    return App::Bundles().LoadAsset<Texture>(name);
}

// Halloween and Christmas stay silent once the live events feature is unlocked; other events
// always allow their notifications.
bool TimeLimitedEventData::HasNotifications() const {
    if (!IsHalloween() && !IsChristmas()) return true;
    return !liveevents::LiveEventsConfig::Get().IsFeatureUnlocked();
}

}  // namespace karvex::challenges
