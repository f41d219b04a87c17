#include "game/offers/vault/dezives_vault_handler.h"

namespace karvex::offers {

void VaultCurrencyReward::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
}

void BreakVaultRequest::Describe(Fields& fields) {
    fields("currentTier", currentTier);
    fields("fillAmount", fillAmount);
    fields("testGroup", testGroup);
    fields("plus7Dezive", plus7Dezive);
}

void BreakVaultResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weaponIds", weaponIds);
    fields("currencyReward", currencyReward);
}

DezivesVaultHandler::DezivesVaultHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, HandlerName) {}

void DezivesVaultHandler::BreakVault(const BreakVaultRequest& request,
                                     std::function<void(bool, const BreakVaultResponse&)> callback) const {
    SendRequest<BreakVaultResponse>("breakDezivesVault", request, std::move(callback));
}

}  // namespace karvex::offers
