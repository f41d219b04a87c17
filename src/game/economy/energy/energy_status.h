#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"

namespace karvex::metagame {
struct EnergyStatus;
}

namespace karvex::store {
class TimeRechargeableItemData;
}

namespace karvex::economy {

/// How much of one energy the player has.
class IEnergyStatus {
public:
    virtual ~IEnergyStatus() = default;

    /// Old count, new count.
    virtual Signal<int, int>& EnergyChanged() = 0;
    /// The time to the next unit.
    virtual Signal<TimeSpan>& EnergyRechargeTimeChanged() = 0;

    virtual int Energy() const = 0;
    virtual int MaxEnergy() const = 0;
    virtual bool IsFull() const = 0;

    /// False, taking nothing, when there is too little.
    virtual bool SubtractEnergy(int amount) = 0;
    virtual void AddEnergy(int amount) = 0;
    virtual void Refill() = 0;
};

/// A status as the energy service drives it.
class IEnergyServiceStatus : public IEnergyStatus {
public:
    virtual void Sync(const metagame::EnergyStatus& status) = 0;
};

/// An energy that the service counts and recharges itself. It never exceeds its maximum.
class EnergyServiceStatus final : public IEnergyServiceStatus {
public:
    Signal<int, int>& EnergyChanged() override { return _energyChanged; }
    Signal<TimeSpan>& EnergyRechargeTimeChanged() override { return _energyRechargeTimeChanged; }
    int Energy() const override { return _energy; }
    int MaxEnergy() const override { return _maxEnergy; }
    bool IsFull() const override { return _energy >= _maxEnergy; }
    bool SubtractEnergy(int amount) override { return UpdateEnergy(-amount); }
    void AddEnergy(int amount) override { UpdateEnergy(amount); }
    void Refill() override { UpdateEnergy(_maxEnergy - _energy); }
    void Sync(const metagame::EnergyStatus& status) override;
    /// Counts the units recharged since the start, then applies the change; false, changing nothing more, when too
    /// little is left for a spend. The energy's once-a-second check calls it with 0.
    bool UpdateEnergy(int incrementBy);

private:
    int RechargedBy(DateTime now) const;
    void SetEnergy(int energy);
    void UpdateRemainingTime(DateTime now);

    Signal<int, int> _energyChanged;
    Signal<TimeSpan> _energyRechargeTimeChanged;
    int _energy = 0;
    int _maxEnergy = 0;
    DateTime _startTime;  // of the unit that is recharging
    TimeSpan _rechargeInterval;
    TimeSpan _rechargeRemainingTimeSpan;
};

/// The energy of a game mode, whose owner recharges and saves the item. Additions may exceed the maximum.
class EnergyItemStatus final : public Tracked, public IEnergyServiceStatus {
public:
    /// A local count ignores the server's.
    EnergyItemStatus(store::TimeRechargeableItemData& item, bool statusIsLocal);
    ~EnergyItemStatus() override { Dispose(); }

    Signal<int, int>& EnergyChanged() override { return _energyChanged; }
    Signal<TimeSpan>& EnergyRechargeTimeChanged() override { return _energyRechargeTimeChanged; }
    int Energy() const override;
    int MaxEnergy() const override;
    bool IsFull() const override { return Energy() >= MaxEnergy(); }
    bool SubtractEnergy(int amount) override;
    void AddEnergy(int amount) override;
    void Refill() override;
    void Sync(const metagame::EnergyStatus& status) override;
    /// Stops forwarding the item's events.
    void Dispose();

private:
    Signal<int, int> _energyChanged;
    Signal<TimeSpan> _energyRechargeTimeChanged;
    Ref<store::TimeRechargeableItemData> _item;
    bool _statusIsLocal;
};

}  // namespace karvex::economy
