/*
 * Turns seven score queries into requests to the metagame server and hands the typed answers to
 * callbacks. The item queries go through SendItem, which wraps an id, while the totals and the two
 * lists send empty requests straight through SendAction. SendAction sorts the answer with the
 * HasMember overloads, so one that lacks its payload ends in the failure callback. The handler
 * keeps no scores itself.
 */
#include "game/gear/powerscore/power_score_handler.h"

#include "base/fields.h"

namespace karvex::gear {

void ItemPowerScore::Describe(Fields& fields) {
    fields("id", id);
    fields("score", score);
}

void TotalPowerScore::Describe(Fields& fields) {
    fields("totalGearScore", totalGearScore);
    fields("totalWeaponScore", totalWeaponScore);
}

void PowerScoreHandler::GetItemPowerScoreRequest::Describe(Fields& fields) {
    fields("id", id);
}

void PowerScoreHandler::GetTotalPowerScoreResponse::Describe(Fields& fields) {
    // The base part has to be described here too, because this method stands in for the base's
    // own; without the call its fields would be left out.
    BasePayloadResponse::Describe(fields);
    fields("powerScore", powerScore);
}

void PowerScoreHandler::GetItemPowerScoreResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("itemScore", itemScore);
}

void PowerScoreHandler::GetAllItemPowerScoreResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("scores", scores);
}

PowerScoreHandler::PowerScoreHandler(metagame::IMetagameCommunication& metagameCommunication)
    : _sender(metagameCommunication, Routes) {}

namespace {

// These overloads must stay above SendAction. Its call depends on a template type, and
// argument-dependent lookup at instantiation does not search an unnamed namespace, so only
// overloads declared before the template are found. A new response type needs its own here.
bool HasMember(const PowerScoreHandler::GetTotalPowerScoreResponse& answer) {
    return answer.powerScore.has_value();
}
bool HasMember(const PowerScoreHandler::GetItemPowerScoreResponse& answer) {
    return answer.itemScore.has_value();
}
// Presence counts, not content: a list that arrived with no entries still has a value and goes to
// the success callback, while an absent list goes to failure.
bool HasMember(const PowerScoreHandler::GetAllItemPowerScoreResponse& answer) {
    return answer.scores.has_value();
}

}  // namespace

template <class Response, class Request>
void PowerScoreHandler::SendAction(std::string_view action, const Request& request, Success<Response> success,
                                   Failure failure) const {
    _sender.Send<Response>(
        request, action,
        [success = std::move(success), failure](const Response& answer) {
            if (HasMember(answer)) {
                // Either callback may be empty here, and calling an empty std::function throws
                // std::bad_function_call, hence the test before the call.
                if (success) success(answer);
            } else if (failure) {
                failure();
            }
        },
        std::function<void()>(std::move(failure)));
}

// The four item queries share one request and one response shape, so the action name alone tells a
// weapon from gear and a base score from an owned item's.
void PowerScoreHandler::SendItem(std::string_view action, const std::string& id,
                                 Success<GetItemPowerScoreResponse> success, Failure failure) const {
    SendAction<GetItemPowerScoreResponse>(action, GetItemPowerScoreRequest{id}, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetTotalPowerScore(Success<GetTotalPowerScoreResponse> success, Failure failure) const {
    SendAction<GetTotalPowerScoreResponse>(GetTotalPowerScoreAction, GetTotalPowerScoreRequest{}, std::move(success),
                                           std::move(failure));
}

void PowerScoreHandler::GetWeaponPowerScore(const std::string& weaponId, Success<GetItemPowerScoreResponse> success,
                                            Failure failure) const {
    SendItem(GetWeaponPowerScoreAction, weaponId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetWeaponBasePowerScore(const std::string& weaponId, Success<GetItemPowerScoreResponse> success,
                                                Failure failure) const {
    SendItem(GetWeaponBasePowerScoreAction, weaponId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetAllWeaponsPowerScore(Success<GetAllItemPowerScoreResponse> success, Failure failure) const {
    SendAction<GetAllItemPowerScoreResponse>(GetAllWeaponsPowerScoreAction, GetAllItemPowerScoreRequest{},
                                             std::move(success), std::move(failure));
}

void PowerScoreHandler::GetGearPowerScore(const std::string& gearId, Success<GetItemPowerScoreResponse> success,
                                          Failure failure) const {
    SendItem(GetGearPowerScoreAction, gearId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetGearBasePowerScore(const std::string& gearId, Success<GetItemPowerScoreResponse> success,
                                              Failure failure) const {
    SendItem(GetGearBasePowerScoreAction, gearId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetAllGearsPowerScore(Success<GetAllItemPowerScoreResponse> success, Failure failure) const {
    SendAction<GetAllItemPowerScoreResponse>(GetAllGearsPowerScoreAction, GetAllItemPowerScoreRequest{},
                                             std::move(success), std::move(failure));
}

}  // namespace karvex::gear
