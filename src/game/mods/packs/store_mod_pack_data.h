#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/mods/model/mod_item.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex {
class Image;
}
namespace karvex::gear {
class GearData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::mods {

class ModData;

/// A box that gave mods.
class IModPackGatcha {
public:
    virtual ~IModPackGatcha() = default;
    virtual const std::vector<ModItemPtr>& AwardedMods() const = 0;
};

/// A mod box whose contents the game server draws: a few mods, or its weapon.
class StoreModPackData : public store::StoreItemPackData, public IModPackGatcha, public store::IRandomItem {
public:
    Signal<StoreModPackData&> BoughtModPack;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Upper case, with the amount and the level range.
    std::string BoxDescription() const;
    bool LogAnalytics() const { return _logAnalytics; }
    int Amount() const { return _amount; }
    /// What the server is asked to open: "unit" or "treasure".
    std::string PackType() const { return _amount == 1 ? "unit" : "treasure"; }
    int MinModLevel() const { return _minModLevel; }
    int MaxModLevel() const { return _maxModLevel; }
    const std::vector<Ref<ModData>>& ModList() const { return _modList; }
    const std::vector<Ref<ModData>>& ModGatchaList() const { return _modList; }
    bool GotWeapon() const { return _gotWeapon; }
    const std::vector<ModItemPtr>& AwardedMods() const override { return _awardedMods; }
    Ref<weapons::WeaponData> GatchaWeapon() const;
    float WeaponDropChance() const { return _useCustomChance ? _customWeaponChance : _percentWeaponDropChance; }
    bool UseCustomChance() const { return _useCustomChance; }
    /// The setters of the custom chances are for the content, which writes them; nothing in the game does at run
    /// time, and the opening itself uses the percent fields.
    void SetUseCustomChance(bool use) { _useCustomChance = use; }
    float CustomWeaponChance() const { return _customWeaponChance; }
    void SetCustomWeaponChance(float chance);

    std::optional<int> HardCurrencyCost() const override;
    bool IsAffectedByMultiplier() const override;
    float SoftCostCurrencyMultiplier() const override;
    float HardCostCurrencyMultiplier() const override;
    float PvPCostCurrencyMultiplier() const override;
    /// The cost multiplier of the player's patent for mod boxes.
    float GetCostCurrencyMultiplierByCurrency(economy::CurrencyMultiplierManager::CurrencyType currency) const;
    bool CanBuyApply(int quantity) const override;
    /// Applies the pack's contents only when the weapon came: the mods were given when the box was opened.
    void BuyApply(int quantity) override;
    /// Opens the box on the game server; the answer says whether it succeeded.
    void AsyncBuyApply(std::function<void(bool)> callback);
    /// Every mod of the box at that level, free.
    void ForceApply(int level);
    void SetAwardedMods(std::vector<ModItemPtr> mods) { _awardedMods = std::move(mods); }
    void SetGotWeapon(bool gotWeapon) { _gotWeapon = gotWeapon; }
    /// The mod manager's draws, over a list of mods.
    static Ref<ModData> PickRandomModData(const std::vector<Ref<ModData>>& list);
    static std::vector<Ref<ModData>> PickMultipleRandMods(const std::vector<Ref<ModData>>& list, int amount);
    std::vector<store::PackItem> AwardedItems() const override;
    void SetModPackUiIcon(const Ref<Image>& image) const;

private:
    std::string _boxDescriptionKey;
    bool _logAnalytics = true;
    std::string _boxIconName;
    int _amount = 1;
    int _minModLevel = 1;
    int _maxModLevel = 20;
    float _percentWeaponDropChance = 0.5F;
    std::vector<Ref<ModData>> _modList;
    bool _gotWeapon = false;
    std::vector<ModItemPtr> _awardedMods;
    bool _useCustomChance = false;
    float _customWeaponChance = 0;
};

/// A box of the tournament that is opened on the device: its weapon, or gear, or mods.
class StoreModGearPackData : public store::StoreItemPackData, public IModPackGatcha, public store::IRandomItem {
public:
    Signal<StoreModGearPackData&> BoughtModGearPack;

    void Describe(Fields& fields) override;

    std::string BoxDescription() const;
    bool LogAnalytics() const { return _logAnalytics; }
    Ref<weapons::WeaponData> GatchaWeapon() const;
    bool GotWeapon() const { return _gotWeapon; }
    const std::vector<Ref<gear::GearData>>& GearGatchaList() const { return _gearList; }
    const Ref<gear::GearData>& AwardedGear() const { return _awardedGear; }
    bool GotGear() const { return _gotGear; }
    const std::vector<ModItemPtr>& AwardedMods() const override { return _awardedMods; }
    const std::vector<Ref<ModData>>& ModGatchaList() const { return _modList; }
    float WeaponDropChance() const { return _useWeaponCustomChance ? _customWeaponChance : _percentWeaponDropChance; }
    float GearDropChance() const { return _useGearCustomChance ? _customGearChance : _percentGearDropChance; }
    bool UseWeaponCustomChance() const { return _useWeaponCustomChance; }
    /// As for the server's box, the chances' setters are for the content.
    void SetUseWeaponCustomChance(bool use) { _useWeaponCustomChance = use; }
    float CustomWeaponChance() const { return _customWeaponChance; }
    void SetCustomWeaponChance(float chance);
    bool UseGearCustomChance() const { return _useGearCustomChance; }
    void SetUseGearCustomChance(bool use) { _useGearCustomChance = use; }
    float CustomGearChance() const { return _customGearChance; }
    void SetCustomGearChance(float chance);

    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;
    /// The mod manager's draws, over a list of mods, and the gear manager's over a list of gear.
    static Ref<ModData> PickRandomModData(const std::vector<Ref<ModData>>& list);
    static std::vector<Ref<ModData>> PickMultipleRandMods(const std::vector<Ref<ModData>>& list, int amount);
    static Ref<gear::GearData> PickRandomGear(const std::vector<Ref<gear::GearData>>& list);
    void TriggerBoughtModGearPack() { BoughtModGearPack(*this); }
    std::vector<store::PackItem> AwardedItems() const override;
    void SetModPackUiIcon(const Ref<Image>& image) const;

private:
    std::string _boxDescriptionKey;
    bool _logAnalytics = true;
    std::string _boxIconName;
    float _percentWeaponDropChance = 0;
    bool _gotWeapon = false;
    bool _useWeaponCustomChance = false;
    float _customWeaponChance = 0;
    float _percentGearDropChance = 0;
    std::vector<Ref<gear::GearData>> _gearList;
    Ref<gear::GearData> _awardedGear;
    bool _gotGear = false;
    bool _useGearCustomChance = false;
    float _customGearChance = 0;
    int _modAmount = 1;
    int _minModLevel = 1;
    int _maxModLevel = 20;
    std::vector<Ref<ModData>> _modList;
    std::vector<ModItemPtr> _awardedMods;
};

}  // namespace karvex::mods
