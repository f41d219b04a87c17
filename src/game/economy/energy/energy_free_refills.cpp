#include "game/economy/energy/energy_free_refills.h"

#include <algorithm>

#include "framework/core/time/trusted_clock.h"
#include "game/metagame/records/energy_info.h"

namespace karvex::economy {

TimeSpan EnergyFreeRefills::NextRenewal() const {
    return RenewalAfter(_refillStartTime) - core::TrustedClock::UtcNow();
}

void EnergyFreeRefills::Sync(const metagame::EnergyStatus& status) {
    // A negative pool from the server would count as full and empty at once and renew to below nothing.
    _maxFreeRefills = std::max(0, status.maxRefills);
    _freeRefills = status.refills;
    _refillStartTime = status.GetRefillStartDate();
    _refillRenewalInterval = status.GetRefillRenewalInterval();
    _refillIntervalOffset = status.GetRefillIntervalOffset();
    UpdateRefill(0);
}

bool EnergyFreeRefills::UpdateRefill(int incrementBy) {
    const DateTime now = core::TrustedClock::UtcNow();
    _refillStartTime = std::min(_refillStartTime, now);
    const DateTime renewal = RenewalAfter(_refillStartTime);

    if (_maxFreeRefills < 1) {
        _freeRefills = 0;
        _refillStartTime = now;
    } else if (now >= renewal) {
        _freeRefills = _maxFreeRefills;
        _refillStartTime = now;
    }
    _freeRefills += std::max(incrementBy, 0);
    if (IsFull()) {
        _freeRefills = _maxFreeRefills;
        _refillStartTime = now;
    }

    const bool isApplied = incrementBy >= 0 || _freeRefills + incrementBy >= 0;
    if (isApplied) _freeRefills += std::min(incrementBy, 0);
    _renewalRemaining = IsFull() ? TimeSpan::Zero() : renewal - _refillStartTime;
    return isApplied;
}

DateTime EnergyFreeRefills::RenewalAfter(DateTime reference) const {
    DateTime periodStart = reference.Date() + _refillIntervalOffset;
    if (periodStart > reference) periodStart -= TimeSpan::FromDays(1);
    return periodStart + _refillRenewalInterval;
}

}  // namespace karvex::economy
