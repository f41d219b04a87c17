/*
 * Answers what the game shows of a squad war from the shared war data and from copies of up to
 * three events: the current war, the next and the ended one. Where a part is missing, the getters
 * fall back to zero, an empty string or the minimum date, so callers need no checks of their own.
 * GetDeepLink first picks one event and then a link from its events hub, and the calculator turns
 * two scores into a share between 0 and 1.
 */
#include "game/clans/squadwars/squad_wars_info.h"

#include <algorithm>
#include <utility>

#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::clans {
namespace {

/// The contribution's own total. It keeps its sum in the record once computed, and the view model holds the record
/// read-only and shares it, so the total is taken of a copy.
std::int64_t TotalPoints(const liveevents::WarSquad& squad) {
    liveevents::ContributionInfo contribution = squad.contribution;
    return contribution.GetTotalPoints();
}

}  // namespace

void SquadWarsLiveEventConfig::Payload::Describe(Fields& fields) {
    fields("hasUnlocked", hasUnlocked);
}

SquadWarsLiveEventConfig SquadWarsLiveEventConfig::Payload::Convert() const {
    SquadWarsLiveEventConfig config;
    config.HasUnlocked = hasUnlocked;
    return config;
}

SquadWarsLiveEventInfo::SquadWarsLiveEventInfo(std::shared_ptr<const SquadWarsLiveEventData> data,
                                               std::optional<liveevents::LiveEvent> liveEvent,
                                               std::optional<liveevents::LiveEvent> nextEvent,
                                               std::optional<liveevents::LiveEvent> endedEvent)
    : _data(std::move(data)),
      _liveEvent(std::move(liveEvent)),
      _nextEvent(std::move(nextEvent)),
      _endedEvent(std::move(endedEvent)) {}

// Without a next event the date compared is the minimum date, so the answer is false without a
// test of its own. It also turns false once the next war's start has come.
bool SquadWarsLiveEventInfo::HasNextWarInfo() const {
    return NextWarDate() > core::TrustedClock::UtcNow();
}

DateTime SquadWarsLiveEventInfo::EndDate() const {
    return _liveEvent ? _liveEvent->GetEndDate() : DateTime::MinValue();
}

void SquadWarsLiveEventInfo::SetEndDate(DateTime date) {
    if (_liveEvent) _liveEvent->endDate = date.ToUnixSeconds();
}

DateTime SquadWarsLiveEventInfo::NextWarDate() const {
    return _nextEvent ? _nextEvent->GetStartDate() : DateTime::MinValue();
}

void SquadWarsLiveEventInfo::SetNextWarDate(DateTime date) {
    if (_nextEvent) _nextEvent->startDate = date.ToUnixSeconds();
}

std::int64_t SquadWarsLiveEventInfo::Score() const {
    return _data && _data->HasPlayerSquad() ? TotalPoints(_data->participantSquads.playerSquad) : 0;
}

std::int64_t SquadWarsLiveEventInfo::EnemyScore() const {
    return _data && _data->HasEnemySquad() ? TotalPoints(_data->participantSquads.enemySquad) : 0;
}

std::string SquadWarsLiveEventInfo::Emblem() const {
    return _data && _data->HasPlayerSquad() ? _data->participantSquads.playerSquad.summary.emblem : std::string();
}

std::string SquadWarsLiveEventInfo::Name() const {
    return _data && _data->HasPlayerSquad() ? _data->participantSquads.playerSquad.summary.name : std::string();
}

// Needs no test for an absent squad, since its id is empty and so is the short form of an empty
// id.
std::string SquadWarsLiveEventInfo::ShortId() const {
    return _data ? BuildShortId(_data->participantSquads.playerSquad.summary.id) : std::string();
}

std::string SquadWarsLiveEventInfo::EnemyEmblem() const {
    return HasEnemy() ? _data->participantSquads.enemySquad.summary.emblem : std::string();
}

std::string SquadWarsLiveEventInfo::EnemyName() const {
    return HasEnemy() ? _data->participantSquads.enemySquad.summary.name : std::string();
}

std::string SquadWarsLiveEventInfo::EnemyShortId() const {
    return HasEnemy() ? BuildShortId(_data->participantSquads.enemySquad.summary.id) : std::string();
}

// The length is capped at the id's own size: "0123456789ab" becomes "01234567", while "abc" stays
// whole.
std::string SquadWarsLiveEventInfo::BuildShortId(const std::string& id) {
    return id.substr(0, std::min<std::size_t>(8, id.size()));
}

std::optional<liveevents::ViewDeepLink> SquadWarsLiveEventInfo::GetDeepLink() const {
    if (!_data) return std::nullopt;
    const liveevents::LiveEvent* chosen = nullptr;
    if (_liveEvent) {
        // A squad that takes no part in the current war is pointed to the next one when there is
        // one; with no next event it still gets the current war.
        chosen = Participating() || !_nextEvent ? &*_liveEvent : &*_nextEvent;
    } else if (_nextEvent) {
        chosen = &*_nextEvent;
    } else if (_endedEvent) {
        chosen = &*_endedEvent;
    }
    if (!chosen || !chosen->eventsHub) return std::nullopt;
    // The preview link wins whatever state the event is in, while the enter link counts only
    // during the event. A next war without a preview link therefore gives none before it starts.
    if (chosen->eventsHub->previewButtonDeepLink) return chosen->eventsHub->previewButtonDeepLink;
    if (chosen->IsEventRunning() && chosen->eventsHub->enterButtonDeepLink)
        return chosen->eventsHub->enterButtonDeepLink;
    return std::nullopt;
}

float ClanWarProgressCalculator::Calculate(std::int64_t clanScore, std::int64_t opponentScore) {
    // Two scores at zero or below give an even bar without dividing. Otherwise 300 against 100
    // gives 300 / 400 = 0.75. The divisor is kept at 1 or more: 5 against -5 sums to 0, so 5 is
    // divided by 1 and then clamped to 1.
    if (clanScore <= 0 && opponentScore <= 0) return 0.5f;
    const float share =
        static_cast<float>(clanScore) / static_cast<float>(std::max<std::int64_t>(clanScore + opponentScore, 1));
    // A negative count of points from the server would put the sliders outside their range.
    return std::clamp(share, 0.0f, 1.0f);
}

}  // namespace karvex::clans
