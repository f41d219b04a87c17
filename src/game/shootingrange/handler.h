/*
 * Declares the shooting range's requests as an interface of asynchronous calls, together with the
 * implementation that sends them over the metagame connection and the converter that reads the
 * answers. Callers pass a success and an error callback and get their result through one of them,
 * not as a return value. The implementation's public methods all end in one private sending
 * method, and the converter supplies the model objects for the success callbacks.
 */
#pragma once

#include <functional>
#include <string_view>

#include "base/json.h"
#include "framework/net/socket/routes.h"
#include "game/shootingrange/model.h"

namespace karvex::metagame {
// A forward declaration is enough, since the header only holds a reference; the source file
// includes the full interface.
class IMetagameCommunication;
}

namespace karvex::shootingrange {

/// Turns the server's records into the challenge's model.
class MetadataConverter {
public:
    // Makes a new object on each call, which the callbacks then share through the pointer.
    ChallengePtr ConvertChallenge(const JsonValue& metadata) const;
    RoundListPtr ConvertRoundList(const JsonValue& metadata) const;
    ChooseTargetData ConvertChooseTargetData(const JsonValue& metadata) const;
    // Fills in the weapon prize only for a weapon target whose record has a prize object;
    // otherwise the prize stays as a new target has it.
    Target ConvertTarget(const JsonValue& metadata) const;
    WeaponPrize ConvertWeaponPrize(const JsonValue& metadata) const;
    // Needs no converter object. Words it does not know become Gold.
    static TargetType ConvertTargetType(std::string_view text);
    // Ignores case as well, but words it does not know become None.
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

    // Lets an implementation be destroyed through a pointer to the interface.
    virtual ~IHandler() = default;

    virtual void GetRounds(OnRounds onSuccess, OnError onError) = 0;
    virtual void GetChallenge(OnChallenge onSuccess, OnError onError) = 0;
    virtual void CanStartChallenge(OnChallenge onSuccess, OnError onError) = 0;
    // The cost reported on success is the server's figure in hard currency.
    virtual void StartChallenge(bool useAds, OnCost onSuccess, OnError onError) = 0;
    virtual void ChooseTarget(OnChoose onSuccess, OnError onError) = 0;
    virtual void GiveUp(OnChallenge onSuccess, OnError onError) = 0;
    virtual void CollectPrizes(OnChallenge onSuccess, OnError onError) = 0;
    virtual void ConfirmLosePrizes(OnChallenge onSuccess, OnError onError) = 0;
    virtual void ConfirmCollectPrizes(OnChallenge onSuccess, OnError onError) = 0;
    virtual void ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess, OnError onError) = 0;
    virtual void GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess, OnError onError) = 0;
};

/// The game server's "shootingRangeChallengeHandler". It keeps no state between calls.
class Handler final : public IHandler {
public:
    // Becomes part of each request's route, so it has to match the server's spelling exactly, as
    // do the action names below.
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

    // Sends nothing yet; it only prepares the routes and keeps the connection.
    explicit Handler(metagame::IMetagameCommunication& socketHandler);

    void GetRounds(OnRounds onSuccess, OnError onError) override;
    void GetChallenge(OnChallenge onSuccess, OnError onError) override;
    void CanStartChallenge(OnChallenge onSuccess, OnError onError) override;
    void StartChallenge(bool useAds, OnCost onSuccess, OnError onError) override;
    void ChooseTarget(OnChoose onSuccess, OnError onError) override;
    void GiveUp(OnChallenge onSuccess, OnError onError) override;
    void CollectPrizes(OnChallenge onSuccess, OnError onError) override;
    void ConfirmLosePrizes(OnChallenge onSuccess, OnError onError) override;
    void ConfirmCollectPrizes(OnChallenge onSuccess, OnError onError) override;
    void ContinueChallengeAfterLose(bool useAds, OnContinue onSuccess, OnError onError) override;
    void GetNumberOfTargetsOnCurrentRound(OnNumberOfTargets onSuccess, OnError onError) override;

private:
    using OnAnswer = std::function<void(const JsonValue& answer)>;

    // The common way out for all actions: it checks the status code, so a success callback sees
    // only answers the server marked as successful.
    void Send(const JsonValue& request, std::string_view action, OnAnswer onSuccess, OnError onError, bool isParallel);
    // A shortcut over Send for actions with an empty request whose answer is just a challenge.
    void SendForChallenge(std::string_view action, OnChallenge onSuccess, OnError onError);

    net::RouteBuilder _routeBuilder;
    // Held by reference and not owned: the connection must outlive the handler.
    metagame::IMetagameCommunication& _socketHandler;
    // Copied into the callbacks, so anything added to it as a field would be copied with every
    // request that converts.
    MetadataConverter _metadataConverter;
};

}  // namespace karvex::shootingrange
