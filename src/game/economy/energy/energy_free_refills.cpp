/*
 * Keeps a pool of free refills that is renewed whole once a period tied to a time of day has
 * passed. Syncs, spends and plain updates share one calculation over the stored count and start
 * time. No timer runs here, so a due renewal takes effect at the next update.
 */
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
    const DateTime referenceStart = std::min(_refillStartTime, now);
    const DateTime nextRenewal = RenewalAfter(referenceStart);

    int count = 0;
    DateTime start = now;
    if (_maxFreeRefills >= 1 && now < nextRenewal) {
        count = _freeRefills;
        start = referenceStart;
    } else if (_maxFreeRefills >= 1) {
        count = _maxFreeRefills;
    }
    if (incrementBy > 0) count += incrementBy;
    if (count >= _maxFreeRefills) {
        count = _maxFreeRefills;
        // While the pool is full its start keeps moving to now, so a period is counted from the
        // update that takes the first refill.
        start = now;
    }

    const bool isApplied = incrementBy >= 0 || count + incrementBy >= 0;
    if (incrementBy < 0 && isApplied) count += incrementBy;
    _freeRefills = count;
    _refillStartTime = start;
    _freeRefillRenewalRemainingTimeSpan = count < _maxFreeRefills ? nextRenewal - start : TimeSpan::Zero();
    return isApplied;
}

DateTime EnergyFreeRefills::RenewalAfter(DateTime reference) const {
    DateTime periodStart = reference.Date() + _refillIntervalOffset;
    // With an offset of 06:00 and a 24-hour interval, a reference at 05:00 on the 10th belongs to
    // the period begun on the 9th and renews at 06:00 on the 10th.
    if (periodStart > reference) periodStart -= TimeSpan::FromDays(1);
    return periodStart + _refillRenewalInterval;
}

}  // namespace karvex::economy
