#include "game/liveevents/seasonal/headhunters/headhunters_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/strings.h"
#include "game/app/app.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/match/pvp_match_event_hub.h"

namespace karvex::liveevents::headhunters {

namespace {

bool IsHeadHuntersEvent(const LiveEvent& event) {
    return !event.type.empty() && Contains(ToLower(event.type), HeadHuntersLiveEventService::headHunterEventKey);
}

constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Rounded up per shot in single precision, as the server counts it.
int PointsOf(float multiplier, int points) {
    const float product = std::ceil(multiplier * static_cast<float>(points));
    // A rule beyond what a whole number holds stops at its bounds rather than wrapping.
    if (std::isnan(product)) return 0;
    return static_cast<int>(std::clamp(product, -2.1e9F, 2.1e9F));
}

}  // namespace

HeadHuntersLiveEventService::HeadHuntersLiveEventService(LiveEventsService& liveEventsService)
    : _liveEventsService(&liveEventsService) {}

const std::vector<LiveEvent>* HeadHuntersLiveEventService::GetAvailableEvents() const {
    const LiveEvents* events = _liveEventsService->LiveEvents();
    return events ? &events->events : nullptr;
}

const LiveEvent* HeadHuntersLiveEventService::GetFirstAvailableEvent() const {
    const std::vector<LiveEvent>* events = GetAvailableEvents();
    if (!events) return nullptr;
    for (const LiveEvent& event : *events) {
        if (IsHeadHuntersEvent(event) && event.GetEventState() == LiveEventState::InProgress) return &event;
    }
    return nullptr;
}

std::string HeadHuntersLiveEventService::GetFirstAvailableEventId() const {
    const LiveEvent* event = GetFirstAvailableEvent();
    return event ? event->id : std::string();
}

std::optional<HeadHuntersPointProcessor> HeadHuntersLiveEventService::GetFirstAvailableEventConfig() const {
    const LiveEvent* event = GetFirstAvailableEvent();
    if (!event || !event->pointProcessors) return std::nullopt;
    return event->pointProcessors->HeadHunters;
}

// Without a running event (the PvP HUD makes none then), or without the game, there are no rules: it scores nothing.
HeadHuntersPointsCalculator::HeadHuntersPointsCalculator()
    : _config(App::IsValid()
                  ? App::ServicesProvider().GetHeadHuntersLiveEventService().GetFirstAvailableEventConfig().value_or(
                        HeadHuntersPointProcessor{})
                  : HeadHuntersPointProcessor{}),
      _league(LocalPlayerLeague()) {}

pvp::LeagueType HeadHuntersPointsCalculator::LocalPlayerLeague() {
    // Without the game's root there is no player: the first league, as for a name that matches none.
    if (!App::IsValid()) return pvp::LeagueType::Steel;
    return pvp::LeagueUtils::GetLeagueType(
        pvp::LeagueUtils::LeagueNameFromEnum(pvp::LeagueOfLadder(App::User().CurrentLeague)));
}

const LeaguesConfig* HeadHuntersPointsCalculator::LeagueEntry() const {
    // Rules sent without a league table (or no rules at all) pay nothing for a headshot.
    if (_config.leaguesConfig.empty()) return nullptr;
    const int last = static_cast<int>(_config.leaguesConfig.size()) - 1;
    return &_config.leaguesConfig[static_cast<std::size_t>(std::clamp(static_cast<int>(_league), 0, last))];
}

void HeadHuntersPointsCalculator::AddShot(const pvp::ArenaPlayerShotInfo& info) {
    if (!info.IsHeadShot) {
        _multiplierIndex = -1;
        return;
    }
    const float multiplier = GetCurrentMultiplier();
    _headshotPoints += PointsOf(multiplier, GetHeadshotPointsForLocalPlayer());
    _headshotKillBonus += PointsOf(multiplier, info.IsKillShot ? GetHeadshotKillBonusForLocalPlayer() : 0);
    IncrementMultiplier();
}

void HeadHuntersPointsCalculator::IncrementMultiplier() {
    const int count = static_cast<int>(_config.streakMultipliers.size());
    if (count > 0) _multiplierIndex = std::clamp(_multiplierIndex + 1, 0, count - 1);
    _maxMultiplier = std::max(_maxMultiplier, GetCurrentMultiplier());
}

float HeadHuntersPointsCalculator::GetCurrentMultiplier() const {
    // The index only ever moves within the list (`IncrementMultiplier` clamps it), or back to -1.
    if (_multiplierIndex < 0) return 1;
    return _config.streakMultipliers[static_cast<std::size_t>(_multiplierIndex)];
}

float HeadHuntersPointsCalculator::GetLastAvailableMultiplier() const {
    return _config.streakMultipliers.empty() ? 0 : _config.streakMultipliers.back();
}

int HeadHuntersPointsCalculator::GetHeadshotPointsForLocalPlayer() const {
    const LeaguesConfig* entry = LeagueEntry();
    return entry ? entry->pointsPerHeadshot : 0;
}

int HeadHuntersPointsCalculator::GetHeadshotKillBonusForLocalPlayer() const {
    const LeaguesConfig* entry = LeagueEntry();
    return entry ? entry->headshotKillBonus : 0;
}

float HeadHuntersPointsCalculator::GetHeadshotKillLeagueMultiplier() const {
    const float first =
        _config.leaguesConfig.empty() ? 0 : static_cast<float>(_config.leaguesConfig[0].headshotKillBonus);
    const float own = static_cast<float>(GetHeadshotKillBonusForLocalPlayer());
    // Spelled out, as the division by zero would give it.
    if (first == 0) return own == 0 ? std::numeric_limits<float>::quiet_NaN() : std::copysign(Infinity, own);
    return own / first;
}

void HeadHuntersPointsCalculator::SaveLastMatchOnCache() const {
    *HeadHunterLastMatchCache::headshotPoints = _headshotPoints;
    *HeadHunterLastMatchCache::headshotKillBonus = _headshotKillBonus;
    *HeadHunterLastMatchCache::maxMultiplier = _maxMultiplier;
    *HeadHunterLastMatchCache::total = _headshotPoints + _headshotKillBonus;
    *HeadHunterLastMatchCache::leagueMultiplier = GetHeadshotKillLeagueMultiplier();
}

}  // namespace karvex::liveevents::headhunters
