#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "framework/core/services/player_prefs.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"
#include "game/pvp/arena_rank.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/leagues/league_utils.h"

namespace karvex {
class AudioClip;
class SceneObject;
}  // namespace karvex

namespace karvex::core {
class SaveArray;
class SaveObject;
}  // namespace karvex::core

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::pvp {

class LeagueBundleConfigData;
class LeagueData;

KARVEX_FLAGS(LeagueEmblems, None = 0, Novice = 1, Veteran = 2, OnFire = 4);
/// One match of a promotion series.
KARVEX_ENUM(StreakBattleResults, Pending, Lost, Win);

/// A player's league record as the game server's "leagueHandler" sends it.
struct FormattedLeaguePlayerInfo {
    std::string publicId;
    std::string name;
    /// The raw count, over every step.
    int trophies = 0;
    int currentPatent = 0;
    /// The step of the ladder.
    int currentLeague = 0;
    int wins = 0;
    int matchesInLeague = 0;
    float extraBtMult = 0;
    int winStreak = 0;
    /// The series kind, "_", then one digit a match: "1_210".
    std::string streakInfo;

    void Describe(Fields& fields);
};

/// "fetchPlayerLeagueInfo" asks with an empty object.
using FetchPlayerInfoRequest = metagame::EmptyRequest;
/// "fetchPlayersFromSameLeague" likewise.
using FetchLeagueSampleRequest = metagame::EmptyRequest;

struct FetchPlayerInfoResponse : metagame::BasePayloadResponse {
    std::optional<FormattedLeaguePlayerInfo> playerInfo;

    void Describe(Fields& fields);
};

struct FetchLeagueSampleResponse : metagame::BasePayloadResponse {
    std::optional<FormattedLeaguePlayerInfo> localPlayerInfo;
    std::vector<FormattedLeaguePlayerInfo> otherPlayersInfos;

    void Describe(Fields& fields);
};

/// A player of the older league list: his step, his trophies, the emblems he has earned and his running series.
class LeaguePlayerInfo {
public:
    static constexpr int ON_FIRE_WINS = 3;
    static constexpr int VETERAN_MATCHES = 20;
    static constexpr int NOVICE_MATCHES = 5;
    static constexpr int StreakBestOf3 = 1;
    static constexpr int StreakBestOf5 = 2;

    KARVEX_ENUM(SaveTags, IsPlayer, PublicId, PlayerName, Position, Trophies, PlayerRank, CurrentLeague, TotalWins,
                MatchesInLeague, ExtraBtMultiplier, MatchesStreak, MatchesResult);

    LeaguePlayerInfo() = default;
    /// From the server's record.
    explicit LeaguePlayerInfo(const FormattedLeaguePlayerInfo& record, bool isPlayer = false);
    /// Every field, as a save gives them back; the emblems follow from them.
    LeaguePlayerInfo(std::string publicId, bool isPlayer, int position, std::string playerName, int rawTrophies,
                     Patent playerRank, PvpLeague currentLeague, int totalWins, int matchesInLeague,
                     float extraBtMultiplier, int matchesStreak, std::vector<StreakBattleResults> matchesResult);

    /// The record is a plain value here, not a node of the save document: the game's save nodes are values that the
    /// document copies in, so a record cannot be one that it later rewrites. Its save node is built afresh, all twelve
    /// tags each time, and read back by `FromSaveObject`.
    static LeaguePlayerInfo FromSaveObject(const core::SaveObject& saved);
    core::SaveObject SaveParameters() const;
    /// "1_210": a best of 3 with a win, a loss and a match to play. Anything malformed is no series.
    static std::vector<StreakBattleResults> ParseStreakInfo(std::string_view streakInfo);

    const std::string& PublicId() const { return _publicId; }
    std::string Name() const;
    int RawTrophies() const { return _trophies; }
    /// The trophies within the step: the raw count less 100 for each step below.
    int Trophies() const { return _trophies - 100 * static_cast<int>(_currentLeague); }
    float ExtraBattleTokensMultiplier() const { return _extraBtMultiplier; }
    Patent Rank() const { return _playerRank; }
    // Named as the type it answers; the type is written in full, since inside this class the bare name is the
    // accessor.
    pvp::LeagueEmblems LeagueEmblems() const { return _emblems; }
    PvpLeague CurrentLeague() const { return _currentLeague; }
    int TotalWins() const { return _totalWins; }
    int MatchesInLeague() const { return _matchesInLeague; }
    int StreakMatchesCount() const { return static_cast<int>(_matchesResult.size()); }
    const std::vector<StreakBattleResults>& StreakMatchesResults() const { return _matchesResult; }
    bool IsPlayer() const { return _isPlayer; }
    /// 1-based place in the ordered league list; 0 until placed.
    int Position() const { return _position; }
    void SetPosition(int position) { _position = position; }

private:
    void DeriveEmblems();

    std::string _publicId;
    std::string _playerName;
    int _position = 0;
    bool _isPlayer = false;
    Patent _playerRank{};
    pvp::LeagueEmblems _emblems = pvp::LeagueEmblems::None;
    PvpLeague _currentLeague = PvpLeague::Steel_V;
    std::vector<StreakBattleResults> _matchesResult;
    int _totalWins = 0;
    int _matchesInLeague = 0;
    int _trophies = 0;
    float _extraBtMultiplier = 0;
    float _matchesStreak = 0;

public:
    /// Places gained since the last snapshot, positive when moved up; not saved.
    int DeltaPosition = 0;
};

struct LeaguePlayerSample {
    LeaguePlayerInfo LocalPlayer;
    std::vector<LeaguePlayerInfo> OtherLeaguePlayers;
};

class ILeagueHandler {
public:
    virtual ~ILeagueHandler() = default;
    virtual void GetLeaguePlayerInfo(std::function<void(bool, const LeaguePlayerInfo*)> callback) = 0;
    virtual void GetLeaguePlayerSample(std::function<void(bool, const LeaguePlayerSample*)> callback) = 0;
};

/// What a listener of the league records would take; the league service raises its own events instead, and nothing
/// implements this.
class ILeagueEventHandler {
public:
    virtual ~ILeagueEventHandler() = default;
    virtual void OnPlayerLeagueInfoFetched(const LeaguePlayerInfo& info) = 0;
    virtual void OnPlayerLeagueChanged(PvpLeague oldLeague, PvpLeague newLeague) = 0;
};

/// The game server's "leagueHandler": the player's league record and a sample of the players of his step.
class LeagueHandler final : public ILeagueHandler {
public:
    static constexpr std::string_view fetchPlayerLeagueInfoRoute = "fetchPlayerLeagueInfo";
    static constexpr std::string_view fetchPlayersFromSameLeagueRoute = "fetchPlayersFromSameLeague";

    explicit LeagueHandler(metagame::IMetagameCommunication& communication);

    /// Nothing is sent without a callback.
    void GetLeaguePlayerInfo(std::function<void(bool, const LeaguePlayerInfo*)> callback) override;
    void GetLeaguePlayerSample(std::function<void(bool, const LeaguePlayerSample*)> callback) override;

    /// "metagame" and "leagueHandler".
    const net::RouteBuilder routeBuilder;
    metagame::IMetagameCommunication& MetagameHandler;
};

/// A league's extra PvP coins, in the client configuration "LeagueConfig".
struct LeagueBonus {
    /// As a share: 0.2 is a fifth more.
    float extraBattleTokenPercent = 0;

    void Describe(Fields& fields);
    /// "+ 20%", halves to even.
    std::string ExtraBattleTokenPercentText() const;
};

/// The client configuration "LeagueConfig".
struct LeagueRemoteConfig : remoteconfig::ClientConfig<LeagueRemoteConfig, "LeagueConfig"> {
    bool Enabled = false;
    /// How long a snapshot of the league list's places lasts.
    float leaguePositionsCacheHours = 24;
    using LeagueBonus = pvp::LeagueBonus;

    /// Steel first.
    std::vector<LeagueBonus> BonusPerLeague{{0}, {0.2f}, {0.4f}, {0.6f}, {0.8f}, {1.0f}, {1.2f}};

    void Describe(Fields& fields);
    /// 0 for a league the list lacks.
    float BonusOf(LeagueType league) const;
};

/// The league service of the whole game: the player's latest league record, the list of his step ordered by trophies
/// with the places each player has gained since a snapshot that lasts a period, and an event when his step changes.
/// Both records are saved.
class LeagueInteractor : public Tracked, public core::ISaveable {
public:
    static constexpr std::string_view _leaguePlayersCacheKey = "league_players_cache_period";
    KARVEX_ENUM(SaveTag, LeaguePlayersInfo, LocalPlayer);

    LeagueInteractor();
    ~LeagueInteractor() override;

    /// The old step, then the new one.
    Signal<PvpLeague, PvpLeague> OnLeagueChanged;

    /// A new instance of the league's badge animation from the badges' content bundle; none while the bundle is not
    /// ready or lacks it.
    Ref<SceneObject> GetLeagueAnimationObject(const LeagueData& data) const;
    /// The league's badge sound from the same bundle; none likewise.
    Ref<AudioClip> GetLeagueSoundObject(const LeagueData& data) const;
    /// Loaded again whenever the one held is gone.
    const LeagueBundleConfigData& BundleConfig() const;
    Signal<const LeaguePlayerInfo&> OnPlayerLeagueInfoFetched;

    using InfoCallback = std::function<void(bool, const LeaguePlayerInfo*)>;
    using ListCallback = std::function<void(bool, const std::vector<LeaguePlayerInfo>*)>;

    void SetHandler(std::shared_ptr<ILeagueHandler> handler) { _handler = std::move(handler); }
    ILeagueHandler* Handler() const { return _handler.get(); }

    static const LeagueRemoteConfig& GetConfig();
    /// The held record at once, unless an update is forced or none is held.
    void GetLocalPlayerInfo(InfoCallback callback, bool forceUpdate);
    void UpdatePlayerInfoAsync() { GetLocalPlayerInfo({}, true); }
    /// A held list is answered at once, and again with the server's answer.
    void GetOtherPlayersInLeague(ListCallback callback, bool forceUpdate);
    /// Sets the places gained of the new list against the old one, by public id.
    static std::vector<LeaguePlayerInfo>& UpdatePositionDeltas(const std::vector<LeaguePlayerInfo>& oldArray,
                                                               std::vector<LeaguePlayerInfo>& newArray);

    const std::optional<LeaguePlayerInfo>& PlayerLeague() const { return _playerLeague; }
    const std::vector<LeaguePlayerInfo>& UpdatedOrderedLeaguePlayers() const { return _updatedOrderedLeaguePlayers; }
    const std::optional<std::vector<LeaguePlayerInfo>>& SavedLeaguePlayers() const { return _savedLeaguePlayers; }
    /// The snapshot, with its save node made anew; none clears both.
    void SetSavedLeaguePlayers(std::optional<std::vector<LeaguePlayerInfo>> players);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void HoldLocalPlayer(const LeaguePlayerInfo& record);

    mutable Ref<LeagueBundleConfigData> _bundleConfig;
    core::PlayerPrefsPeriodTracker _leagueCachePeriodTracker;
    std::optional<std::vector<LeaguePlayerInfo>> _savedLeaguePlayers;
    /// The snapshot's save node; a loaded one is written back as it was read.
    std::optional<core::SaveArray> _leaguePlayersSaveArray;
    std::optional<LeaguePlayerInfo> _playerLeague;
    std::vector<LeaguePlayerInfo> _updatedOrderedLeaguePlayers;
    std::shared_ptr<ILeagueHandler> _handler;
};

}  // namespace karvex::pvp
