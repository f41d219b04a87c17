#include "game/store/packstore/helpers.h"

#include "base/log.h"
#include "base/strings.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/store/multipliers.h"

namespace karvex::store {

std::string LocalizedCurrenciesTitle::Generate(std::int64_t amount, Currency type) {
    using localization::Localization;
    std::string title;
    switch (type) {
        case Currency::Soft:
            title = Localization::Format("SoftCurrencyNameAndValue", core::FormattedString(amount));
            break;
        case Currency::PVP:
            title = Localization::Format("PvPCurrencyNameAndValue", core::FormattedString(amount));
            break;
        case Currency::Hard:
            title = Localization::Format("HardCurrencyNameAndValue",
                                         core::FormattedString(UiHardCurrencyMultiplier::GetDisplayValue(amount)));
            break;
        default: Log::Error("Currency type is not mapped to a Localization Key."); return {};
    }
    return ToUpper(title, Localization::CurrentCulture());
}

void TimedElement::Init(DateTime expiresAtUtc, Expired expired) {
    _expired = std::move(expired);
    UpdateTimer(expiresAtUtc);
}

void TimedElement::UpdateTimer(DateTime expiresAtUtc) {
    _expiresAt = expiresAtUtc;
    _fired = false;
}

TimeSpan TimedElement::Remaining(DateTime nowUtc) const {
    const TimeSpan left = _expiresAt - nowUtc;
    return left > TimeSpan() ? left : TimeSpan();
}

void TimedElement::Tick(DateTime nowUtc) {
    if (_fired || nowUtc < _expiresAt) return;
    _fired = true;
    if (_expired) _expired();
}

}  // namespace karvex::store
