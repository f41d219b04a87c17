#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/json.h"
#include "base/json_text.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/arena/arena_player.h"
#include "game/pvp/match/match_result.h"
#include "game/pvp/match/pvp_match_event_hub.h"
#include "game/store/buy_result.h"

namespace karvex::store {
class IBuyable;
}

namespace karvex::pvp {

class ArenaMatchHandler;
class ArenaPlayerAnalytics;
class PvpAudioComposer;
class ArenaOpponent;

/// What the in-match screens hear besides the controller's own events.
struct ArenaIngameController {
    /// Every frame of the countdown before the match, with the whole seconds left.
    static Signal<TimeSpan>& OnCountdownUpdate();
    static Signal<const MatchEndResult&>& OnMatchResultReceived();
};

/// Runs a PvP match in the arena: it tells the match server that the level is loaded, shows the briefing with the
/// opponents and the countdown, sends the player's shots, aim and respawns as game messages, shows what the server says
/// of them, and ends with the result, which changes the rank points and PvP coins.
class ArenaLevelController : public level::LevelController {
public:
    /// The local player respawns by himself this long after a death.
    static constexpr double RespawnSeconds = 3;
    /// A match socket lost for this long ends the match.
    static constexpr double ReconnectSeconds = 20;
    /// A respawn that the server has not granted is asked for again after this long.
    static constexpr double RespawnRetrySeconds = 2;

    enum class Phase { WaitingForPlayers, Countdown, Running, Ended };

    /// The arena level being played; empty otherwise.
    static Ref<ArenaLevelController> ArenaInstance();

    Signal<> OnMissionStart;
    Signal<const std::vector<ArenaPlayerInfo>&> OpponentsInfosChanged;
    Signal<const ConnectionErrorInfo&> OnConnectionError;
    /// Killer, victim, and whether it was a headshot.
    Signal<const IArenaPlayer&, const IArenaPlayer&, bool> OnArenaPlayerKill;
    Signal<const RespawnInfo&> OnPerformedRespawn;
    Signal<const SensorPingInfo&> OnSensorPing;
    /// Anything that the HUD shows has changed: health, scores, the connection.
    Signal<> MatchStateChanged;
    /// The local player was hurt, by so much.
    Signal<int> OnDamageTaken;

    ArenaLevelController();
    ~ArenaLevelController() override;

    void Describe(Fields& fields) override;

    /// What the features over the match hear of the local player's shots and respawns and of the match's end.
    PvpMatchEventHub& EventHub() { return _eventHub; }
    Phase MatchPhase() const { return _phase; }
    const std::optional<MatchEndResult>& matchResult() const { return _matchResult; }
    /// The player's win streak as it stood before the result was applied, which clears it on a loss.
    int WinStreakBeforeResult() const { return _winStreakBeforeResult; }
    /// Null before the players are known.
    ArenaPlayer* LocalPlayer();
    ArenaPlayer* FindPlayer(std::string_view publicId);
    const std::vector<std::unique_ptr<ArenaPlayer>>& Players() const { return _players; }
    /// Highest score first.
    std::vector<const IArenaPlayer*> GetPlayersByScore() const;
    TimeSpan CountdownLeft() const;
    TimeSpan MatchTimeLeft() const;
    /// How long the match lasts once the countdown is over.
    double MatchSeconds() const { return _matchSeconds; }
    /// Seconds until the local player comes back; 0 while alive.
    double RespawnLeft() const;
    /// The respawn that the player may buy to come back before his time, at the price that the matchmaker quoted;
    /// null when respawns are not sold.
    Ref<store::IBuyable> RespawnBuyable() const;
    /// Whether one may be bought now: dead in the running match, before his time, none bought yet for this death.
    bool CanBuyRespawn() const;
    /// Buys it in diamonds and asks the match server to bring the player back at once; the server takes the price
    /// too, in its own copy of the diamonds, by the charge's id. What the store answered, or why it was not tried.
    store::BuyResult BuyRespawn();
    /// Bought, and not yet granted or turned down by the match server. Read by the tests; the HUD shows the same by
    /// hiding its button.
    bool IsRespawnBeingBought() const { return _boughtRespawn.has_value(); }
    bool IsReconnecting() const { return _lostAt.has_value(); }
    const std::string& MatchId() const { return _matchId; }
    /// The local player's statistics since the match started, for the analytics; null before. Read by the tests.
    const ArenaPlayerAnalytics* PlayerAnalytics() const { return _playerAnalytics.get(); }
    /// The special bullet that the next shots use, chosen in the drawer; empty for plain ones. Read by the tests.
    const std::string& SelectedBullet() const { return _selectedBullet; }
    /// Takes the bullet selected in the drawer (`arenaSelected`) for the next shots, if any is left; else plain ones.
    void UseSelectedBullet();
    /// The special bullet that a shot being told to the server fires: the first selected one, which uses one up, or
    /// none when it has none left.
    std::string SelectSpecialBullet();
    /// The damage a shot message carries: the weapon's, for a headshot or a body shot, before any special bullet.
    double ShotDamage(bool headshot);
    /// A bullet's look in this match; asked again while its bundle had not given it yet.
    const mods::SpecialBulletsArenaVFX* BulletEffects(const std::string& bulletId);

    void OnStartMission() override;
    void OnNext() override;
    void OnQuit() override;
    /// A match against other players goes on: the HUD's pause button neither stops the game's time nor the level.
    void OnPause() override {}
    bool UsesSideBar() const override { return false; }
    bool NarrowsViewForBriefing() const override { return false; }

protected:
    void SetUp() override;
    void StartUp() override;
    void Tick() override;
    void TearDown() override;
    menus::MenusScreen GetBriefingMenu() const override;

private:
    void OnLevelReady();
    void OnFlux(const std::string& type, const JsonValue& push);
    void OnGameMessage(std::string_view subtype, const JsonView& msg);
    void OnShotMessage(const JsonView& msg);
    void OnRespawnMessage(const JsonView& msg);
    void OnCharacterUpdate(const JsonView& msg);
    void OnResync(const JsonValue& msg);
    void OnResult(const MatchEndResult& result);
    void OnSocketLost();
    void OnSocketBack();
    void OnLocalShot(const std::string& weaponId, const std::vector<shooting::HitInfo>& hits);
    void StartPlayers(const JsonValue& players);
    /// The opponent's figure in his character and gear, as "players" gives them.
    static void WearGear(ArenaOpponent& figure, const JsonValue& player);
    void SendAiming(bool aiming);
    void EndWithConnectionError(const std::string& contentKey);
    /// Over the end screen, the day's weapon for PvP currency when it is due.
    void ShowWeaponOneTimeOffer();
    /// The finished match as its completion report tells it.
    ArenaAnalytics::MatchData MatchDataOf(const MatchEndResult& result);
    /// A game message with the members that `members` writes.
    void Send(const char* subtype, FunctionRef<void(JsonWriter&)> members);

    /// None when the arena was loaded without a match (an error, logged then); the handler is not the level's own, so
    /// it is held weakly.
    Ref<ArenaMatchHandler> _match;
    PvpMatchEventHub _eventHub;
    std::string _matchId;
    std::string _localPublicId;
    std::vector<Ref<ArenaOpponent>> _figures;
    std::vector<std::unique_ptr<ArenaPlayer>> _players;
    std::optional<MatchEndResult> _matchResult;
    int _winStreakBeforeResult = 0;
    Phase _phase = Phase::WaitingForPlayers;
    /// Game time at which the countdown and the match end.
    double _countdownEndsAt = 0;
    double _matchEndsAt = 0;
    double _matchSeconds = 60;
    /// Made at start-up and let go at the teardown; a teardown before start-up finds none.
    std::unique_ptr<PvpAudioComposer> _audio;
    std::optional<double> _lostAt;
    bool _wasAiming = false;
    /// A bought respawn that the server has not answered yet: the charge's id and the diamonds paid.
    struct BoughtRespawn {
        std::string chargeId;
        int price = 0;
    };
    std::optional<BoughtRespawn> _boughtRespawn;
    /// Gives back the diamonds of a bought respawn that the server did not grant.
    void RefundBoughtRespawn();
    bool _respawnAsked = false;
    std::optional<double> _respawnAskedAt;
    std::string _selectedBullet;
    /// Made when the mission starts; a shot or respawn reported before that is not counted.
    std::unique_ptr<ArenaPlayerAnalytics> _playerAnalytics;
    /// What the player held of each equipped special bullet when the match started.
    ArenaAnalytics::BulletCounts _bulletsAtStart;
    /// The equipped bullets' looks, by id, asked of the bullets' bundle when the match starts.
    std::map<std::string, mods::SpecialBulletsArenaVFX, std::less<>> _bulletEffects;
    /// The local player's score when his life began.
    int _lifeStartScore = 0;
};

}  // namespace karvex::pvp
