/*
 * Sends the game's questions and reports about prizes, tournament levels and missions to the game
 * server, and passes the answers on to the caller's callbacks. A method takes a route from its
 * handler's builder and an action name, gives it a JSON body and hands both to the communication,
 * along with a wrapper that reads the answer. The Describe methods pair the fields of the requests
 * and answers with their keys. Callbacks are moved into the wrappers and no lambda captures its
 * handler, so delivering an answer does not need the handler that asked.
 */
#include "game/metagame/handlers/progress_handlers.h"

#include <utility>

#include "base/fields.h"
#include "game/metagame/core/critical_routes.h"

namespace karvex::metagame {

// This record travels inside a ReportResultResponse, under "scoreRewards", and is no answer of its
// own, so there is no base part to describe.
void LevelRewards::Describe(Fields& fields) {
    fields("rewards", rewards);
    fields("lastRewardIndex", lastRewardIndex);
    fields("rewardsCount", rewardsCount);
}

void PrizeHandler::RetrieveRequest::Describe(Fields& fields) {
    fields("type", type);
}

void PrizeHandler::RetrieveResponse::Describe(Fields& fields) {
    // The base describes its own fields. Without this call they would be left out, since this
    // Describe hides the base's.
    BasePayloadResponse::Describe(fields);
    fields("id", id);
    fields("tournament", tournament);
    fields("index", index);
    fields("rank", rank);
    fields("weapon", weapon);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("gold", gold);
}

void ZivazAruHandler::LevelResult::Describe(Fields& fields) {
    fields("scoreDelta", scoreDelta);
    fields("headshots", headshots);
    fields("kills", kills);
    fields("roundType", roundType);
    fields("won", won);
    fields("weaponId", weaponId);
}

void ZivazAruHandler::ReportResultRequest::Describe(Fields& fields) {
    // The figures sit one level down in the message, as in {"result": {"scoreDelta": 120, "kills":
    // 9}}, and not beside each other at the top.
    fields("result", result);
}

void ZivazAruHandler::ReportResultResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("scoreRewards", scoreRewards);
}

void MissionReportHandler::ReportMissionResultRequest::Describe(Fields& fields) {
    fields("missionType", missionType);
    fields("wasSuccessful", wasSuccessful);
}

void NotifyHeadshotHandler::NotifyHeadshotHandlerRequest::Describe(Fields& fields) {
    fields("missionType", missionType);
}

PrizeHandler::PrizeHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

void PrizeHandler::Retrieve(const std::string& type,
                            std::function<void(bool, const TournamentRewardResource&)> callback) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(RetrieveRoute), net::JsonObjectInterfaceAdapter::FromClass(RetrieveRequest{type}),
        TypedAnswer<RetrieveResponse>([callback = std::move(callback)](bool success, const RetrieveResponse& answer) {
            // Every caller gives one; an empty one would throw when called.
            if (!callback) return;
            // The values are matched by position, not by name: rank becomes Position and
            // tournament becomes TournamentId. An answer with index 2 and rank 5 gives Index 2 and
            // Position 5; swapping two neighbours of the same type would still compile. The reward
            // takes gold first, although the answer declares it last.
            callback(success, {answer.id,
                               answer.index,
                               answer.rank,
                               answer.tournament,
                               answer.weapon,
                               {answer.gold, answer.gems, answer.tokens}});
        }));
}

void ProgressiveDailyPrizeHandler::ProgressiveDailyPrizeRemoteConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("prizeProgressionMultiplier", prizeProgressionMultiplier);
}

void ProgressiveDailyPrizeHandler::GetConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("progressiveDailyPrize", progressiveDailyPrize);
    fields("nextPrizeIndex", nextPrizeIndex);
    fields("mostAdvancedPrizeIndex", mostAdvancedPrizeIndex);
    fields("shouldRedeem", shouldRedeem);
}

ProgressiveDailyPrizeHandler::ProgressiveDailyPrizeHandler(IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void ProgressiveDailyPrizeHandler::GetOptions(std::function<void(const GetConfigResponse&)> callbackSuccess,
                                              std::function<void()> callbackFailure) {
    // The empty request still goes through the adapter, so this action is sent in the same way as
    // those that carry fields.
    _socketHandler->SendRequestParallel(
        _routesBuilder.RouteForAction(getCurrentDataAction),
        net::JsonObjectInterfaceAdapter::FromClass(GetConfigRequest{}),
        TypedAnswer<GetConfigResponse>([success = std::move(callbackSuccess), failure = std::move(callbackFailure)](
                                           bool succeeded, const GetConfigResponse& answer) {
            // Here `success` is the callback and `succeeded` the verdict, unlike in the other
            // lambdas, where `success` is the verdict. At most one of the two callbacks runs for
            // an answer, and the failure one is told no reason.
            if (succeeded && success) success(answer);
            if (!succeeded && failure) failure();
        }));
}

ZivazAruHandler::ZivazAruHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {
    // Marks the start of a level as critical, which is what makes its failure drop the connection.
    // It is done on construction, so the route is listed before this instance can send it. The
    // report of a result is not listed here.
    CriticalRoutesTable::AddCriticalActions(routesBuilder, {StartLevelAction});
}

void ZivazAruHandler::StartLevel(SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(StartLevelAction), JsonValue::Object(),
                                SuccessAnswer(std::move(callback)));
}

void ZivazAruHandler::ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                                        const std::string& weaponId,
                                        std::function<void(bool, const std::optional<LevelRewards>&)> callback) {
    // The outer braces make the request and the inner ones its LevelResult, filled by position.
    // The four leading numbers are all ints, so their order must stay that of the struct: 120, 3,
    // 9, 1 means a score of 120, 3 headshots, 9 kills and round type 1.
    const ReportResultRequest request{{scoreDelta, headshots, kills, roundType, won, weaponId}};
    _socketHandler->SendRequest(routesBuilder.RouteForAction(ReportLevelResultAction),
                                net::JsonObjectInterfaceAdapter::FromClass(request),
                                TypedAnswer<ReportResultResponse>(
                                    [callback = std::move(callback)](bool success, const ReportResultResponse& answer) {
                                        // The rewards are passed on whatever the verdict, so a
                                        // caller has to check both: they are empty when the answer
                                        // carried none, even after a success.
                                        if (callback) callback(success, answer.scoreRewards);
                                    }));
}

MissionReportHandler::MissionReportHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

void MissionReportHandler::ReportMissionResult(const std::string& missionType, bool wasSuccessful,
                                               SuccessCallback callback) {
    // Only the verdict matters to the caller, so the answer is read as the bare base response and
    // then dropped.
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(reportMissionResult),
        net::JsonObjectInterfaceAdapter::FromClass(ReportMissionResultRequest{missionType, wasSuccessful}),
        TypedAnswer<BasePayloadResponse>([callback = std::move(callback)](bool success, const BasePayloadResponse&) {
            if (callback) callback(success);
        }));
}

NotifyHeadshotHandler::NotifyHeadshotHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

void NotifyHeadshotHandler::NotifyHeadshot(const std::string& missionType, SuccessCallback callback) {
    // The route joins this action to the handler name borrowed from MissionReportHandler; changing
    // that name moves both reports at once.
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(notifyHeadshot),
        net::JsonObjectInterfaceAdapter::FromClass(NotifyHeadshotHandlerRequest{missionType}),
        TypedAnswer<BasePayloadResponse>([callback = std::move(callback)](bool success, const BasePayloadResponse&) {
            if (callback) callback(success);
        }));
}

}  // namespace karvex::metagame
