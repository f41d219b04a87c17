#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/field_traits.h"
#include "base/field_type.h"
#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"

namespace karvex::economy {

/// A list or map of a receipt that remembers whether the answer carried it, empty or not: the analytics form keeps an
/// empty one and leaves out one that the answer did not carry. A receipt made in code carries what it holds.
template <class Container>
struct Carried : Container {
    using Container::Container;
    Carried() = default;
    Carried(Container other) : Container(std::move(other)) {}
    Carried& operator=(Container other) {
        Container::operator=(std::move(other));
        return *this;
    }

    bool IsCarried() const { return carried || !this->empty(); }
    const Container& Items() const { return *this; }

    /// Read from an answer that held it.
    bool carried = false;
};

/// What the game server has just granted.
struct ClaimableReceipt {
    /// What the player receives in place of an item that they already own.
    struct CompensationReceipt {
        int gems = 0;
        std::int64_t gold = 0;
        int tokens = 0;

        void Describe(Fields& fields);
        std::string ToString() const;
    };

    /// One granted weapon, by its unique id.
    struct WeaponReceipt {
        std::string id;
        std::optional<CompensationReceipt> compensation;

        void Describe(Fields& fields);
    };

    /// One granted piece of gear.
    struct GearReceipt {
        std::string id;
        std::optional<CompensationReceipt> compensation;

        void Describe(Fields& fields);
    };

    /// One unit of a granted pattern or decal.
    struct TemporaryBoostReceipt {
        std::string id;
        std::optional<CompensationReceipt> compensation;

        void Describe(Fields& fields);
    };

    /// One granted mod.
    struct ModReceipt {
        std::string id;
        int level = 0;

        void Describe(Fields& fields);
    };

    /// It may carry both bullets and a compensation.
    struct SpecialBulletReceipt {
        std::string id;
        int amount = 0;
        std::optional<CompensationReceipt> compensation;

        void Describe(Fields& fields);
    };

    /// A receipt as the analytics events carry it: its boosts counted by id, split into patterns and decals. A member
    /// that the receipt does not have is left out when written.
    struct ClaimableReceiptAnalytics {
        struct IDAmountObject {
            std::string id;
            int amount = 0;

            void Describe(Fields& fields);
        };

        std::optional<std::vector<GearReceipt>> gears;
        std::optional<std::vector<ModReceipt>> mods;
        std::optional<std::vector<IDAmountObject>> patterns;
        std::optional<std::vector<IDAmountObject>> decals;
        std::optional<std::vector<WeaponReceipt>> weapons;
        int gems = 0;
        std::int64_t gold = 0;
        int tokens = 0;
        std::optional<OrderedMap<std::string, int>> currencies;
        std::optional<std::vector<SpecialBulletReceipt>> specialBullets;
        std::optional<std::vector<metagame::LootBoxOffer>> lootBoxes;

        void Describe(Fields& fields);
        /// With the absent members left out.
        JsonValue ToJson() const;
    };

    Carried<std::vector<GearReceipt>> gears;
    Carried<std::vector<ModReceipt>> mods;
    /// One entry for each unit.
    std::vector<TemporaryBoostReceipt> temporaryBoosts;
    Carried<std::vector<WeaponReceipt>> weapons;
    int gems = 0;
    std::int64_t gold = 0;
    int tokens = 0;
    Carried<OrderedMap<std::string, int>> currencies;
    Carried<std::vector<SpecialBulletReceipt>> specialBullets;
    Carried<std::vector<metagame::LootBoxOffer>> lootBoxes;

    void Describe(Fields& fields);

    bool HasWeaponRewards() const { return !weapons.empty(); }
    bool HasGearRewards() const { return !gears.empty(); }
    bool HasModsRewards() const { return !mods.empty(); }
    bool HasTemporaryBoostsRewards() const { return !temporaryBoosts.empty(); }
    bool HasTemporaryBoost() const { return HasTemporaryBoostsRewards(); }
    bool HasSpecialBulletsRewards() const { return !specialBullets.empty(); }
    bool HasSpecialBullets() const { return HasSpecialBulletsRewards(); }
    bool HasLootBoxes() const { return !lootBoxes.empty(); }
    bool HasGoldRewards() const { return gold > 0; }
    bool HasGemRewards() const { return gems > 0; }
    bool HasTokenRewards() const { return tokens > 0; }
    bool HasCurrencyRewards() const;
    bool IsEmpty() const;

    /// With the boosts counted as "patterns" and "decals"; a list that the receipt does not fill stays absent.
    ClaimableReceiptAnalytics ToAnalyticsFormat() const;
    std::string ToString() const;
};

}  // namespace karvex::economy

namespace karvex {

/// Read as its container is, and carried unless it is null or absent; written as its container is.
template <class Container>
struct FieldTraits<economy::Carried<Container>> {
    class Type final : public FieldType {
    public:
        bool Read(void* value, const JsonValue& json, FieldContext& context) const override {
            auto& list = *static_cast<economy::Carried<Container>*>(value);
            if (json.IsNull()) {
                list.clear();
                list.carried = false;
                return true;
            }
            const bool isRead = FieldTraits<Container>::Type().Read(static_cast<Container*>(&list), json, context);
            list.carried = list.carried || isRead;
            return isRead;
        }
        JsonValue Write(const void* value, FieldContext& context) const override {
            return FieldTraits<Container>::Type().Write(
                static_cast<const Container*>(static_cast<const economy::Carried<Container>*>(value)), context);
        }
        void Copy(void* target, const void* source, FieldContext& context) const override {
            auto& to = *static_cast<economy::Carried<Container>*>(target);
            const auto& from = *static_cast<const economy::Carried<Container>*>(source);
            FieldTraits<Container>::Type().Copy(static_cast<Container*>(&to), static_cast<const Container*>(&from),
                                                context);
            to.carried = from.carried;
        }
    };

    static const FieldType& Type() {
        static const class Type type;
        return type;
    }
};

}  // namespace karvex
