/*
 * Answers the store's adapter calls without a wallet, an inventory or a dialog behind them. The
 * charger and the content giver write what they are handed to an optional logger, while the
 * converter and the confirmation hook call back before they return.
 */
#include "framework/platform/store/store_adapters.h"

#include "base/format.h"
#include "framework/platform/core/platform_logger.h"

namespace karvex::platform::store {

// Reports success with or without a logger, so a charge never stops a purchase here.
bool NullCharger::SpendCurrencies(const CurrencyMap& currencies) {
    for (const auto& [type, amount] : currencies) {
        if (_logger) _logger->LogInfo(Format("NullCharger: spending currency {0} (amount: {1})", type, amount));
    }
    return true;
}

void NullContentGiver::Give(const IReadOnlyContent& content) {
    if (!_logger) return;
    _logger->LogInfo("NullContentGiver: delivering content to player... (dummy)");
    for (const auto& item : content.Items()) _logger->LogInfo("NullContentGiver: Giving item " + item->ItemInfoId());
    if (!content.Currencies()) return;
    for (const auto& [type, amount] : *content.Currencies())
        _logger->LogInfo(Format("NullContentGiver: Giving currency {0} (amount: {1})", type, amount));
}

// Completes at once, whatever the pairs; a caller that continues in the completion would otherwise
// stall.
void NullCurrencyConverter::ConvertCurrencies(const std::vector<ConversionPair>&, std::function<void()> completion) {
    if (completion) completion();
}

// Rejects before returning and leaves the accept callback unused.
void NullConversionConfirmationHook::ConversionConfirmationHook(const std::vector<ConversionPair>&,
                                                                std::function<void()>, std::function<void()> reject) {
    if (reject) reject();
}

}  // namespace karvex::platform::store
