#pragma once

#include <memory>
#include <string>

#include "base/signal.h"

namespace karvex::core {

/// The upgrade levels of an item's parts, by part name.
class IUpgrades {
public:
    virtual ~IUpgrades() = default;

    /// Part name, old level, new level.
    virtual Signal<const std::string&, int, int>& Changed() = 0;
    virtual int GetLevel(const std::string& name) const = 0;
    virtual void SetLevel(const std::string& name, int level) = 0;
    virtual int GetMaxLevel(const std::string& name) const = 0;
    virtual bool IsMaxedOut(const std::string& name) const = 0;
    virtual bool IsAllMaxedOut() const = 0;
    virtual bool CanUpgradeTo(const std::string& name, int level) const = 0;
    /// `exceeded` receives the number of levels that do not fit.
    virtual bool CanUpgrade(const std::string& name, int amount, int* exceeded = nullptr) const = 0;
    /// Without the listeners.
    virtual std::unique_ptr<IUpgrades> Clone() const = 0;
    virtual void Clear() = 0;
    virtual int Total() const = 0;
};

/// An item whose parts can be upgraded.
class IUpgradable {
public:
    virtual ~IUpgradable() = default;

    virtual IUpgrades& Upgrades() = 0;
};

}  // namespace karvex::core
