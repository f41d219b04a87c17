#include "game/metagame/handlers/purchase_handlers.h"

#include "base/guard.h"

namespace karvex::metagame {

namespace {

struct GetOptionsResponse : BasePayloadResponse {
    std::vector<CurrencyOption> options;
    bool useFallback = false;
    bool bestOfferOption = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("options", options);
        fields("useFallback", useFallback);
        fields("bestOfferOption", bestOfferOption);
    }
};

std::string BlockStatusPushRoute() {
    return net::RouteBuilder(ServerNames::Metagame, "refundSystem").RouteForAction("playerBlockStatus");
}

}  // namespace

NotEnoughCurrencyHandler::NotEnoughCurrencyHandler(IMetagameCommunication& communication)
    : Handler(communication, "notEnoughCurrencyHandler") {}

void NotEnoughCurrencyHandler::GetOptions(const std::string& currencyType, std::int64_t currencyAmountNeeded,
                                          OptionsCallback callbackSuccess, std::function<void()> callbackFailure) {
    const JsonValue request =
        JsonValue::Object({{"CurrencyType", currencyType}, {"CurrencyAmountNeeded", currencyAmountNeeded}});
    SendRequestParallel<GetOptionsResponse>("getOptions", request, [=](bool success, const auto& answer) {
        if (success && !answer.useFallback) {
            if (callbackSuccess) callbackSuccess(answer.options, answer.bestOfferOption);
        } else if (callbackFailure) {
            callbackFailure();
        }
    });
}

RefundSystemHandler::RefundSystemHandler(IMetagameCommunication& communication)
    : Handler(communication, "refundSystemHandler"),
      _pushSource(&communication),
      _pushListener(communication.RegisterPushListener(BlockStatusPushRoute(), Guard(this, [this](const JsonValue&) {
                                                           OnReceivePushRequestPlayerBlockStatusEvent();
                                                       }))) {}

RefundSystemHandler::~RefundSystemHandler() {
    if (_pushSource) _pushSource->DeregisterPushListener(BlockStatusPushRoute(), _pushListener);
}

void RefundSystemHandler::GetPlayerBlockStatus(std::function<void(const std::optional<PlayerBlockStatus>&)> callback) {
    using Status = std::optional<PlayerBlockStatus>;
    SendQuery<Status>("getBlockStatus", JsonValue::Object(), "blockStatus", [callback](bool success, Status status) {
        if (callback) callback(success ? status : std::nullopt);
    });
}

FirstIapDoubleHandler::FirstIapDoubleHandler(IMetagameCommunication& communication)
    : Handler(communication, "firstIapDoubleHandler") {}

void FirstIapDoubleHandler::CheckEligibility(std::function<void(bool)> callbackSuccess,
                                             std::function<void()> callbackError) {
    SendQueryParallel<bool>("checkEligibility", JsonValue::Object(), "isEligible", [=](bool success, bool isEligible) {
        if (success && callbackSuccess) callbackSuccess(isEligible);
        if (!success && callbackError) callbackError();
    });
}

void CurrencyOption::Describe(Fields& fields) {
    fields("uniqueId", uniqueId);
    fields("valueMultiplier", valueMultiplier);
    fields("amount", amount);
}

void PlayerBlockStatus::Describe(Fields& fields) {
    fields("isPlayerBlocked", isPlayerBlocked);
    fields("gemsNecessaryToUnblock", gemsNecessaryToUnblock);
}

}  // namespace karvex::metagame
