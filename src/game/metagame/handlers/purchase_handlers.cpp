/*
 * Asks the game server about purchases: which packs to propose when currency runs short, whether
 * the player is blocked, and whether a first purchase is doubled. Each question is sent as a
 * request whose typed answer is reduced to what the callback needs, and empty callbacks are
 * skipped. The block status also has a push: it brings no status to the listeners, only a signal,
 * after which GetPlayerBlockStatus fetches the current one.
 */
#include "game/metagame/handlers/purchase_handlers.h"

#include "base/guard.h"

namespace karvex::metagame {

NotEnoughCurrencyHandler::NotEnoughCurrencyHandler(IMetagameCommunication& communication)
    : _metagameCommunication(&communication) {}

void NotEnoughCurrencyHandler::GetOptions(const std::string& currencyType, std::int64_t currencyAmountNeeded,
                                          OptionsCallback callbackSuccess, std::function<void()> callbackFailure) {
    const GetOptionsRequest request{.CurrencyType = currencyType, .CurrencyAmountNeeded = currencyAmountNeeded};
    // The lambda copies both callbacks, because the answer may come after this call has returned
    // and its parameters are gone.
    _metagameCommunication->SendRequestParallel(_routesBuilder.RouteForAction(getOptionsAction),
                                                net::JsonObjectInterfaceAdapter::FromClass(request),
                                                TypedAnswer<GetOptionsResponse>([=](bool success, const auto& answer) {
                                                    // A successful answer that sets useFallback counts
                                                    // as a failure for the caller. With useFallback
                                                    // false, the options go out even when the list is
                                                    // empty.
                                                    if (success && !answer.useFallback) {
                                                        // The braces keep the `else` with the outer test.
                                                        // Without them it would belong to this one, and a
                                                        // missing success callback would set off the failure
                                                        // callback.
                                                        if (callbackSuccess)
                                                            callbackSuccess(answer.options, answer.bestOfferOption);
                                                    } else if (callbackFailure) {
                                                        callbackFailure();
                                                    }
                                                }));
}

// Registering comes last among the members, after the signal that the listener raises has been
// built. The push's payload is ignored, and Guard ties the listener to this object's life.
RefundSystemHandler::RefundSystemHandler(IMetagameCommunication& communication)
    : _socketHandler(&communication),
      _pushListener(communication.RegisterPushListener(
          pushRouteBuilder.RouteForAction(pushActionName),
          Guard(this, [this](const JsonValue&) { OnReceivePushRequestPlayerBlockStatusEvent(); }))) {}

RefundSystemHandler::~RefundSystemHandler() {
    // The client may already be gone when the game shuts down, and its listeners with it.
    if (_socketHandler)
        _socketHandler->DeregisterPushListener(pushRouteBuilder.RouteForAction(pushActionName), _pushListener);
}

void RefundSystemHandler::GetPlayerBlockStatus(std::function<void(const std::optional<PlayerBlockStatus>&)> callback) {
    _socketHandler->SendRequest(
        handlerRouteBuilder.RouteForAction(handlerActionName),
        net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
        TypedAnswer<RefundSystemMessages::PlayerBlockStatusResponse>([callback](bool success, const auto& answer) {
            // Nothing is given both after a failure and after a success whose answer held no
            // status, so the caller cannot tell the two apart.
            if (callback) callback(success ? answer.blockStatus : std::nullopt);
        }));
}

FirstIapDoubleHandler::FirstIapDoubleHandler(IMetagameCommunication& communication)
    : _metagameCommunication(&communication) {}

void FirstIapDoubleHandler::CheckEligibility(std::function<void(bool)> callbackSuccess,
                                             std::function<void()> callbackError) {
    _metagameCommunication->SendRequestParallel(
        _routesBuilder.RouteForAction(checkEligibilityAction),
        net::JsonObjectInterfaceAdapter::FromClass(Messages::CheckEligibilityRequest()),
        TypedAnswer<Messages::CheckEligibilityResponse>([=](bool success, const auto& answer) {
            // The verdict of the request and the eligibility are separate: a player who is not
            // eligible gets the success callback with false, not the error one.
            if (success && callbackSuccess) callbackSuccess(answer.isEligible);
            if (!success && callbackError) callbackError();
        }));
}

void NotEnoughCurrencyHandler::Option::Describe(Fields& fields) {
    fields("uniqueId", uniqueId);
    fields("valueMultiplier", valueMultiplier);
    fields("amount", amount);
}

void NotEnoughCurrencyHandler::GetOptionsRequest::Describe(Fields& fields) {
    fields("CurrencyType", CurrencyType);
    fields("CurrencyAmountNeeded", CurrencyAmountNeeded);
}

void NotEnoughCurrencyHandler::GetOptionsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("options", options);
    fields("useFallback", useFallback);
    fields("bestOfferOption", bestOfferOption);
}

void RefundSystemMessages::PlayerBlockStatus::Describe(Fields& fields) {
    // The status describes a base part too, so the message can hold one set of base fields in the
    // answer and another inside "blockStatus".
    BasePayloadResponse::Describe(fields);
    fields("isPlayerBlocked", isPlayerBlocked);
    fields("gemsNecessaryToUnblock", gemsNecessaryToUnblock);
}

void RefundSystemMessages::PlayerBlockStatusResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("blockStatus", blockStatus);
}

void FirstIapDoubleHandler::Messages::CheckEligibilityResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("isEligible", isEligible);
}

}  // namespace karvex::metagame
