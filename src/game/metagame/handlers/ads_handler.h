/*
 * Declares how the game talks to the server about video ads, in two independent handlers. The
 * first sits behind an interface, reports each watched video under its placement's action and asks
 * whether another may be watched; its callers get small result structs and not the wire types. The
 * second fetches the settings that govern ad offers and hands the wire responses over directly.
 * Both build their routes from a handler name and an action name, so these strings are part of the
 * agreement with the server.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"

namespace karvex::metagame {

// The caller's copy of a watched answer, without the payload base. SendWatched fills it by
// position, so the order of the fields matters.
struct WatchedVideoResponseData {
    bool CanWatchNext = false;
    bool HasReachedLifeTimeLimit = false;
};

// Answers a question asked before watching, where WatchedVideoResponseData speaks of the next
// video after one was watched.
struct CanWatchVideoResponseData {
    bool CanWatch = false;
    bool HasReachedLifeTimeLimit = false;
};

/// The server's rewarded-video limits: each watched video is reported, one action a reward placement.
class IAdsHandler {
public:
    using WatchedCallback = std::function<void(const WatchedVideoResponseData&)>;
    using ErrorCallback = std::function<void()>;

    // Virtual, so that a handler can be destroyed through this interface.
    virtual ~IAdsHandler() = default;

    // As in all the watched methods, the test group and the paying flag travel in the request body
    // and do not affect the route. The success callback may be empty in AdsHandler.
    virtual void WatchedFreeDiamondVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                         ErrorCallback error) = 0;
    virtual void WatchedBonusPopupSoftVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                            ErrorCallback error) = 0;
    virtual void WatchedBonusPopupHardVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                            ErrorCallback error) = 0;
    virtual void WatchedDefaultEnergyVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                           ErrorCallback error) = 0;
    virtual void WatchedDiamondGiftOnZivazAruEnergyPopup(const std::string& abTestGroup, bool isPayingUser,
                                                         WatchedCallback success, ErrorCallback error) = 0;
    virtual void WatchedDiamondGiftOnPvpEnergyPopup(const std::string& abTestGroup, bool isPayingUser,
                                                    WatchedCallback success, ErrorCallback error) = 0;
    virtual void WatchedDoubleSoftRewardVideo(const std::string& abTestGroup, bool isPayingUser,
                                              WatchedCallback success, ErrorCallback error) = 0;
    virtual void WatchedStartShootChallenge(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                            ErrorCallback error) = 0;
    // Asks without reporting a watched video. In AdsHandler either callback may be empty, and at
    // most one of them is called for an answer.
    virtual void CanWatchVideo(const std::string& abTestGroup, bool isPayingUser,
                               std::function<void(const CanWatchVideoResponseData&)> successCallback,
                               ErrorCallback error) = 0;
};

/// The game server's "adsHandler".
class AdsHandler final : public IAdsHandler {
public:
    // Also registers some of the actions as critical, so building a handler has an effect beyond
    // the object itself.
    explicit AdsHandler(IMetagameCommunication& communication);

    void WatchedFreeDiamondVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                 ErrorCallback error) override;
    void WatchedBonusPopupSoftVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                    ErrorCallback error) override;
    void WatchedBonusPopupHardVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                    ErrorCallback error) override;
    void WatchedDefaultEnergyVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                   ErrorCallback error) override;
    void WatchedDiamondGiftOnZivazAruEnergyPopup(const std::string& abTestGroup, bool isPayingUser,
                                                 WatchedCallback success, ErrorCallback error) override;
    void WatchedDiamondGiftOnPvpEnergyPopup(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                            ErrorCallback error) override;
    void WatchedDoubleSoftRewardVideo(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                      ErrorCallback error) override;
    void WatchedStartShootChallenge(const std::string& abTestGroup, bool isPayingUser, WatchedCallback success,
                                    ErrorCallback error) override;
    void CanWatchVideo(const std::string& abTestGroup, bool isPayingUser,
                       std::function<void(const CanWatchVideoResponseData&)> successCallback,
                       ErrorCallback error) override;

private:
    // The actions, each named as the server names it.
    static constexpr const char* watchedFreeDiamondVideo = "watchedFreeDiamondVideo";
    // Used twice, for sending and in the constructor's critical list; sharing the constant keeps
    // the two in step.
    static constexpr const char* watchedBonusPopupSoftVideo = "watchedBonusPopupSoftVideo";
    static constexpr const char* watchedBonusPopupHardVideo = "watchedBonusPopupHardVideo";
    static constexpr const char* watchedDefaultEnergyVideo = "watchedDefaultEnergyVideo";
    static constexpr const char* watchedDiamondGiftOnZivazAruEnergyPopup = "watchedDiamondGiftOnZivazAruEnergyPopup";
    static constexpr const char* watchedDiamondGiftOnPvpEnergyPopup = "watchedDiamondGiftOnPvpEnergyPopup";
    static constexpr const char* watchedDoubleSoftRewardVideo = "watchedDoubleSoftRewardVideo";
    static constexpr const char* watchedStartShootChallenge = "watchedStartShootChallenge";
    // The one action here that is turned into a route by hand, in CanWatchVideo, and not passed to
    // SendWatched.
    static constexpr const char* canWatchVideoRoute = "canWatchVideo";

    // The shared path of the watched reports. The action should be one of the constants above, as
    // it becomes part of the request's route.
    void SendWatched(std::string_view action, const std::string& abTestGroup, bool isPayingUser,
                     WatchedCallback success, ErrorCallback error) const;

    HandlerSender _sender;  // on the communication face and `routesBuilder`
    // Declared after _sender, yet ready when the constructor hands it over: a static constexpr
    // member is initialised at compile time, outside the order of the members.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, "adsHandler"};
    // Kept beside _sender for CanWatchVideo, which needs the parallel send of the communication
    // interface itself.
    Ref<IMetagameCommunication> _socketHandler;
};

/// The chance of offering the video bonus, and whether it applies at all.
struct VideoBonusProbabilityResponse : BasePayloadResponse {
    // Until an answer is read, the ratio is 0 and the flag below is false.
    float videoShowRatio = 0;
    bool enableProbabilisticShowVideo = false;

    // Hides the base's Describe, so the definition calls that one first; without the call the
    // common payload fields would be left out.
    void Describe(Fields& fields);
};

/// The chance of offering the finish-level reward video, and whether it applies at all.
struct FinishLevelRewardProbabilityResponse : BasePayloadResponse {
    float videoShowRatio = 0;
    bool enableProbabilisticShowVideo = false;

    void Describe(Fields& fields);
};

/// How a mission of one kind may be skipped by watching a video. The server sends the keys capitalised.
struct SkipSpecificMissionTypeAd {
    bool Enabled = false;
    // Starts empty, so check its length before taking an entry.
    std::vector<float> ProbabilityArray;
    bool ShouldSpendEnergyOnWatch = false;
    int IntroduceFeatureAfterMission = 0;

    void Describe(Fields& fields);
};

// One answer carries both sets of settings, and each has its own Enabled flag, so one kind may be
// on while the other is off.
struct SkipMissionAdResponse : BasePayloadResponse {
    SkipSpecificMissionTypeAd primary;
    SkipSpecificMissionTypeAd repetition;

    void Describe(Fields& fields);
};

/// The game server's "adOffersHandler": the server-tuned chances of the ad offers. It keeps nothing, so each user
/// makes one when it needs a fresh answer.
class AdOffersHandler {
public:
    template <class Response>
    using ResultCallback = ResultCallback<Response>;

    // Action names, joined to "adOffersHandler" when a route is built. They differ from the names
    // of the methods that use them, so look here for what is actually sent.
    static constexpr const char* finishLevelRewardProbability = "getFinishLevelRewardProbability";
    static constexpr const char* videoBonusProbability = "getVideoBonusProbability";
    static constexpr const char* skipMissionAd = "getSkipMissionAdConfig";

    /// The three fetches send the empty body "{}".
    struct VideoBonusProbabilityRequest : EmptyRequest {};
    struct FinishLevelRewardRequest : EmptyRequest {};
    struct SkipMissionAdRequest : EmptyRequest {};

    // Unlike the AdsHandler constructor, it registers no critical actions and only keeps the
    // reference.
    explicit AdOffersHandler(IMetagameCommunication& communication);

    // The three fetches are const and store no answer, so calling one again sends a new request.
    void GetVideoBonusProbability(ResultCallback<VideoBonusProbabilityResponse> callback) const;
    void FinishLevelRewardProbability(ResultCallback<FinishLevelRewardProbabilityResponse> callback) const;
    void CheckSkipMissionVideoAvailable(ResultCallback<SkipMissionAdResponse> callback) const;

private:
    Ref<IMetagameCommunication> _socketHandler;
    // An ordinary member, built anew with each handler, where AdsHandler shares one static
    // builder.
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, "adOffersHandler"};
};

}  // namespace karvex::metagame
