#pragma once

#include "base/date_time.h"

namespace karvex::metagame {
struct EnergyStatus;
}

namespace karvex::economy {

/// The refills of one energy that cost nothing.
class IEnergyFreeRefills {
public:
    virtual ~IEnergyFreeRefills() = default;

    virtual int FreeRefills() const = 0;
    /// 0 for an energy that never has any.
    virtual int MaxFreeRefills() const = 0;
    /// The length of the running period; zero while the pool is full.
    virtual TimeSpan FreeRefillRenewalRemainingTimeSpan() const = 0;
    /// From now; negative between the renewal's moment and the next update.
    virtual TimeSpan NextRenewal() const = 0;
    virtual bool IsFull() const = 0;
    virtual bool IsEmpty() const = 0;

    /// Whether there was one to take.
    virtual bool Decrement() = 0;
};

/// The pool as the server last told it, filled again whole at a time of day. Empty until the first sync.
class EnergyFreeRefills final : public IEnergyFreeRefills {
public:
    int FreeRefills() const override { return _freeRefills; }
    int MaxFreeRefills() const override { return _maxFreeRefills; }
    TimeSpan FreeRefillRenewalRemainingTimeSpan() const override { return _freeRefillRenewalRemainingTimeSpan; }
    TimeSpan NextRenewal() const override;
    bool IsFull() const override { return _freeRefills >= _maxFreeRefills; }
    bool IsEmpty() const override { return _freeRefills < 1; }
    bool Decrement() override { return UpdateRefill(-1); }

    void Sync(const metagame::EnergyStatus& status);
    /// Renews the pool if that is due, then applies the change. False when too few are left for it.
    bool UpdateRefill(int incrementBy);

private:
    DateTime RenewalAfter(DateTime reference) const;

    int _freeRefills = 0;
    int _maxFreeRefills = 0;
    TimeSpan _refillRenewalInterval;
    DateTime _refillStartTime;
    TimeSpan _refillIntervalOffset;  // from midnight UTC
    TimeSpan _freeRefillRenewalRemainingTimeSpan;
};

}  // namespace karvex::economy
