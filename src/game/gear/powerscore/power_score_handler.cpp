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

PowerScoreHandler::PowerScoreHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, HandlerName) {}

void PowerScoreHandler::GetTotalPowerScore(Success<TotalPowerScore> success, Failure failure) const {
    SendRequest<GetTotalPowerScoreResponse>("getTotalPowerScore", GetTotalPowerScoreRequest{},
                                            [success = std::move(success), failure = std::move(failure)](
                                                bool ok, const GetTotalPowerScoreResponse& answer) {
                                                if (ok && answer.powerScore) {
                                                    if (success) success(*answer.powerScore);
                                                } else if (failure) {
                                                    failure();
                                                }
                                            });
}

void PowerScoreHandler::SendItem(std::string_view action, const std::string& id, Success<ItemPowerScore> success,
                                 Failure failure) const {
    SendRequest<GetItemPowerScoreResponse>(
        action, GetItemPowerScoreRequest{id},
        [success = std::move(success), failure = std::move(failure)](bool ok, const GetItemPowerScoreResponse& answer) {
            if (ok && answer.itemScore) {
                if (success) success(*answer.itemScore);
            } else if (failure) {
                failure();
            }
        });
}

void PowerScoreHandler::SendAll(std::string_view action, Success<std::vector<ItemPowerScore>> success,
                                Failure failure) const {
    SendRequest<GetAllItemPowerScoreResponse>(action, GetAllItemPowerScoreRequest{},
                                              [success = std::move(success), failure = std::move(failure)](
                                                  bool ok, const GetAllItemPowerScoreResponse& answer) {
                                                  if (ok && answer.scores) {
                                                      if (success) success(*answer.scores);
                                                  } else if (failure) {
                                                      failure();
                                                  }
                                              });
}

void PowerScoreHandler::GetWeaponPowerScore(const std::string& weaponId, Success<ItemPowerScore> success,
                                            Failure failure) const {
    SendItem("getWeaponPowerScore", weaponId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetWeaponBasePowerScore(const std::string& weaponId, Success<ItemPowerScore> success,
                                                Failure failure) const {
    SendItem("getWeaponBasePowerScore", weaponId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetAllWeaponsPowerScore(Success<std::vector<ItemPowerScore>> success, Failure failure) const {
    SendAll("getAllWeaponsPowerScore", std::move(success), std::move(failure));
}

void PowerScoreHandler::GetGearPowerScore(const std::string& gearId, Success<ItemPowerScore> success,
                                          Failure failure) const {
    SendItem("getGearPowerScore", gearId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetGearBasePowerScore(const std::string& gearId, Success<ItemPowerScore> success,
                                              Failure failure) const {
    SendItem("getGearBasePowerScore", gearId, std::move(success), std::move(failure));
}

void PowerScoreHandler::GetAllGearsPowerScore(Success<std::vector<ItemPowerScore>> success, Failure failure) const {
    SendAll("getAllGearsPowerScore", std::move(success), std::move(failure));
}

}  // namespace karvex::gear
