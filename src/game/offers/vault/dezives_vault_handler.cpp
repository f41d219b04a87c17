/*
 * Asks the game server to open the vault: BreakVault packs the vault's state into a JSON request,
 * sends it on the "breakDezivesVault" route and unpacks the typed answer for the caller's
 * callback.
 */
#include "game/offers/vault/dezives_vault_handler.h"

namespace karvex::offers {

void BreakVaultRequest::Describe(Fields& fields) {
    fields("currentTier", currentTier);
    fields("fillAmount", fillAmount);
    fields("testGroup", testGroup);
    fields("plus7Dezive", plus7Dezive);
}

void BreakVaultResponse::Describe(Fields& fields) {
    // The inherited fields have to be described by this call; without it only the two below would
    // be read.
    BasePayloadResponse::Describe(fields);
    fields("weaponIds", weaponIds);
    fields("currencyReward", currencyReward);
}

DezivesVaultHandler::DezivesVaultHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void DezivesVaultHandler::BreakVault(BreakVaultCallback callback, int timesBroken, float fillAmount,
                                     const std::string& testGroup, bool plus7Dezive) const {
    const BreakVaultRequest request{
        .currentTier = timesBroken, .fillAmount = fillAmount, .testGroup = testGroup, .plus7Dezive = plus7Dezive};
    _socketHandler->SendRequest(routesBuilder.RouteForAction("breakDezivesVault"),
                                net::JsonObjectInterfaceAdapter::FromClass(request),
                                metagame::TypedAnswer<BreakVaultResponse>(
                                    [callback = std::move(callback)](bool success, const BreakVaultResponse& answer) {
                                        // An empty callback is allowed and drops the answer. A
                                        // failed request still reaches the callback, with
                                        // `success` false.
                                        if (callback) callback(success, answer.weaponIds, answer.currencyReward);
                                    }));
}

}  // namespace karvex::offers
