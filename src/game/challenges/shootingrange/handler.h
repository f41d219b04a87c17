#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "base/json.h"
#include "framework/net/socket/routes.h"
#include "game/challenges/shootingrange/model.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::shootingrange {

/// The server's records, spelled as its answers spell them. A key that an answer lacks keeps the default.
namespace HandlerMetadata {

struct WeaponPrizeMetadata {
    int tier = 0;
    std::string weaponId;
    bool alreadyHasThisWeapon = false;
    std::string weaponCategory;

    void Describe(Fields& fields);
};

/// A weapon target's prize, with the keys of a weapon prize.
struct PrizeMetadata : WeaponPrizeMetadata {};

struct TargetMetadata {
    std::string type;
    int amount = 0;
    /// A weapon target's.
    std::optional<PrizeMetadata> prize;
    float chance = 0;

    void Describe(Fields& fields);
};

struct RoundMetadata {
    int number = 0;
    bool isBonus = false;
    bool isJackpot = false;
    /// In the order the round shows them.
    std::vector<TargetMetadata> targets;

    void Describe(Fields& fields);
};

struct RoundListMetadata {
    std::vector<RoundMetadata> rounds;

    void Describe(Fields& fields);
};

struct ChooseTargetDataMetadata {
    /// Of the result the server drew for the shot, in `targets`.
    int chosenTargetIndex = 0;
    std::vector<TargetMetadata> targets;

    void Describe(Fields& fields);
};

struct AccumulatedPrizesMetadata {
    std::int64_t gold = 0;
    int gems = 0;
    int pvpTokens = 0;
    int skins = 0;
    int cashBackGems = 0;
    std::vector<WeaponPrizeMetadata> weaponPrizes;

    void Describe(Fields& fields);
};

struct PrizesToCollectMetadata {
    std::int64_t gold = 0;
    /// The accumulated gems and the continues' diamonds given back.
    int gems = 0;
    int pvpTokens = 0;
    std::vector<WeaponPrizeMetadata> weaponPrizes;
    std::vector<std::string> skinIds;
    /// The server has paid them; the confirmation is still to come.
    bool collected = false;

    void Describe(Fields& fields);
};

struct ShootingRangeChallengeMetadata {
    std::string interactionId;
    int currentChallengeNumber = 0;
    /// Unix seconds, UTC.
    std::int64_t unixFreeChallengeAt = 0;
    std::int64_t unixFreeContinueAt = 0;
    int startChallengeCost = 0;
    int continueCost = 0;
    int continueCount = 0;
    int currentRoundNumber = 0;
    int completedChallenges = 0;
    bool hasFreeChallenge = false;
    bool canReceiveCashBackGems = false;
    bool isOnChallenge = false;
    bool isOnCollectPrizes = false;
    bool isOnLoseChallenge = false;
    bool wonChallenge = false;
    bool startedWithFreeChallenge = false;
    bool startedWithRestoreFromInterruption = false;
    /// Read, and kept nowhere.
    bool hasUsedAds = false;
    int gemsSpentOnContinuing = 0;
    int freeContinueRound = 0;
    bool hasFreeAdContinueTestGroup = false;
    int waitTimeToFreeContinueInHours = 0;
    AccumulatedPrizesMetadata accumulatedPrizes;
    PrizesToCollectMetadata prizesToCollect;

    void Describe(Fields& fields);
};

/// The body of a start or a continue: whether a watched video pays it instead of gems.
struct UseAdsRequest {
    bool useAds = false;

    void Describe(Fields& fields);
};

/// An answer that carries the challenge's state.
struct ChallengeResponse : metagame::BasePayloadResponse {
    ShootingRangeChallengeMetadata shootingRangeChallenge;

    void Describe(Fields& fields);
};

struct GetRoundsResponse : ChallengeResponse {
    RoundListMetadata roundList;

    void Describe(Fields& fields);
};

/// The answer to a start: what the server charged in gems.
struct CostResponse : ChallengeResponse {
    int hardCurrencyCost = 0;

    void Describe(Fields& fields);
};

struct ChooseTargetResponse : ChallengeResponse {
    ChooseTargetDataMetadata chooseTargetData;

    void Describe(Fields& fields);
};

/// The answer to a continue after a loss, with the currency multiplier reported to analytics.
struct ContinueResponse : CostResponse {
    float currencyMultiplier = 0;

    void Describe(Fields& fields);
};

struct NumberOfTargetsResponse : metagame::BasePayloadResponse {
    int numberOfTargets = 0;

    void Describe(Fields& fields);
};

}  // namespace HandlerMetadata

/// Turns the server's records into the challenge's model.
class MetadataConverter {
public:
    ChallengePtr ConvertChallenge(const HandlerMetadata::ShootingRangeChallengeMetadata& metadata) const;
    RoundListPtr ConvertRoundList(const HandlerMetadata::RoundListMetadata& metadata) const;
    ChooseTargetData ConvertChooseTargetData(const HandlerMetadata::ChooseTargetDataMetadata& metadata) const;
    Target ConvertTarget(const HandlerMetadata::TargetMetadata& metadata) const;
    WeaponPrize ConvertWeaponPrize(const HandlerMetadata::WeaponPrizeMetadata& metadata) const;
    static TargetType ConvertTargetType(std::string_view text);
    static weapons::Category ConvertCategory(std::string_view text);
};

/// The challenge's actions on the server. Exactly one of the two callbacks of an action runs, once; either may be
/// empty.
class IHandler {
public:
    using OnError = std::function<void(const ErrorData&)>;
    using OnChallenge = std::function<void(const ChallengePtr&)>;
    using OnRounds = std::function<void(const ChallengePtr&, const RoundListPtr&)>;
    using OnCost = std::function<void(const ChallengePtr&, const CostData&)>;
    using OnChoose = std::function<void(const ChallengePtr&, const ChooseTargetData&)>;
    using OnContinue = std::function<void(const ChallengePtr&, const CostData&, float currencyMultiplier)>;
    using OnNumberOfTargets = std::function<void(const NumberOfTargetsData&)>;

    virtual ~IHandler() = default;

    virtual void GetRounds(OnRounds onSuccess = {}, OnError onError = {}) = 0;
    virtual void GetChallenge(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void CanStartChallenge(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void StartChallenge(bool useAds, OnCost onSuccess = {}, OnError onError = {}) = 0;
    virtual void ChooseTarget(OnChoose onSuccess = {}, OnError onError = {}) = 0;
    virtual void GiveUp(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void CollectPrizes(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void ConfirmLosePrizes(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void ConfirmCollectPrizes(OnChallenge onSuccess = {}, OnError onError = {}) = 0;
    virtual void ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess = {}, OnError onError = {}) = 0;
    virtual void GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess = {}, OnError onError = {}) = 0;
};

/// The game server's "shootingRangeChallengeHandler". It keeps no state between calls.
class Handler final : public IHandler {
public:
    static constexpr const char* HandlerName = "shootingRangeChallengeHandler";
    static constexpr const char* getRoundsAction = "getRounds";
    static constexpr const char* getChallengeAction = "getChallenge";
    static constexpr const char* canStartChallengeAction = "canStartChallenge";
    static constexpr const char* startChallengeAction = "startChallenge";
    static constexpr const char* chooseTargetAction = "chooseTarget";
    static constexpr const char* giveUpAction = "giveUp";
    static constexpr const char* collectPrizesAction = "collectPrizes";
    static constexpr const char* confirmLosePrizesAction = "confirmLosePrizes";
    static constexpr const char* confirmCollectPrizesAction = "confirmCollectPrizes";
    static constexpr const char* continueChallengeAfterLoseAction = "continueChallengeAfterLose";
    static constexpr const char* getNumberOfTargetsOnCurrentRoundAction = "getNumberOfTargetsOnCurrentRound";

    explicit Handler(metagame::IMetagameCommunication& socketHandler);

    void GetRounds(OnRounds onSuccess = {}, OnError onError = {}) override;
    void GetChallenge(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void CanStartChallenge(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void StartChallenge(bool useAds, OnCost onSuccess = {}, OnError onError = {}) override;
    void ChooseTarget(OnChoose onSuccess = {}, OnError onError = {}) override;
    void GiveUp(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void CollectPrizes(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void ConfirmLosePrizes(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void ConfirmCollectPrizes(OnChallenge onSuccess = {}, OnError onError = {}) override;
    void ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess = {}, OnError onError = {}) override;
    void GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess = {}, OnError onError = {}) override;

private:
    /// Sends the request record on the action's route and reads the answer as the action's answer record.
    template <class Response, class Request>
    void Send(const Request& request, std::string_view action, std::function<void(const Response&)> onSuccess,
              OnError onError, bool isParallel);
    void SendForChallenge(std::string_view action, OnChallenge onSuccess, OnError onError);

    net::RouteBuilder _routeBuilder;
    metagame::IMetagameCommunication& _socketHandler;
    MetadataConverter _metadataConverter;
};

}  // namespace karvex::shootingrange
