/*
 * Decides which time-limited event is current, whether the player may see it, and what its stage,
 * prize and remaining time are. Setup wires the stages' levels and save records and must run
 * before Save or Load, which work on those records. OnStart then applies the remote configuration
 * and subscribes to later changes. Configuration changes and returns from a pause choose the
 * current event again, while level completions and clock validation only refresh which prize
 * weapons are available. When no event has been chosen, a placeholder event stands in, so
 * _currentEvent can be read without a null check.
 */
#include "game/challenges/events/time_limited_event_interactor.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/core/app/region.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TimeLimitedEventInteractor);

using localization::Localization;

namespace {

bool ClockValidated() {
    return core::TrustedClock::IsSet() && core::TrustedClock::Get().Validated();
}

}  // namespace

void TimeLimitedEventInteractor::Config::SubEventConfig::Describe(Fields& fields) {
    fields("ExpiresAt", ExpiresAt);
}

void TimeLimitedEventInteractor::Config::EventConfig::Describe(Fields& fields) {
    fields("Type", Type);
    fields("SubEvents", SubEvents);
    fields("BannedCountries", BannedCountries);
}

void TimeLimitedEventInteractor::Config::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("LevelToShow", LevelToShow);
    fields("Events", Events);
}

const TimeLimitedEventInteractor::Config& TimeLimitedEventInteractor::Config::Default() {
    // Kept for the life of the program, because GetConfig hands it out by reference.
    static const Config defaults;
    return defaults;
}

TimeLimitedEventInteractor::~TimeLimitedEventInteractor() = default;

void TimeLimitedEventInteractor::Describe(Fields& fields) {
    fields("missionsCount", _missionsCount);
    fields("_events", _events);
    fields("_noEvent", _noEvent);
}

void TimeLimitedEventInteractor::Setup() {
    // The placeholder goes in first, since the queries below read _currentEvent directly.
    _currentEvent = _noEvent;
    // Our signals may be raised with nobody listening, so neither event needs a handler of its own to start with.
    for (const Ref<TimeLimitedEventData>& event : _events) {
        // The records are added in step with the stages, so entry i belongs to stage i. Save and
        // Load rely on that match.
        event->LevelSaveInfos.clear();
        int number = 0;
        for (TimeLimitedSubEventData& subEvent : event->Subevents()) {
            const Ref<campaign::RepetitionLevelData> level = subEvent.LevelData();
            level->Won.Subscribe(this, [this] { OnLevelWon(); });
            auto saveInfo = std::make_shared<campaign::LevelSaveInfo>();
            // The level and the event's list share this one record, so the progress that the level
            // keeps in it is what Save writes out.
            level->SetSaveInfo(saveInfo);
            event->LevelSaveInfos.push_back(std::move(saveInfo));
            level->SetLevelType(campaign::LevelType::TimeEvent);
            // The number is the stage's place in its event, counted from 0. This and the providers
            // below capture by value, because they are called long after the loop's variables are
            // gone.
            level->NumberProvider = [number](const campaign::LevelData&) { return number; };
            const Ref<level::SceneryData> scenery = event->Scenery();
            level->SceneryProvider = [scenery](const campaign::LevelData&) { return scenery; };
            const Ref<TimeLimitedEventData> owner = event;
            level->TimeLimitedEventProvider = [owner](const campaign::LevelData&) { return owner; };
            ++number;
        }
    }
    // Gives the stages their authored ends. OnRemoteConfigChanged may replace them later, so this
    // must not run after it.
    for (const Ref<TimeLimitedEventData>& event : _events) event->Setup();
}

void TimeLimitedEventInteractor::OnStart() {
    // Until this has run, WinsToComplete is 0 and no stage can count as complete.
    PopulateSubeventsBounds();
    // Called by hand because a configuration that arrived before the subscription below would
    // otherwise go unnoticed.
    OnRemoteConfigChanged();
    UpdateCurrentEvent();
    UpdateWeaponsAvailability();
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &TimeLimitedEventInteractor::OnRemoteConfigChanged);
    // Run on its own (the tests' fixtures), there may be no profile to hear or no trusted clock yet.
    if (App::IsValid()) {
        // Progress in the regions can open the feature, as Enabled() reads the furthest level and
        // the first spec op, so the prize weapons are looked at again.
        App::User().Regions().RegionLevelCompleted.Subscribe(
            this, [this](auto&, auto, auto&) { UpdateWeaponsAvailability(); });
    }
    if (core::TrustedClock::IsSet()) {
        // Enabled() is false until the clock is validated, so the weapons have to follow each
        // change of that state.
        core::TrustedClock::Get().OnValidationChanged().Subscribe(this, [this](bool) { UpdateWeaponsAvailability(); });
    }
    _subscribed = true;
}

void TimeLimitedEventInteractor::OnApplicationPause(bool paused) {
    // The trusted clock stays validated across a pause, so no validation change tells that a stage or the whole
    // event ended meanwhile: coming back looks again, as the tournament's week does.
    if (paused) return;
    UpdateCurrentEvent();
    UpdateWeaponsAvailability();
    // Raised even if the same event stays current, because its stage may have changed during the
    // pause.
    OnEventChanged();
}

void TimeLimitedEventInteractor::OnDestroy() {
    // Destroyed before it ever started (the App torn down during its own start-up), it subscribed to nothing.
    if (!_subscribed) return;
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
    if (core::TrustedClock::IsSet()) core::TrustedClock::Get().OnValidationChanged().UnsubscribeAll(this);
    // The profile is looked for before App::User() is used, so a teardown that has already dropped
    // it is passed over.
    if (App::IsValid() && app::Holdings::Find<profile::Profile>()) {
        App::User().Regions().RegionLevelCompleted.UnsubscribeAll(this);
    }
}

void TimeLimitedEventInteractor::PopulateSubeventsBounds() {
    for (const Ref<TimeLimitedEventData>& event : _events) {
        // All stages share one number of wins; neither the stage nor the remote configuration sets
        // its own.
        for (TimeLimitedSubEventData& subEvent : event->Subevents()) subEvent.WinsToComplete = _missionsCount;
    }
}

void TimeLimitedEventInteractor::OnRemoteConfigChanged() {
    // The list is rebuilt from nothing, in the order of the configuration, so an event that is no
    // longer listed drops out.
    _enabledEvents.clear();
    for (const Config::EventConfig& entry : GetConfig().Events) {
        const Ref<TimeLimitedEventData> event = GetEvent(entry.Type);
        // A type that matches no event in this build is passed over, and the other entries still
        // apply.
        if (!event) continue;
        _enabledEvents.push_back(event);
        std::vector<TimeLimitedSubEventData>& subEvents = event->Subevents();
        // Stages and entries are paired by position up to the shorter list. With three stages and
        // two entries the third stage keeps the end it had.
        for (std::size_t i = 0; i < subEvents.size() && i < entry.SubEvents.size(); ++i) {
            if (entry.SubEvents[i].ExpiresAt.empty()) continue;
            subEvents[i].ExpiresAtOverride(core::KarvexUtils::DateTimeParse(entry.SubEvents[i].ExpiresAt));
            // Setup may have put the start months ahead, and IsExpired treats an event that has
            // not begun as expired. Starting it now lets an end given by the configuration open
            // the event outside its authored season.
            event->SetStartDate(core::TrustedClock::UtcNow());
        }
        // The stages were sorted by their ends; ends moved by the configuration sort them afresh, or the current stage
        // would be taken from the old order.
        event->OnLoaded();
    }
    // UpdateCurrentEvent returns early when the choice is unchanged, but ends or switches may
    // still have moved, so the two calls after it run regardless. When the choice does change,
    // OnEventChanged runs twice and must tolerate that.
    UpdateCurrentEvent();
    UpdateWeaponsAvailability();
    OnEventChanged();
}

// Picks the enabled event whose last stage ends soonest; on a tie the one listed first stays. Of
// two events ending on 31 October and 25 December, the October one is chosen.
void TimeLimitedEventInteractor::UpdateCurrentEvent() {
    Ref<TimeLimitedEventData> candidate = _enabledEvents.empty() ? _noEvent : _enabledEvents.front();
    for (std::size_t i = 1; i < _enabledEvents.size(); ++i) {
        if (_enabledEvents[i]->LastExpiresAt().Ticks() < candidate->LastExpiresAt().Ticks()) {
            candidate = _enabledEvents[i];
        }
    }
    // With no enabled events the candidate is the placeholder, and the event chosen earlier stays
    // in place.
    if (candidate == _noEvent || candidate == _currentEvent) return;
    // Must be set before UpdateWeaponsAvailability, which compares each event with it.
    _currentEvent = candidate;
    // Without a running App (tests) there are no bundles to tidy.
    if (App::IsValid()) App::DeleteUnusedBundles();
    UpdateWeaponsAvailability();
    OnEventChanged();
}

void TimeLimitedEventInteractor::UpdateWeaponsAvailability() {
    const bool enabled = Enabled();
    // Goes through all events, not just the current one, so the weapons of an event that has lost
    // its place are withdrawn. For the current event the prizes of all its stages become available
    // together.
    for (const Ref<TimeLimitedEventData>& event : _events) {
        const bool available = enabled && event == _currentEvent;
        for (const TimeLimitedSubEventData& subEvent : event->Subevents())
            subEvent.PrizeWeapon()->SetForceAvailable(available);
    }
}

bool TimeLimitedEventInteractor::IsCountryBanned() {
    // The placeholder gives an empty record, so with no current event no country is banned.
    const std::vector<std::string> banned = GetCurrentEventConfig().BannedCountries;
    return std::ranges::find(banned, core::Region::Id()) != banned.end();
}

bool TimeLimitedEventInteractor::IsEnabled() {
    return GetConfig().Enabled && !IsCountryBanned();
}

const TimeLimitedEventInteractor::Config& TimeLimitedEventInteractor::GetConfig() {
    // The typed record keeps the last values it read when a later document drops the key; a missing key stands for
    // the built-in values, so the feature goes off rather than running on what an earlier document said.
    if (!Config::DefaultFactory().Override && remoteconfig::RemoteConfig::Section(Config::ConfigKey).IsNull())
        return Config::Default();
    // Also reached when an override is installed, whatever the document holds.
    return Config::Get();
}

TimeLimitedEventInteractor::Config::EventConfig TimeLimitedEventInteractor::GetCurrentEventConfig() const {
    return IsPlaceholderCurrent() ? Config::EventConfig() : GetEventConfig(_currentEvent->EventId());
}

// The first entry of that type wins. An unknown type gives an empty record, which bans no country
// and carries no ends.
TimeLimitedEventInteractor::Config::EventConfig TimeLimitedEventInteractor::GetEventConfig(const std::string& type) {
    for (const Config::EventConfig& entry : GetConfig().Events) {
        if (entry.Type == type) return entry;
    }
    return {};
}

Ref<TimeLimitedEventData> TimeLimitedEventInteractor::GetEvent(const std::string& type) const {
    for (const Ref<TimeLimitedEventData>& event : _events) {
        if (EqualsIgnoreCase(event->EventId(), type)) return event;
    }
    return nullptr;
}

// Every gate must pass: configuration, country, validated clock, an open event, and enough
// progress by the player. It is worked out afresh on each call and nothing is cached, so changes
// show up only when somebody asks again.
bool TimeLimitedEventInteractor::Enabled() {
    // Without a running App there is no profile whose progress could open the feature.
    if (!App::IsValid()) return false;
    const profile::RegionList& regions = App::User().Regions();
    if (core::RuntimeInfo::IsChineseCompliant()) {
        const Ref<campaign::RegionData> top = regions.Top();
        // In this mode a top region with number 0 is not enough; it has to be number 1 or higher.
        if (!top || top->Number() <= 0) return false;
    }
    if (!IsEnabled() || !ClockValidated()) return false;
    if (IsPlaceholderCurrent() || _currentEvent->IsExpired()) return false;
    const campaign::RegionData& first = regions[0];
    const Ref<campaign::LevelData> furthest = first.NormalLevels().Top();
    // With LevelToShow at 5, a furthest level numbered 5 opens the feature, while number 4 leaves
    // it to the first spec op below.
    if (furthest && furthest->Number() >= GetConfig().LevelToShow) return true;
    // A first city authored without spec ops has no first one to complete.
    return first.SpecialLevels().Count() > 0 && first.SpecialLevels()[0].IsCompleted();
}

bool TimeLimitedEventInteractor::IsExpired() {
    return IsPlaceholderCurrent() || _currentEvent->IsExpired();
}

bool TimeLimitedEventInteractor::IsSingleEvent() const {
    return _currentEvent->Subevents().size() == 1;
}

// The shared gate for the queries on the current stage: its null becomes no weapon, no level,
// mission 0 and an empty date in the methods below.
TimeLimitedSubEventData* TimeLimitedEventInteractor::CurrentSubEvent() const {
    return IsPlaceholderCurrent() ? nullptr : _currentEvent->CurrentSubEvent();
}

Ref<weapons::WeaponData> TimeLimitedEventInteractor::Weapon() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->PrizeWeapon() : nullptr;
}

Ref<campaign::RepetitionLevelData> TimeLimitedEventInteractor::Level() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->LevelData() : nullptr;
}

int TimeLimitedEventInteractor::CurrentMission() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    // Missions count from 1, so 3 wins give mission 4. The result is not capped at _missionsCount.
    return current ? current->LastUnlockedMission() : 0;
}

DateTime TimeLimitedEventInteractor::CurrentSubEventExpiresAt() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    return current ? current->ExpiresAt() : DateTime();
}

TimeSpan TimeLimitedEventInteractor::TimeLeftForCurrentSubEvent() {
    // Ticks are subtracted directly because an end from the configuration is marked local while
    // now is UTC. An end at 12:00 seen at 09:30 leaves two and a half hours; after the end the
    // result is negative.
    return TimeSpan(CurrentSubEventExpiresAt().Ticks() - core::TrustedClock::UtcNow().Ticks());
}

TimeSpan TimeLimitedEventInteractor::TimeLeftForWholeEvent() const {
    // Without an event this is zero, whereas TimeLeftForCurrentSubEvent works from an empty date
    // and comes out far below zero.
    if (IsPlaceholderCurrent()) return TimeSpan();
    return TimeSpan(_currentEvent->LastExpiresAt().Ticks() - core::TrustedClock::UtcNow().Ticks());
}

bool TimeLimitedEventInteractor::HasEverEntered() const {
    // The flag sits on the event, so each event remembers its own first visit.
    return _currentEvent->HasEverEntered;
}

void TimeLimitedEventInteractor::SetHasEverEntered(bool entered) {
    _currentEvent->HasEverEntered = entered;
}

bool TimeLimitedEventInteractor::IsRequirementMet() const {
    if (!App::IsValid()) return false;
    for (const Ref<weapons::WeaponData>& weapon : App::User().OwnedWeapons()) {
        // One owned weapon that can reach the tier is enough; it need not be the selected one.
        if (weapon->MaxTier() >= _currentEvent->TierRequirement()) return true;
    }
    return false;
}

std::shared_ptr<bundles::CompositeBundleDownloader> TimeLimitedEventInteractor::GetDownloader() const {
    return _currentEvent->GetDownloader();
}

bool TimeLimitedEventInteractor::IsSceneryBeingUsed(const level::SceneryData& scenery) const {
    // Compares addresses, so only the very same scenery object counts, not one with equal
    // contents.
    return !IsPlaceholderCurrent() && _currentEvent->Scenery() == &scenery;
}

// Covers all events, including those that are not enabled. Each reference is rebuilt from the raw
// pointer to turn a repetition level into its base type.
std::vector<Ref<campaign::LevelData>> TimeLimitedEventInteractor::AllLevels() const {
    std::vector<Ref<campaign::LevelData>> levels;
    for (const Ref<TimeLimitedEventData>& event : _events) {
        for (const TimeLimitedSubEventData& subEvent : event->Subevents())
            levels.emplace_back(subEvent.LevelData().Get());
    }
    return levels;
}

int TimeLimitedEventInteractor::TotalPlayCount() const {
    int total = 0;
    for (const Ref<campaign::LevelData>& level : AllLevels()) total += level->NumberOfStarts();
    return total;
}

void TimeLimitedEventInteractor::OnUIEntered() {
    SetHasEverEntered(true);
    // If there is no current stage, the selection made before stays. OnUIExited is the counterpart
    // that gives the selection back to the campaign.
    if (const Ref<campaign::RepetitionLevelData> level = Level()) App::SetSelectedLevel(level.Get());
}

void TimeLimitedEventInteractor::OnUIExited() {
    if (App::IsValid()) App::SetSelectedLevel(App::User().Regions().SelectedLevel());
}

// More than a question: the first call after the stage is complete hands over the prize, selects
// it, saves the game and returns true. The weapon's amount serves as the memory, so later calls
// return false, and so does the first one for a player who already owns the weapon.
bool TimeLimitedEventInteractor::HasFirstTimeFinished() {
    const TimeLimitedSubEventData* current = CurrentSubEvent();
    if (!current || !current->IsComplete()) return false;
    const Ref<weapons::WeaponData> prize = current->PrizeWeapon();
    if (prize->Amount() != 0) return false;
    prize->SetAmount(prize->Amount() + 1);
    App::User().SetSelectedWeapon(prize);
    App::SaveGame();
    return true;
}

std::vector<support::SimpleNotification> TimeLimitedEventInteractor::Notifications() const {
    // Enabled() is not const, as finding the current stage may fill the cached order, so the cast
    // is needed to ask it from here.
    auto& self = const_cast<TimeLimitedEventInteractor&>(*this);
    if (!self.Enabled() || !_currentEvent->HasNotifications()) return {};
    // The title is lowered by the rules of the current language before its capitals are set, since
    // languages differ in how some letters change case.
    const std::string title = core::KarvexUtils::Capitalize(
        ToLower(Localization::Get(_currentEvent->PinTitle()), Localization::CurrentCulture()));
    // The notification is set 27 hours before the whole event ends, not the current stage: an end
    // on 31 October at 00:00 gives 29 October at 21:00. With less time than that left, the moment
    // already lies in the past.
    return {{{},
             Localization::Format(NotificationKey, title),
             _currentEvent->LastExpiresAt() - TimeSpan::FromHours(27),
             NotificationKey}};
}

core::SaveValue TimeLimitedEventInteractor::Save(const core::SaveDocument& /*document*/) {
    core::SaveObject saved;
    // Events that are not enabled are written too, so their progress survives until they return.
    // Each one is stored under its event id, so changing an id leaves the old progress behind.
    for (const Ref<TimeLimitedEventData>& event : _events) {
        core::SaveArray levels;
        for (const auto& info : event->LevelSaveInfos) levels.Add(info->Save());
        core::SaveObject list;
        list.Set("Levels", levels);
        core::SaveObject section;
        section.Set(TimeLimitedEventData::SaveTag::HasEverEntered, event->HasEverEntered);
        section.Set(TimeLimitedEventData::SaveTag::LevelList, list);
        saved.Set(event->EventId(), section);
    }
    return saved;
}

void TimeLimitedEventInteractor::Load(const core::SaveValue& value, const core::SaveDocument& /*document*/) {
    // A value that is not an object leaves all events as Setup made them.
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    for (const Ref<TimeLimitedEventData>& event : _events) {
        if (!saved.Has(event->EventId()) || !saved[event->EventId()].IsObject()) continue;
        const core::SaveObject& section = saved[event->EventId()].AsObject();
        if (section.Has(TimeLimitedEventData::SaveTag::HasEverEntered)) {
            event->HasEverEntered = section[TimeLimitedEventData::SaveTag::HasEverEntered].AsBool();
        }
        const core::SaveValue& list = section[TimeLimitedEventData::SaveTag::LevelList];
        if (!list.IsObject() || !list.AsObject()["Levels"].IsArray()) continue;
        const core::SaveArray& levels = list.AsObject()["Levels"].AsArray();
        // Levels are matched by position, and only as many as both sides have. A save with three
        // levels read into an event with two stages fills two; a stage added later keeps its fresh
        // record.
        const int count = std::min(levels.Count(), static_cast<int>(event->LevelSaveInfos.size()));
        // Loads into the existing records instead of replacing them, because the levels hold the
        // same ones and would otherwise not see the loaded progress.
        for (int i = 0; i < count; ++i) event->LevelSaveInfos[i]->Load(levels[i]);
    }
}

}  // namespace karvex::challenges
