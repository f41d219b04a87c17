/*
 * Implements two kinds of mod box sold in the store, and what opening them gives. The first asks
 * the mod manager to make the purchase and records the result when the answer comes back; the
 * second draws its result on the device, trying a weapon, then gear, then mods. Both keep the
 * outcome of the latest opening in their own fields, and `AwardedItems` reads it from there, so it
 * is meaningful only once an opening has finished. Icons, descriptions and prices don't depend on
 * an opening.
 */
#include "game/mods/packs/store_mod_pack_data.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/content/content_check.h"
#include "engine/math/random.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/image.h"
#include "framework/localization/localization.h"
#include "game/analytics/mod_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::mods {

KARVEX_ASSET(StoreModPackData);
KARVEX_ASSET(StoreModGearPackData);

using localization::Localization;
using Multipliers = economy::CurrencyMultiplierManager;

// The packs are assets, read and checked also where no application runs (the content checks): there the managers
// that the application holds are missing, and a pack then draws, opens and shows nothing rather than fail.
namespace {

// Image and name are taken by value, since the routine goes on across frames after its caller has
// returned. It asks for the texture once a frame until the bundles deliver it.
Routine ShowIconWhenLoaded(Ref<Image> image, std::string name) {
    bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
    if (!bundles) co_return;
    Ref<Texture> texture;
    while (!(texture = bundles->LoadAsset<Texture>(name))) co_await NextFrame();
    // The card may have closed while its icon was loading.
    if (image) image->SetTexture(texture);
}

void StartIcon(const Ref<Image>& image, const std::string& name) {
    // A box without an icon name, or a card without its widget, has nothing to wait for: the routine would ask the
    // bundles every frame for as long as the game runs.
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (manager && image && !name.empty()) manager->StartRoutine(ShowIconWhenLoaded(image, name));
}

// Chances are percentages here, not fractions: 130 becomes 100 and -5 becomes 0. The custom chance
// setters go through this, while values read by `Describe` do not.
float ClampChance(float chance) {
    return std::clamp(chance, 0.0F, 100.0F);
}

/// The pack's entries, without a weapon or gear that the last opening did not give.
template <class Pack>
std::vector<store::PackItem> Awarded(const Pack& pack, bool gotWeapon, bool gotGear) {
    // Only weapons and gear are filtered; other entries stay, in pack order. From a weapon, a gear
    // item and coins, with no weapon won but gear won, the gear and the coins remain.
    std::vector<store::PackItem> items;
    for (const store::PackItem& entry : pack.Items()) {
        const auto* item = entry.Item().Get();
        if (dynamic_cast<const weapons::WeaponData*>(item) && !gotWeapon) continue;
        if (dynamic_cast<const gear::GearData*>(item) && !gotGear) continue;
        items.push_back(entry);
    }
    return items;
}

// With `onlyFirstEntry` a weapon counts only at the head of the pack: for gear followed by a
// weapon the result is null, while a full search finds the weapon.
template <class Pack>
Ref<weapons::WeaponData> FirstWeapon(const Pack& pack, bool onlyFirstEntry) {
    for (const store::PackItem& entry : pack.Items()) {
        if (auto* weapon = entry.Item().template As<weapons::WeaponData>()) return weapon;
        if (onlyFirstEntry) break;
    }
    return nullptr;
}

Ref<ModData> DrawMod(const std::vector<Ref<ModData>>& list) {
    const ModManager* manager = app::Holdings::Find<ModManager>();
    return manager ? manager->PickRandomModData(list) : nullptr;
}

std::vector<Ref<ModData>> DrawMods(const std::vector<Ref<ModData>>& list, int amount) {
    const ModManager* manager = app::Holdings::Find<ModManager>();
    return manager ? manager->PickMultipleRandMods(list, amount) : std::vector<Ref<ModData>>{};
}

}  // namespace

Ref<ModData> StoreModPackData::PickRandomModData(const std::vector<Ref<ModData>>& list) {
    return DrawMod(list);
}

std::vector<Ref<ModData>> StoreModPackData::PickMultipleRandMods(const std::vector<Ref<ModData>>& list, int amount) {
    return DrawMods(list, amount);
}

Ref<ModData> StoreModGearPackData::PickRandomModData(const std::vector<Ref<ModData>>& list) {
    return DrawMod(list);
}

std::vector<Ref<ModData>> StoreModGearPackData::PickMultipleRandMods(const std::vector<Ref<ModData>>& list,
                                                                     int amount) {
    return DrawMods(list, amount);
}

// Null means that there is no gear manager or that its draw gave nothing, so callers have to check
// the result.
Ref<gear::GearData> StoreModGearPackData::PickRandomGear(const std::vector<Ref<gear::GearData>>& list) {
    const gear::GearManager* gear = app::Holdings::Find<gear::GearManager>();
    return gear ? gear->PickRandomGear(list) : nullptr;
}

void StoreModPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("_boxDescriptionKey", _boxDescriptionKey);
    fields("_logAnalytics", _logAnalytics);
    fields("_boxIconName", _boxIconName);
    fields("_amount", _amount);
    fields("_minModLevel", _minModLevel);
    fields("_maxModLevel", _maxModLevel);
    fields("_percentWeaponDropChance", _percentWeaponDropChance);
    fields("_modList", _modList);
    fields("_useCustomChance", _useCustomChance);
    fields("_customWeaponChance", _customWeaponChance);
}

void StoreModPackData::CheckContent(ContentReport& report) {
    StoreItemPackData::CheckContent(report);
    report.RequireText(_boxDescriptionKey);
}

// The translated text receives its values by position: amount, lowest level, highest level. A
// change of order here would have to be made in every translation.
std::string StoreModPackData::BoxDescription() const {
    return ToUpper(Localization::Format(_boxDescriptionKey, _amount, _minModLevel, _maxModLevel));
}

// Looks at the first entry alone, unlike `CanBuyApply` below and the gear box, which search the
// whole pack.
Ref<weapons::WeaponData> StoreModPackData::GatchaWeapon() const {
    return FirstWeapon(*this, true);
}

void StoreModPackData::SetCustomWeaponChance(float chance) {
    _customWeaponChance = ClampChance(chance);
}

bool StoreModPackData::IsAffectedByMultiplier() const {
    return Multipliers::IsFeatureEnabled(Multipliers::Feature::modBoxes);
}

float StoreModPackData::GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType currency) const {
    const Multipliers* multipliers = app::Holdings::Find<Multipliers>();
    // Without the manager the factor is 1, which leaves the price as configured.
    return multipliers ? multipliers->GetMultiplierBasedOnPatent(currency, Multipliers::MultiplierType::Cost,
                                                                 Multipliers::Feature::modBoxes)
                       : 1.0F;
}

float StoreModPackData::SoftCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Soft);
}

float StoreModPackData::HardCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Hard);
}

float StoreModPackData::PvPCostCurrencyMultiplier() const {
    return GetCostCurrencyMultiplierByCurrency(Multipliers::CurrencyType::Token);
}

std::optional<int> StoreModPackData::HardCurrencyCost() const {
    const std::optional<int> price = StoreInfo().HardCurrencyCost();
    // A box with no gem price stays without one, which is different from a price of 0.
    if (!price) return std::nullopt;
    // The fraction is cut off after multiplying: 99 at a factor of 0.5 is 49.5 and costs 49.
    return TruncateToInt(static_cast<float>(*price) * HardCostCurrencyMultiplier());
}

bool StoreModPackData::CanBuyApply(int quantity) const {
    const gear::GearManager* gear = app::Holdings::Find<gear::GearManager>();
    if (!gear || !gear->ShouldShow()) return false;
    // A box without a weapon, or whose weapon is already owned, can be bought as soon as gear is
    // shown. Only a weapon not yet owned has a say of its own, through its `CanBuyApply`.
    const Ref<weapons::WeaponData> weapon = FirstWeapon(*this, false);
    if (!weapon) return true;
    if (weapon->Amount() != 0) return true;
    return weapon->CanBuyApply(quantity);
}

void StoreModPackData::BuyApply(int quantity) {
    // The flag comes from the last `AsyncBuyApply`, so that has to have answered before this is
    // called. After an opening that gave mods, nothing is added here.
    if (!_gotWeapon) return;
    // The box's contents as any pack's, but for its weapon: the server's answer has given that already
    // (`ModManager::GiveModPack`), and a second copy would count a weapon twice that can be owned once.
    for (int opened = 0; opened < quantity; ++opened) {
        for (const store::PackItem& entry : Items()) {
            if (!entry.Item() || entry.Item().As<weapons::WeaponData>()) continue;
            // Adds to what the player holds: two boxes with an entry of 50 take a holding of 100
            // to 200.
            entry.Item()->SetLongAmount(entry.Item()->LongAmount() + entry.Amount());
        }
    }
}

void StoreModPackData::AsyncBuyApply(std::function<void(bool)> callback) {
    // The old result is cleared before the request goes out, so a failed opening, or one still
    // waiting, doesn't report the previous box's contents.
    _gotWeapon = false;
    _awardedMods = {};
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (!manager) {
        if (callback) callback(false);
        return;
    }
    Ref<StoreModPackData> self = this;
    manager->PurchaseMod(PackType(),
                         [self, callback = std::move(callback)](const std::vector<ModItemPtr>& mods,
                                                                const Ref<weapons::WeaponData>& weapon, bool success) {
                             // The answer may come when the pack is gone, so the reference is
                             // tested again. In that case the callback hears false even if the
                             // purchase went through.
                             if (success && self) {
                                 // An opening counts as a weapon or as mods, not both: when a
                                 // weapon comes back, the mod list stays empty.
                                 if (weapon) {
                                     self->_gotWeapon = true;
                                 } else {
                                     self->_awardedMods = mods;
                                 }
                                 // The result is stored before analytics and `BoughtModPack` run,
                                 // since both are handed the pack and may read it. The caller's
                                 // callback comes last.
                                 if (self->_logAnalytics) analytics::ModAnalytics::LogOpenGatchaBox(*self);
                                 self->BoughtModPack(*self);
                             }
                             if (callback) callback(success && self);
                         });
}

void StoreModPackData::ForceApply(int level) {
    if (ModManager* manager = app::Holdings::Find<ModManager>())
        _awardedMods = manager->AddOwnedModList(_modList, level);
    _gotWeapon = false;
}

std::vector<store::PackItem> StoreModPackData::AwardedItems() const {
    // This box records no result for gear, so gear entries are passed as given and stay in the
    // list.
    return Awarded(*this, _gotWeapon, true);
}

void StoreModPackData::SetModPackUiIcon(const Ref<Image>& image) const {
    StartIcon(image, _boxIconName);
}

void StoreModGearPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("_boxDescriptionKey", _boxDescriptionKey);
    fields("_logAnalytics", _logAnalytics);
    fields("_boxIconName", _boxIconName);
    fields("_percentWeaponDropChance", _percentWeaponDropChance);
    fields("_useWeaponCustomChance", _useWeaponCustomChance);
    fields("_customWeaponChance", _customWeaponChance);
    fields("_percentGearDropChance", _percentGearDropChance);
    fields("_gearList", _gearList);
    fields("_useGearCustomChance", _useGearCustomChance);
    fields("_customGearChance", _customGearChance);
    fields("_modAmount", _modAmount);
    fields("_minModLevel", _minModLevel);
    fields("_maxModLevel", _maxModLevel);
    fields("_modList", _modList);
}

std::string StoreModGearPackData::BoxDescription() const {
    return ToUpper(Localization::Format(_boxDescriptionKey, _modAmount, _minModLevel, _maxModLevel));
}

Ref<weapons::WeaponData> StoreModGearPackData::GatchaWeapon() const {
    return FirstWeapon(*this, false);
}

void StoreModGearPackData::SetCustomWeaponChance(float chance) {
    _customWeaponChance = ClampChance(chance);
}

void StoreModGearPackData::SetCustomGearChance(float chance) {
    _customGearChance = ClampChance(chance);
}

// The quantity plays no part; the box can be bought whenever the tournament can be shown.
bool StoreModGearPackData::CanBuyApply(int) const {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament && tournament->CanShow();
}

// One opening gives a weapon, gear or mods, and each later stage is reached only when the earlier
// one gave nothing. The gear chance therefore applies to what the weapon roll leaves: with 10 for
// the weapon and 20 for gear, gear comes in 18 of 100 openings on average and mods in 72, as long
// as both a weapon and gear are still missing.
void StoreModGearPackData::BuyApply(int quantity) {
    // The results speak of this opening only: left from the last one, a weapon opening would still report that one's
    // gear, and a weapon or gear opening that one's mods.
    _gotWeapon = false;
    _gotGear = false;
    _awardedGear = nullptr;
    _awardedMods = {};
    // A weapon already owned is not rolled for at all, and the opening goes straight on to gear.
    if (const Ref<weapons::WeaponData> weapon = GatchaWeapon(); weapon && weapon->Amount() == 0) {
        if (Random::Value() <= _percentWeaponDropChance / 100) {
            _gotWeapon = true;
            weapon->BuyApply(quantity);
            // Fired after the result fields are set and before returning, so that listeners can
            // read this opening's outcome.
            TriggerBoughtModGearPack();
            return;
        }
    }
    _gotGear = false;
    // Empty references in the list don't count as missing gear. Once all the listed gear is owned,
    // the roll is skipped and the box gives mods.
    const bool someGearMissing =
        std::ranges::any_of(_gearList, [](const Ref<gear::GearData>& gear) { return gear && gear->Amount() < 1; });
    if (someGearMissing && Random::Value() <= _percentGearDropChance / 100) {
        // Without the gear manager a won roll is not lost: the opening falls through to the mods.
        if (app::Holdings::Find<gear::GearManager>()) {
            _gotGear = true;
            // The draw gives none only when every listed item is owned, which the roll above has ruled out; the check
            // stays so that a draw that still misses gives nothing rather than fails.
            _awardedGear = PickRandomGear(_gearList);
            if (_awardedGear) _awardedGear->BuyApply(quantity);
            TriggerBoughtModGearPack();
            return;
        }
    }
    _awardedMods = {};
    ModManager* manager = app::Holdings::Find<ModManager>();
    // Here the opening ends with no mods and without the bought signal.
    if (!manager) return;
    if (_modAmount > 1) {
        for (const Ref<ModData>& mod : PickMultipleRandMods(_modList, _modAmount)) {
            // Each mod rolls its own level. The upper bound is the highest level plus one, so
            // levels 1 to 3 are asked for as `Range(1, 4)`.
            _awardedMods.push_back(ModItem::Create(mod, Random::Range(_minModLevel, _maxModLevel + 1), 0, 1, -1));
        }
        manager->AddOwnedModList(_awardedMods);
    } else if (const Ref<ModData> mod = PickRandomModData(_modList)) {
        // Rolled once and kept, because it is used twice: for the entry shown as awarded and for
        // the mod added to the owned ones. Two rolls could show the player one level and grant
        // another.
        const int level = Random::Range(_minModLevel, _maxModLevel + 1);
        _awardedMods.push_back(ModItem::Create(mod, level, 0, 1, -1));
        manager->AddOwnedMod(*mod, level, 0);
    }
    // Also reached when the draw gave no mod; listeners then find an empty list of awarded mods.
    TriggerBoughtModGearPack();
}

std::vector<store::PackItem> StoreModGearPackData::AwardedItems() const {
    // Filters the pack's own entries only. The drawn gear and mods are kept apart, in
    // `_awardedGear` and `_awardedMods`, and are not merged in here.
    return Awarded(*this, _gotWeapon, _gotGear);
}

void StoreModGearPackData::SetModPackUiIcon(const Ref<Image>& image) const {
    StartIcon(image, _boxIconName);
}

}  // namespace karvex::mods
