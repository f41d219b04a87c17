#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::metagame {

/// A prize that the game server keeps for a ranking: a tournament's, an arena's or a clan's.
struct TournamentRewardResource {
    std::string Id;
    int Index = 0;
    int Position = 0;
    std::string TournamentId;
    std::string WeaponId;
    CurrencyReward Reward;
};

/// What a tournament level's score has earned.
struct LevelRewards {
    PlayerRewards rewards;
    int lastRewardIndex = -1;  // when the answer names none: the prizes count from 0, so -1 is no prize given
    int rewardsCount = 0;

    void Describe(Fields& fields);
};

/// The game server's "prizeHandler".
class PrizeHandler {
public:
    static constexpr std::string_view RetrieveRoute = "retrieve";

    /// Which family of prizes is asked for.
    struct RetrieveRequest {
        std::string type;

        void Describe(Fields& fields);
    };

    struct RetrieveResponse : BasePayloadResponse {
        std::string id;
        std::string tournament;
        int index = 0;
        int rank = 0;  // the player's position
        std::string weapon;
        int gems = 0;
        int tokens = 0;
        std::int64_t gold = 0;

        void Describe(Fields& fields);
    };

    explicit PrizeHandler(IMetagameCommunication& communication);

    /// `type` is "tournament", "arena", "clan-arena" or "clan-tournament". A failure still hands over what came.
    void Retrieve(const std::string& type, std::function<void(bool, const TournamentRewardResource&)> callback);

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, "prizeHandler"};
};

/// The streak of days that the progressive daily prize has reached.
class ProgressiveDailyPrizeHandler {
public:
    static constexpr std::string_view getCurrentDataAction = "getCurrentData";

    struct ProgressiveDailyPrizeRemoteConfig {
        bool enabled = false;
        std::vector<float> prizeProgressionMultiplier;

        void Describe(Fields& fields);
    };

    struct GetConfigRequest : EmptyRequest {};

    struct GetConfigResponse : BasePayloadResponse {
        ProgressiveDailyPrizeRemoteConfig progressiveDailyPrize;
        int nextPrizeIndex = 0;
        int mostAdvancedPrizeIndex = 0;
        /// This visit grants today's prize.
        bool shouldRedeem = false;

        void Describe(Fields& fields);
    };

    explicit ProgressiveDailyPrizeHandler(IMetagameCommunication& communication);

    /// Outside the queue. Either callback may be empty.
    void GetOptions(std::function<void(const GetConfigResponse&)> callbackSuccess,
                    std::function<void()> callbackFailure);

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, "progressiveDailyPrizeHandler"};
};

/// The game server's "zivazAruHandler": a tournament level's start and its result.
class ZivazAruHandler {
public:
    static constexpr std::string_view StartLevelAction = "startLevel";
    static constexpr std::string_view ReportLevelResultAction = "reportLevelResult";

    /// One played level as the tournament counts it.
    struct LevelResult {
        int scoreDelta = 0;  // points earned in the level
        int headshots = 0;
        int kills = 0;
        int roundType = 0;
        bool won = false;
        std::string weaponId;

        void Describe(Fields& fields);
    };

    struct ReportResultRequest {
        LevelResult result;

        void Describe(Fields& fields);
    };

    struct ReportResultResponse : BasePayloadResponse {
        std::optional<LevelRewards> scoreRewards;

        void Describe(Fields& fields);
    };

    explicit ZivazAruHandler(IMetagameCommunication& communication);

    /// A failure also drops the connection.
    void StartLevel(SuccessCallback callback);
    void ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                           const std::string& weaponId,
                           std::function<void(bool, const std::optional<LevelRewards>&)> callback);

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, "zivazAruHandler"};
};

/// The hit list's report of a mission's end, on "missionReporterHandler".
class MissionReportHandler {
public:
    static constexpr std::string_view missionReporterHandlerName = "missionReporterHandler";
    static constexpr std::string_view reportMissionResult = "reportMissionResult";

    struct ReportMissionResultRequest {
        std::string missionType;
        bool wasSuccessful = false;

        void Describe(Fields& fields);
    };

    explicit MissionReportHandler(IMetagameCommunication& communication);

    void ReportMissionResult(const std::string& missionType, bool wasSuccessful, SuccessCallback callback);

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, missionReporterHandlerName};
};

/// The hit list's report of a headshot, on "missionReporterHandler" too.
class NotifyHeadshotHandler {
public:
    static constexpr std::string_view notifyHeadshot = "notifyHeadshot";

    struct NotifyHeadshotHandlerRequest {
        std::string missionType;

        void Describe(Fields& fields);
    };

    explicit NotifyHeadshotHandler(IMetagameCommunication& communication);

    void NotifyHeadshot(const std::string& missionType, SuccessCallback callback);

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame,
                                                     MissionReportHandler::missionReporterHandlerName};
};

}  // namespace karvex::metagame
