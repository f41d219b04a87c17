#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/scene/global.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"
#include "game/liveevents/model/points_config.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::pvp {
struct ArenaPlayerShotInfo;
}

namespace karvex::liveevents {

class LiveEventsService;
struct LiveEvent;

namespace headhunters {

/// Finds the running head-hunters event, whose points every PvP match scores by the player's headshots. It keeps no
/// state: its answers follow the live events' list and the trusted clock, so its disposal and the scene changes need
/// nothing (the empty steps of its bases serve for them).
class HeadHuntersLiveEventService final : public core::IService, public app::IServiceSceneChangeListener {
public:
    static constexpr std::string_view headHunterEventKey = "headhunters";

    explicit HeadHuntersLiveEventService(LiveEventsService& liveEventsService);

    /// None while no list is loaded.
    const std::vector<LiveEvent>* GetAvailableEvents() const;
    /// The first running event, in list order, whose type holds the key in any case; empty without one.
    std::string GetFirstAvailableEventId() const;
    /// That event's points rules; none without the event or without rules.
    std::optional<HeadHuntersPointProcessor> GetFirstAvailableEventConfig() const;
    /// That event itself, or null.
    const LiveEvent* GetFirstAvailableEvent() const;
    bool IsAnyEventActive() const { return !GetFirstAvailableEventId().empty(); }
    void Dispose() {}

private:
    Ref<LiveEventsService> _liveEventsService;
};

/// The figures of the last head-hunters match, kept for the end-of-match summary until the next match ends. Each is
/// made at 0 on first use and ends with the engine.
struct HeadHunterLastMatchCache {
    static inline Global<int> headshotPoints;
    static inline Global<int> headshotKillBonus;
    static inline Global<float> maxMultiplier;
    static inline Global<int> total;
    static inline Global<float> leagueMultiplier;
};

/// Turns the local player's shots of one match into event points: each headshot pays its league's points, a headshot
/// that kills also its kill bonus, both times the streak's multiplier; anything else ends the streak.
class HeadHuntersPointsCalculator {
public:
    /// The running event's rules and the player's league; empty rules without an event.
    HeadHuntersPointsCalculator();

    void AddShot(const pvp::ArenaPlayerShotInfo& info);
    void ResetMultiplier() { _multiplierIndex = -1; }
    void IncrementMultiplier();
    float GetCurrentMultiplier() const;
    /// 0 for an empty list.
    float GetLastAvailableMultiplier() const;
    int GetTotalPoints() const { return _headshotPoints + _headshotKillBonus; }
    int GetHeadshotPointsForLocalPlayer() const;
    int GetHeadshotKillBonusForLocalPlayer() const;
    /// The league's kill bonus over the first league's; only reported, so a first bonus of 0 is left to divide.
    float GetHeadshotKillLeagueMultiplier() const;
    void SaveLastMatchOnCache() const;

private:
    /// The player's league as the profile holds it: the ladder step's league name, Steel for an unknown one.
    static pvp::LeagueType LocalPlayerLeague();
    /// Clamped to the table; null for an empty one.
    const LeaguesConfig* LeagueEntry() const;

    HeadHuntersPointProcessor _config;
    pvp::LeagueType _league = pvp::LeagueType::Steel;
    float _maxMultiplier = 0;
    int _multiplierIndex = -1;
    int _headshotPoints = 0;
    int _headshotKillBonus = 0;
};

}  // namespace headhunters
}  // namespace karvex::liveevents
