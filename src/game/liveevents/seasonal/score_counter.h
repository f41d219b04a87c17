#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents::seasonal {

/// Which of the three kill counts a kind of opponent adds to.
enum class KillCount { Normal, Runner, Bigger };

/// Counts the kills of a seasonal match and adds up its score, with the win-streak and headshot-streak multipliers.
/// `Rules` is the mode's: the score's type (`Score`), its opponents' kind (`Kind`), its score configuration
/// (`ScoreConfig`, whose kill multiplier `killMultiplier` names), its streak counter and that counter's configuration
/// (`StreakCounter`, `StreakConfig`), the count a kind adds to (`CountOf`) and how a kill's gain joins the score
/// (`Add`). The mode's counter adds its own kill handler, which calls `ScoreKill`.
template <class Rules>
class SeasonalPlayerScoreCounter : public Tracked {
public:
    using ScoreValue = typename Rules::Score;
    using Kind = typename Rules::Kind;
    using ScoreConfig = typename Rules::ScoreConfig;
    using HeadshotStreakCounter = typename Rules::StreakCounter;

    struct ScoreChangedInfo {
        ScoreValue OldScore = 0;
        ScoreValue NewScore = 0;
        /// The opponent's kind, under the name that the zombie mode gives the kind killed.
        Kind KilledZombieType{};
    };

    Signal<const ScoreChangedInfo&> ScoreChanged;

    /// The streak counter hears the player's shots for as long as the status lives.
    explicit SeasonalPlayerScoreCounter(halloween::PlayerStatus& playerStatus) {
        playerStatus.ShotMiss.Subscribe(&_headshotStreakCounter, &HeadshotStreakCounter::OnShotMiss);
        playerStatus.ShotHit.Subscribe(&_headshotStreakCounter, &HeadshotStreakCounter::OnShotHit);
    }

    void Setup(const ScoreConfig& scoreConfig, const typename Rules::StreakConfig& streakConfig) {
        _scoreConfig = scoreConfig;
        _headshotStreakCounter.SetStreakConfig(streakConfig);
    }

    ScoreValue Score() const { return _score; }
    /// The kills by kind, under the names that the zombie mode gives them.
    int ZombiesKilled() const { return _zombiesKilled; }
    int NormalZombiesKilled() const { return _normalZombiesKilled; }
    int RunnerZombiesKilled() const { return _runnerZombiesKilled; }
    int BiggerZombiesKilled() const { return _biggerZombiesKilled; }
    /// With a `Get` prefix: named as its type, it would hide that type from the rest of the class.
    HeadshotStreakCounter& GetHeadshotStreakCounter() { return _headshotStreakCounter; }

protected:
    /// One scored kill: counted by kind, then the headshot counted by the streak, whose multiplier after that scores
    /// the kill; `ScoreChanged` is raised also for a gain of 0.
    template <class Target, class KilledInfo>
    void ScoreKill(const Target& target, const KilledInfo& info, Kind kind, int scorePoints) {
        ++_zombiesKilled;
        if (const std::optional<KillCount> count = Rules::CountOf(kind)) {
            switch (*count) {
                case KillCount::Bigger: ++_biggerZombiesKilled; break;
                case KillCount::Runner: ++_runnerZombiesKilled; break;
                case KillCount::Normal: ++_normalZombiesKilled; break;
            }
        }
        _headshotStreakCounter.OnZombieKilled(target, info);
        const float gain = (_scoreConfig.*Rules::killMultiplier * static_cast<float>(scorePoints)) *
                           _headshotStreakCounter.StreakMultiplier();
        const ScoreValue old = _score;
        _score = Rules::Add(_score, gain);
        ScoreChanged({.OldScore = old, .NewScore = _score, .KilledZombieType = kind});
    }

private:
    ScoreValue _score = 0;
    ScoreConfig _scoreConfig;
    HeadshotStreakCounter _headshotStreakCounter;
    int _zombiesKilled = 0;
    int _normalZombiesKilled = 0;
    int _runnerZombiesKilled = 0;
    int _biggerZombiesKilled = 0;
};

/// One scored kill as the match report lists it: the kind's text and the streak tier after the kill, -1 for none.
struct KilledDataPayload {
    std::string targetType;
    int headshotKillStreak = -1;

    void Describe(Fields& fields);
};

/// One scored kill, as the match report lists it. `KindText` is the kind's text in the report.
template <class Kind, auto KindText>
struct SeasonalKilledData {
    Kind TargetType{};
    /// The streak tier after the kill; -1 for none.
    int HeadshotKillStreak = -1;

    KilledDataPayload ToPayload() const {
        return {.targetType = std::string(KindText(TargetType)), .headshotKillStreak = HeadshotKillStreak};
    }
};

/// Keeps a record of every scored kill of the mode's `Counter`, in order, as `Record`s.
template <class Counter, class Record>
class SeasonalKilledStorage : public Tracked {
public:
    explicit SeasonalKilledStorage(Counter& counter) : _counter(counter) {}
    /// A storage that goes before its counter (a scene torn down before its tear-down step) stops listening.
    ~SeasonalKilledStorage() override { Dispose(); }

    void Start() {
        // Started again, it still keeps one record per kill.
        Dispose();
        _counter.ScoreChanged.Subscribe(this, [this](const typename Counter::ScoreChangedInfo& info) {
            _killedZombieDataList.push_back(
                {.TargetType = info.KilledZombieType,
                 .HeadshotKillStreak = _counter.GetHeadshotStreakCounter().CurrentStreak()});
        });
    }
    void Dispose() { _counter.ScoreChanged.UnsubscribeAll(this); }
    /// Under the zombie mode's name in both modes.
    const std::vector<Record>& KilledZombieDataList() const { return _killedZombieDataList; }

private:
    Counter& _counter;
    std::vector<Record> _killedZombieDataList;
};

}  // namespace karvex::liveevents::seasonal
