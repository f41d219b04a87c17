/*
 * Sends rewarded-video reports and questions to the game server and turns its answers into plain
 * data for the callers. The eight watched reports share one path, SendWatched, and differ only in
 * their action name. The question whether a video may be watched goes out as a parallel request on
 * the communication interface and is also logged to analytics when answered. The ad-offer fetches
 * are simpler: each sends an empty request and hands its callback the typed answer. The Describe
 * methods tie the fields to their wire keys, so a key changed there no longer matches the
 * server's.
 */
#include "game/metagame/handlers/ads_handler.h"

#include "base/fields.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/critical_routes.h"

namespace karvex::metagame {
namespace {

// Must stay an aggregate, since RequestOf fills it with designated initialisers.
struct RewardedVideoUserABTestInfo {
    std::string group;
    bool paying = false;

    void Describe(Fields& fields) {
        fields("group", group);
        fields("paying", paying);
    }
};

struct WatchedVideoRequest {
    RewardedVideoUserABTestInfo testGroupInfo;

    void Describe(Fields& fields) { fields("testGroupInfo", testGroupInfo); }
};

/// The same body as a watched report's.
struct CanWatchVideoRequest : WatchedVideoRequest {};

struct WatchedVideoResponse : BasePayloadResponse {
    bool canWatchNext = false;
    bool hasReachedLifeTimeLimit = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("canWatchNext", canWatchNext);
        fields("hasReachedLifeTimeLimit", hasReachedLifeTimeLimit);
    }
};

// Close to the watched answer, but the server's key here is canWatch, not canWatchNext, so the two
// cannot share one type.
struct CanWatchVideoResponse : BasePayloadResponse {
    bool canWatch = false;
    bool hasReachedLifeTimeLimit = false;

    void Describe(Fields& fields) {
        // The base's fields have to be described explicitly, as this method hides the base's own.
        BasePayloadResponse::Describe(fields);
        fields("canWatch", canWatch);
        fields("hasReachedLifeTimeLimit", hasReachedLifeTimeLimit);
    }
};

// Serves both request types. Group "B" and a paying user give {"testGroupInfo": {"group": "B",
// "paying": true}}. The member is assigned after construction because a designated initialiser
// cannot name a member that CanWatchVideoRequest inherits.
template <class Request>
Request RequestOf(const std::string& abTestGroup, bool isPayingUser) {
    Request request;
    request.testGroupInfo = {.group = abTestGroup, .paying = isPayingUser};
    return request;
}

}  // namespace

AdsHandler::AdsHandler(IMetagameCommunication& communication)
    : _sender(communication, routesBuilder), _socketHandler(&communication) {
    // Four of the eight watched actions are registered as critical. A new placement does not join
    // them by itself: its action has to be added to this list.
    CriticalRoutesTable::AddCriticalActions(
        routesBuilder, {watchedFreeDiamondVideo, watchedBonusPopupSoftVideo, watchedDiamondGiftOnZivazAruEnergyPopup,
                        watchedDiamondGiftOnPvpEnergyPopup});
}

// Wraps the caller's callback so that it receives WatchedVideoResponseData and not the wire type.
// An empty success callback is allowed: the report is still sent and the answer dropped. The error
// callback is passed on as it came.
void AdsHandler::SendWatched(std::string_view action, const std::string& abTestGroup, bool isPayingUser,
                             WatchedCallback success, ErrorCallback error) const {
    _sender.Send<WatchedVideoResponse>(
        RequestOf<WatchedVideoRequest>(abTestGroup, isPayingUser), action,
        [success = std::move(success)](const WatchedVideoResponse& answer) {
            // Filled by position, and both values are bools, so swapping them would still compile.
            if (success) success({answer.canWatchNext, answer.hasReachedLifeTimeLimit});
        },
        std::move(error));
}

// The pattern for all the watched methods: the callbacks are moved through and only the action
// constant differs.
void AdsHandler::WatchedFreeDiamondVideo(const std::string& group, bool paying, WatchedCallback success,
                                         ErrorCallback error) {
    SendWatched(watchedFreeDiamondVideo, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedBonusPopupSoftVideo(const std::string& group, bool paying, WatchedCallback success,
                                            ErrorCallback error) {
    SendWatched(watchedBonusPopupSoftVideo, group, paying, std::move(success), std::move(error));
}

// Unlike the soft video of the same popup, this action is not in the constructor's critical list.
void AdsHandler::WatchedBonusPopupHardVideo(const std::string& group, bool paying, WatchedCallback success,
                                            ErrorCallback error) {
    SendWatched(watchedBonusPopupHardVideo, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedDefaultEnergyVideo(const std::string& group, bool paying, WatchedCallback success,
                                           ErrorCallback error) {
    SendWatched(watchedDefaultEnergyVideo, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedDiamondGiftOnZivazAruEnergyPopup(const std::string& group, bool paying, WatchedCallback success,
                                                         ErrorCallback error) {
    SendWatched(watchedDiamondGiftOnZivazAruEnergyPopup, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedDiamondGiftOnPvpEnergyPopup(const std::string& group, bool paying, WatchedCallback success,
                                                    ErrorCallback error) {
    SendWatched(watchedDiamondGiftOnPvpEnergyPopup, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedDoubleSoftRewardVideo(const std::string& group, bool paying, WatchedCallback success,
                                              ErrorCallback error) {
    SendWatched(watchedDoubleSoftRewardVideo, group, paying, std::move(success), std::move(error));
}

void AdsHandler::WatchedStartShootChallenge(const std::string& group, bool paying, WatchedCallback success,
                                            ErrorCallback error) {
    SendWatched(watchedStartShootChallenge, group, paying, std::move(success), std::move(error));
}

// Does not go through _sender, so it builds the route and the JSON body itself and has to tell
// success from failure in its own callback.
void AdsHandler::CanWatchVideo(const std::string& group, bool paying,
                               std::function<void(const CanWatchVideoResponseData&)> successCallback,
                               ErrorCallback error) {
    _socketHandler->SendRequestParallel(
        routesBuilder.RouteForAction(canWatchVideoRoute),
        net::JsonObjectInterfaceAdapter::FromClass(RequestOf<CanWatchVideoRequest>(group, paying)),
        TypedAnswer<CanWatchVideoResponse>([successCallback = std::move(successCallback), error = std::move(error)](
                                               bool success, const CanWatchVideoResponse& answer) {
            // On failure the answer is not looked at and nothing is logged; the caller hears of it
            // only if it gave an error callback.
            if (!success) {
                if (error) error();
                return;
            }
            const CanWatchVideoResponseData data{answer.canWatch, answer.hasReachedLifeTimeLimit};
            // Logged before the caller is told, and even when there is no success callback.
            analytics::Analytics::ToolsAnalytics().LogEvent(
                "RewardedVideoCanWatch",
                {{"canWatch", data.CanWatch}, {"hasReachedLifeTimeLimit", data.HasReachedLifeTimeLimit}});
            if (successCallback) successCallback(data);
        }));
}

void VideoBonusProbabilityResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("videoShowRatio", videoShowRatio);
    fields("enableProbabilisticShowVideo", enableProbabilisticShowVideo);
}

// The same keys as the video bonus answer; the separate type keeps the answers of the two routes
// from being mixed up.
void FinishLevelRewardProbabilityResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("videoShowRatio", videoShowRatio);
    fields("enableProbabilisticShowVideo", enableProbabilisticShowVideo);
}

// The keys start with capitals here, unlike those of the enclosing answer, and must keep that
// spelling to match the server.
void SkipSpecificMissionTypeAd::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("ProbabilityArray", ProbabilityArray);
    fields("ShouldSpendEnergyOnWatch", ShouldSpendEnergyOnWatch);
    fields("IntroduceFeatureAfterMission", IntroduceFeatureAfterMission);
}

void SkipMissionAdResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    // Each is a nested object, read through SkipSpecificMissionTypeAd's own Describe.
    fields("primary", primary);
    fields("repetition", repetition);
}

AdOffersHandler::AdOffersHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

// The callback goes to TypedAnswer unwrapped. Nothing here separates success from failure, as
// CanWatchVideo does, so that is left to the caller.
void AdOffersHandler::GetVideoBonusProbability(ResultCallback<VideoBonusProbabilityResponse> callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(videoBonusProbability),
                                net::JsonObjectInterfaceAdapter::FromClass(VideoBonusProbabilityRequest{}),
                                TypedAnswer<VideoBonusProbabilityResponse>(std::move(callback)));
}

void AdOffersHandler::FinishLevelRewardProbability(
    ResultCallback<FinishLevelRewardProbabilityResponse> callback) const {
    // The action constant and this method differ only in the case of their first letter; the
    // constant is the one that names the route.
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(finishLevelRewardProbability),
                                net::JsonObjectInterfaceAdapter::FromClass(FinishLevelRewardRequest{}),
                                TypedAnswer<FinishLevelRewardProbabilityResponse>(std::move(callback)));
}

// Despite its name it gives no yes or no: the caller gets the settings for both kinds of mission
// and decides from them.
void AdOffersHandler::CheckSkipMissionVideoAvailable(ResultCallback<SkipMissionAdResponse> callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(skipMissionAd),
                                net::JsonObjectInterfaceAdapter::FromClass(SkipMissionAdRequest{}),
                                TypedAnswer<SkipMissionAdResponse>(std::move(callback)));
}

}  // namespace karvex::metagame
