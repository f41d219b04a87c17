#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "framework/core/save/saveable.h"

namespace karvex::core {

class IUpgradable;
class IUpgrades;

/// The keys of an item's section. It stands beside the class rather than in it: nested, it would hide the keys that
/// each kind of item declares for its own members, in that kind's code.
KARVEX_ENUM(LongItemSaveTag, Amount, LongAmount);

/// Something the player can own and count. The amount is run-time state: it is saved, and never clamped by its setter.
class LongItemData : public Asset, public ISaveable {
public:
    using IUpgradable = core::IUpgradable;
    using IUpgrades = core::IUpgrades;

    /// The key's text; the number of a value that has no name.
    static std::string St(LongItemSaveTag tag) { return EnumName(tag); }

    /// Old amount, new amount.
    Signal<std::int64_t, std::int64_t> LongAmountChanged;

    void Describe(Fields& fields) override;

    /// The title's text key.
    const std::string& RawTitle() const { return _title; }
    /// In the player's language: Localization::Get, reached through the translator that localization sets, since the
    /// core lies beneath it.
    std::string Title() const;
    void SetTitle(std::string newTitle) { _title = std::move(newTitle); }
    const std::string& UniqueId() const { return _uniqueId; }
    /// For items made from configuration rather than authored, such as loot boxes, whose id comes from their record.
    void SetUniqueId(std::string id) { _uniqueId = std::move(id); }

    std::int64_t LongAmount() const { return _longAmount; }
    void SetLongAmount(std::int64_t amount);
    void SetLongAmountSilent(std::int64_t amount, bool applyClamp);
    virtual std::int64_t LongMaxQuantity() const { return std::numeric_limits<std::int64_t>::max(); }

    bool Owned() const { return _longAmount > 0; }
    bool IsMaxedOut() const { return _longAmount >= LongMaxQuantity(); }
    /// `exceeded` receives what would not fit.
    bool CanAdd(std::int64_t amount, std::int64_t* exceeded = nullptr) const;

    /// Drops the subscribers of LongAmountChanged and silently sets the amount to 0.
    virtual void Clear();

    SaveValue Save(const SaveDocument& document) override;
    void Load(const SaveValue& value, const SaveDocument& document) override;

    void OnUnloaded() override;

protected:
    virtual void OnLongAmountChanged(std::int64_t oldAmount, std::int64_t newAmount);
    /// For the members that a kind of item adds to its section.
    virtual void SaveTo(SaveObject& /*save*/, const SaveDocument&) {}
    virtual void LoadFrom(const SaveObject& /*save*/, const SaveDocument&) {}

private:
    std::string _title;
    std::string _uniqueId;
    std::int64_t _longAmount = 0;
};

/// An item whose amount is also seen as its low 32 bits.
class ItemData : public LongItemData {
public:
    /// Both are raised before LongAmountChanged, in this order.
    Signal<int, int> AmountChanged;
    Signal<ItemData&, int, int> ItemAmountChanged;

    int Amount() const { return static_cast<int>(LongAmount()); }
    void SetAmount(int amount) { SetLongAmount(amount); }
    /// Meaningful only for the kinds of item whose maximum fits in 32 bits.
    int MaxQuantity() const { return static_cast<int>(LongMaxQuantity()); }

protected:
    void OnLongAmountChanged(std::int64_t oldAmount, std::int64_t newAmount) override;
    virtual void OnAmountChanged(int oldAmount, int newAmount);
};

/// An item whose maximum is set in its asset.
class GenericItemData : public ItemData {
public:
    void Describe(Fields& fields) override;
    std::int64_t LongMaxQuantity() const override { return _maxQuantity; }

private:
    int _maxQuantity = std::numeric_limits<int>::max();
};

/// Those of the items (pointers or Refs) that the player owns, in their order: the items' Owned extension, named
/// apart from each item's own Owned() so that a call inside an item's class cannot mean the other.
/// Collected at once rather than followed lazily: callers pass the lists that their own getters return, which a lazy
/// view would outlive.
template <class Items>
auto OwnedItems(const Items& items) {
    std::vector<std::remove_cvref_t<decltype(*items.begin())>> owned;
    for (const auto& item : items) {
        if (item->Owned()) owned.push_back(item);
    }
    return owned;
}

}  // namespace karvex::core
