#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/clans/game_countries.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::clans {

/// The game server's switch of squad wars; they also need the live events unlocked.
struct SquadWarsLiveEventConfig : remoteconfig::BackendConfig<SquadWarsLiveEventConfig, "SquadWarsLiveEventConfig"> {
    /// The section as the server sends it.
    struct Payload : remoteconfig::BaseRemoteConfigPayload<SquadWarsLiveEventConfig> {
        bool hasUnlocked = false;

        void Describe(Fields& fields);
        SquadWarsLiveEventConfig Convert() const override;
    };

    bool HasUnlocked = false;

    /// A configuration of another kind, or none, counts as different.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<SquadWarsLiveEventConfig>(otherRemoteConfig);
        return !other || HasUnlocked != other->HasUnlocked;
    }
};

/// What the game shows of a squad war.
class ISquadWarsLiveEventData {
public:
    virtual ~ISquadWarsLiveEventData() = default;

    virtual bool HasLatestWarInfo() const = 0;
    virtual bool HasNextWarInfo() const = 0;
    virtual DateTime StartDate() const = 0;
    virtual void SetStartDate(DateTime date) = 0;
    virtual DateTime EndDate() const = 0;
    virtual void SetEndDate(DateTime date) = 0;
    virtual DateTime NextWarDate() const = 0;
    virtual void SetNextWarDate(DateTime date) = 0;
    virtual bool WarInProgress() const = 0;
    virtual std::int64_t Score() const = 0;
    virtual std::int64_t EnemyScore() const = 0;
    /// The events hub's link to the war's screen; none without one.
    virtual std::optional<liveevents::ViewDeepLink> GetDeepLink() const = 0;
    virtual bool HasEnded() const = 0;
    virtual bool OptInStatus() const = 0;
    virtual std::string Emblem() const = 0;
    virtual std::string Name() const = 0;
    virtual Ref<FlagData> CountryFlag() const = 0;
    virtual std::string ShortId() const = 0;
    virtual bool Participating() const = 0;
    virtual bool HasEnemy() const = 0;
    virtual std::string EnemyEmblem() const = 0;
    virtual std::string EnemyName() const = 0;
    virtual Ref<FlagData> EnemyCountryFlag() const = 0;
    virtual std::string EnemyShortId() const = 0;
};

/// The squad war of the player's squad: the war on now, the next and the last ended one, and both squads.
class SquadWarsLiveEventInfo final : public ISquadWarsLiveEventData {
public:
    /// The events are copies: a later fetch replaces the live-events list and the events in it, which the info
    /// outlives, so its date setters move its own copies.
    SquadWarsLiveEventInfo(std::shared_ptr<const SquadWarsLiveEventData> data,
                           std::optional<liveevents::LiveEvent> liveEvent,
                           std::optional<liveevents::LiveEvent> nextEvent,
                           std::optional<liveevents::LiveEvent> endedEvent);

    const std::optional<liveevents::LiveEvent>& LiveEvent() const { return _liveEvent; }
    const std::optional<liveevents::LiveEvent>& NextEvent() const { return _nextEvent; }
    const std::optional<liveevents::LiveEvent>& EndedEvent() const { return _endedEvent; }
    const std::shared_ptr<const SquadWarsLiveEventData>& Data() const { return _data; }

    bool HasLatestWarInfo() const override { return _liveEvent.has_value(); }
    bool HasNextWarInfo() const override;
    /// The info's own date, which nothing of the events sets; the minimum date until it is given one.
    DateTime StartDate() const override { return _startDate; }
    void SetStartDate(DateTime date) override { _startDate = date; }
    DateTime EndDate() const override;
    /// Moves the current war's end, when there is one.
    void SetEndDate(DateTime date) override;
    DateTime NextWarDate() const override;
    /// Moves the next war's start, when there is one.
    void SetNextWarDate(DateTime date) override;
    bool WarInProgress() const override { return _liveEvent && _liveEvent->IsEventRunning(); }
    std::int64_t Score() const override;
    std::int64_t EnemyScore() const override;
    std::optional<liveevents::ViewDeepLink> GetDeepLink() const override;
    bool HasEnded() const override { return _liveEvent && _liveEvent->HasEventEnded(); }
    bool OptInStatus() const override { return _data && _data->optInStatus; }
    std::string Emblem() const override;
    std::string Name() const override;
    /// Squads at war show no flag.
    Ref<FlagData> CountryFlag() const override { return nullptr; }
    std::string ShortId() const override;
    bool Participating() const override { return _data && _data->participating; }
    bool HasEnemy() const override { return _data && _data->HasEnemySquad(); }
    std::string EnemyEmblem() const override;
    std::string EnemyName() const override;
    Ref<FlagData> EnemyCountryFlag() const override { return nullptr; }
    std::string EnemyShortId() const override;

    static std::string BuildShortId(const std::string& id);

private:
    std::shared_ptr<const SquadWarsLiveEventData> _data;
    std::optional<liveevents::LiveEvent> _liveEvent;
    std::optional<liveevents::LiveEvent> _nextEvent;
    std::optional<liveevents::LiveEvent> _endedEvent;
    DateTime _startDate = DateTime::MinValue();
};

/// The tug of war's share of the player's squad: a half while neither scored.
struct ClanWarProgressCalculator {
    static float Calculate(std::int64_t clanScore, std::int64_t opponentScore);
};

}  // namespace karvex::clans
