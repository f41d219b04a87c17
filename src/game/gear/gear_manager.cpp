/*
 * Keeps the gear a player owns and wears, with one pattern and one decal, and announces each
 * change through signals. InitStore wipes what an earlier session left on the shared assets, so it
 * has to run before OnStart, which looks at ownership to decide whether to dress a new character.
 * Ownership is an amount on the catalogue's assets, while what is worn is a map by slot. Equipping
 * goes through PutOn, which changes the map, and then through OnGearChanged, which computes the
 * rating from that map. The boost assets are loaded on first use, and equipping one is left to the
 * boost manager.
 */
#include "game/gear/gear_manager.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_global_config_data.h"
#include "game/gear/gear_merge_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/gear/temporary_boost_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/store.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearManager);

namespace {

// Returns the first match in list order, or null. It hands back a Ref of its own, so the result
// stays valid when the list was a temporary one, as in GetBoostById.
template <class Item>
Ref<Item> FindById(const std::vector<Ref<Item>>& items, std::string_view id) {
    const auto found = std::ranges::find_if(items, [&](const Ref<Item>& item) { return item->UniqueId() == id; });
    return found == items.end() ? nullptr : *found;
}

/// Skips the names that have no asset.
template <class Boost>
std::vector<Ref<Boost>> LoadBoostAssets(Ref<Boost> (*load)(const std::string&), const std::vector<std::string>& names) {
    std::vector<Ref<Boost>> boosts;
    for (const std::string& name : names) {
        if (const Ref<Boost> boost = load(name)) boosts.push_back(boost);
    }
    return boosts;
}

// Climbs from level 0 and stops at the first level whose next upgrade asks for a higher patent. If
// the steps from 0, 1 and 2 are within reach and the one from 3 is not, the climb ends at level 3.
int HighestRatingAt(const GearData& gear, pvp::Patent patent) {
    // Gear without a base rating counts as 0, whatever its upgrades would add.
    if (gear.BaseRating() < 1) return 0;
    const GearGlobalConfigData& config = GearGlobalConfigData::Get();
    int level = 0;
    // The level check comes first, so no patent is looked up for going on from the last level.
    while (level < gear.Upgrade().MaxLevel() &&
           patent >= config.GetPatentRequiredForUpgradeSpecificLevel(gear, level)) {
        ++level;
    }
    return gear.Upgrade().GetUpgradeLevelForLevel(level);
}

}  // namespace

GearManager::GearManager() = default;
GearManager::~GearManager() = default;

void GearManager::GearLocalization::Describe(Fields& fields) {
    fields("_gearSlot", _gearSlot);
    fields("_localizationKey", _localizationKey);
}

void GearManager::Describe(Fields& fields) {
    fields("_globalGearConfig", _globalGearConfig);
    // Required, as AllGearList follows this reference without a check.
    fields.Required("_gearListData", _gearListData);
    fields("_allGearNamesList", _allGearNamesList);
    fields("_allGearPacks", _allGearPacks);
    fields("_slotsLocalization", _slotsLocalization);
    fields("_allPatternsNamesList", _allPatternsNamesList);
    fields("_allDecalsNamesList", _allDecalsNamesList);
}

// Gear and its upgrade are registered separately, since each is bought on its own. Listing the
// boosts here also loads their assets for the first time.
void GearManager::InitStore() {
    store::Store& store = App::Store();
    // The assets outlive a restart, and must not bring the previous player's gear along.
    for (const Ref<GearData>& gear : AllGearList()) {
        gear->Clear();
        store.Register(*gear);
        store.Register(gear->Upgrade());
    }
    for (const auto& pack : _allGearPacks) store.Register(*pack);
    for (const Ref<TemporaryBoostData>& boost : AllTemporaryBoosts()) {
        boost->Clear();
        store.Register(*boost);
    }
}

void GearManager::OnStart() {
    // Any owned item counts here, the basic tier included, so a player who has been dressed once
    // is not dressed again.
    if (OwnedGear().empty()) DressNewCharacter();
    CheckTemporaryBoosts();
    // The store's event drops this handler by itself when the manager is destroyed.
    App::Store().ItemBought.Subscribe(this, &GearManager::OnItemBought);
}

// The store reports every kind of purchase, and the cast lets only gear through. Listeners of
// GearBought hear of the purchase before the events of putting the item on.
void GearManager::OnItemBought(store::IBuyable& item, int, store::Currency currency) {
    if (auto* gear = dynamic_cast<GearData*>(&item)) {
        GearBought(*gear, currency);
        EquipGear(gear);
    }
}

const GearManager::GearList& GearManager::AllGearList() const {
    return _gearListData->AllGears();
}

GearManager::GearList GearManager::OwnedGear() const {
    return core::OwnedItems(AllGearList());
}

// Tier 0 is left out because SetDefaultGear gives all of it to a new character.
bool GearManager::OwnsAny() const {
    return std::ranges::any_of(AllGearList(),
                               [](const Ref<GearData>& gear) { return gear->Owned() && gear->Tier() > 0; });
}

GearManager::GearList GearManager::GetDefaultGears() const {
    GearList defaults = AllGearList();
    std::erase_if(defaults, [](const Ref<GearData>& gear) { return !gear->IsDefault(); });
    return defaults;
}

// The stable sort keeps the catalogue's order within a slot and emplace keeps the first entry, so
// of two defaults for one slot the earlier one wins and only that one is granted.
GearSet GearManager::GetDefaultGearPerSlot() const {
    GearList defaults = GetDefaultGears();
    std::ranges::stable_sort(defaults, {}, [](const Ref<GearData>& gear) { return gear->Slot(); });
    GearSet perSlot;
    for (const Ref<GearData>& gear : defaults) {
        // PutOn refuses gear that is not owned, so a default must be owned before it can stand in
        // for something else. No ownership event is raised for this.
        if (perSlot.emplace(gear->Slot(), gear).second && !gear->Owned()) gear->SetAmount(1);
    }
    return perSlot;
}

Ref<GearData> GearManager::FindGear(std::string_view id) const {
    return FindById(AllGearList(), id);
}

Ref<GearData> GearManager::GetGearFromId(const std::string& id) const {
    return FindGear(GearMergeManager::Instance().TranslateId(id));
}

// Looks the ids up as they are, without the translation that GetGearFromId does. Unknown ids are
// skipped, so the result can be shorter than the input and positions need not match.
GearManager::GearList GearManager::GetGearDataByIdBulk(const std::vector<std::string>& ids) const {
    GearList found;
    for (const std::string& id : ids) {
        if (const Ref<GearData> gear = FindGear(id)) found.push_back(gear);
    }
    return found;
}

void GearManager::AddOwnedGear(GearData& gear) {
    if (gear.Tier() > 0 && gear.CanAdd(1)) SetOwned(gear, true);
}

void GearManager::RemoveOwnedGear(GearData& gear) {
    if (gear.Tier() <= 0) return;
    // Taken off while still owned, so the slot has its replacement before the amount drops to 0.
    UnequipGear(gear);
    SetOwned(gear, false);
}

// The variants are brought in line before the event, so a listener sees all the amounts settled.
// The event names only the item passed in.
void GearManager::SetOwned(GearData& gear, bool owned) {
    gear.SetAmount(owned ? 1 : 0);
    if (gear.Ethnicity() != GearEthnicity::None) UpdateEthnicVariantsAmount(gear);
    TriggerOwnedGearChanged(gear);
}

void GearManager::AwardGear(const Ref<GearData>& gear) {
    // The unit is added by the gear's own BuyApply, not by SetOwned.
    if (gear) gear->BuyApply(1);
}

// A variant is any other item with the same slot and tier; the ethnicities themselves are not
// compared. The amounts change without an event.
void GearManager::UpdateEthnicVariantsAmount(const GearData& gear) {
    for (const Ref<GearData>& variant : AllGearList()) {
        if (variant != &gear && variant->Slot() == gear.Slot() && variant->Tier() == gear.Tier()) {
            variant->SetAmount(gear.Amount());
        }
    }
}

Ref<GearData> GearManager::PickRandomGear(const GearList& gearList) const {
    GearList candidates = gearList;
    std::erase_if(candidates, [](const Ref<GearData>& gear) { return gear->Owned(); });
    // Must come before the search for the lowest patent, as taking the minimum of an empty range
    // is undefined.
    if (candidates.empty()) return nullptr;

    const auto patentOf = [](const Ref<GearData>& gear) { return gear->PatentRequired(); };
    // The limit is the player's patent, raised if nothing is left at or below it. With items at
    // ranks 5 and 7, a player at 3 gets a limit of 5 and a player at 6 keeps 6; both lose the item
    // at 7.
    const pvp::Patent reach = std::max(App::User().Patent(), patentOf(std::ranges::min(candidates, {}, patentOf)));
    std::erase_if(candidates, [&](const Ref<GearData>& gear) { return patentOf(gear) > reach; });
    std::ranges::stable_sort(candidates, {}, [](const Ref<GearData>& gear) { return gear->DropRate(); });

    // A weighted draw in one pass: each item replaces the pick with a chance of its rate over the
    // total so far, its own included. With rates 1 and 3, the first is picked for certain, then
    // the second replaces it when a draw from 0 to 3 gives at least 1, so the odds end at 1 in 4
    // and 3 in 4.
    Ref<GearData> pick;
    int total = 0;
    for (const Ref<GearData>& gear : candidates) {
        if (Random::Range(0, total + gear->DropRate()) >= total) pick = gear;
        total += gear->DropRate();
    }
    return pick;
}

// A slot without an entry falls back to the name of its enum value.
std::string GearManager::GearSlotToLocalizationKey(GearSlot slot) const {
    const auto entry = std::ranges::find(_slotsLocalization, slot, &GearLocalization::GearSlot);
    return entry == _slotsLocalization.end() ? std::string(EnumName(slot)) : entry->LocalizationKey();
}

// The application is checked first because the PvP manager is reached through it. With the arena
// disabled, the tournament is not asked either.
bool GearManager::ShouldShow() const {
    if (!App::IsValid() || !App::PvpManager().IsPvpArenaEnabled()) return false;
    if (App::PvpManager().CanShow()) return true;
    // An application template without the tournament's component has no tournament to show.
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament && tournament->CanShow();
}

GearSet GearManager::EquippedGear() const {
    // The worn map is left as it is while the defaults are shown in its place.
    return ShouldShow() ? _equippedGear : GetDefaultGearPerSlot();
}

// Asks the worn map itself, not EquippedGear, so the answer does not depend on whether gear is
// shown yet. Items are compared by identity.
bool GearManager::IsEquipped(const GearData& gear) const {
    return _equippedGear.ValueOr(gear.Slot()) == &gear;
}

// Changes the map and leaves the new item's own events to EquipGear. False means that nothing was
// changed.
bool GearManager::PutOn(const Ref<GearData>& gear) {
    // The equipped map is a member, made with the manager, so no equip can find it missing.
    if (!gear || !gear->Owned()) return false;
    const GearSlot slot = gear->Slot();
    // Taking the old item off puts the slot's default on, through a nested EquipGear that finds
    // the slot empty and so goes no deeper. That default is then erased to make room. Listeners
    // therefore hear of the default and of the removal before they hear of the new item.
    if (const Ref<GearData> worn = _equippedGear.ValueOr(slot)) {
        UnequipGear(*worn);
        _equippedGear.erase(slot);
    }
    _equippedGear[slot] = gear;
    // The face decides the character's ethnicity, replacing whatever was set before.
    if (slot == GearSlot::Face) SetCurrentEthnicity(gear->Ethnicity());
    return true;
}

void GearManager::EquipGear(const Ref<GearData>& gear) {
    if (!PutOn(gear)) return;
    OnGearChanged(gear->Slot(), gear);
    GearEquipped(gear->Slot(), *gear);
}

// Ignores gear that is not worn. The event with the empty item comes last, when the default is
// already in the slot.
void GearManager::UnequipGear(const GearData& gear) {
    if (!IsEquipped(gear)) return;
    // Must come before EquipGear: with the slot still filled, PutOn would call this method again
    // without end.
    _equippedGear.erase(gear.Slot());
    EquipGear(GetDefaultGearPerSlot().ValueOr(gear.Slot()));
    OnGearChanged(gear.Slot(), nullptr);
}

void GearManager::UnequipGear(GearSlot slot) {
    // Taking from an empty slot raises no event.
    if (_equippedGear.erase(slot) > 0) OnGearChanged(slot, nullptr);
}

// Call it after the map has changed, since the rating sent out is summed from the map.
void GearManager::OnGearChanged(GearSlot slot, const Ref<GearData>& gear) {
    TriggerEquippedGearChanged(slot, gear);
    TriggerGearRatingChanged();
}

void GearManager::DressNewCharacter() {
    SetCurrentEthnicity(RandomEthnicity());
    SetDefaultGear();
}

// Grants every tier 0 item but wears only those marked as default.
void GearManager::SetDefaultGear() {
    GearList defaults;
    for (const Ref<GearData>& gear : AllGearList()) {
        if (gear->Tier() != 0) continue;
        gear->SetAmount(1);
        if (gear->IsDefault()) defaults.push_back(gear);
    }
    // Moves the faces behind everything else in their old order, then keeps only the first.
    // HeadTop, face A, face B becomes HeadTop, face A.
    const auto faces = std::ranges::stable_partition(
        defaults, [](const Ref<GearData>& gear) { return gear->Slot() != GearSlot::Face; });
    if (!faces.empty()) defaults.erase(faces.begin() + 1, faces.end());
    for (const Ref<GearData>& gear : defaults) EquipGear(gear);
}

void GearManager::PopulateMissingGears(GearSet& equippedGear) const {
    // Slots that are already filled stay as they are, because emplace does not overwrite.
    for (const auto& [slot, gear] : GetDefaultGearPerSlot()) equippedGear.emplace(slot, gear);
}

int GearManager::GearRating() const {
    int rating = 0;
    for (const auto& [slot, gear] : _equippedGear) rating += gear->Rating();
    return rating;
}

// The calculator's result is the increase, not the new total, and its fraction is dropped: a
// rating of 100 with 12.7 from the boosts gives 112. The two boosts may be null.
int GearManager::BoostedGearRating() const {
    const int rating = GearRating();
    return rating + TruncateToInt(pvp::ArenaBoostCalculator::GetBoostedGearRating(
                        {CurrentAppliedDecal(), CurrentAppliedPattern()}, static_cast<float>(rating)));
}

const std::vector<Ref<PatternData>>& GearManager::AllPatterns() const {
    // An empty list counts as not loaded yet, so the load is tried again on each call as long as
    // no name gives an asset.
    if (_allPatterns.empty()) _allPatterns = LoadBoostAssets(&GearManager::LoadPattern, _allPatternsNamesList);
    return _allPatterns;
}

const std::vector<Ref<DecalData>>& GearManager::AllDecals() const {
    if (_allDecals.empty()) _allDecals = LoadBoostAssets(&GearManager::LoadDecal, _allDecalsNamesList);
    return _allDecals;
}

std::vector<Ref<TemporaryBoostData>> GearManager::AllTemporaryBoosts() const {
    std::vector<Ref<TemporaryBoostData>> boosts(AllPatterns().begin(), AllPatterns().end());
    boosts.insert(boosts.end(), AllDecals().begin(), AllDecals().end());
    return boosts;
}

Ref<TemporaryBoostData> GearManager::GetBoostById(std::string_view id) const {
    // The patterns come first in the list, so a pattern wins should a decal have the same id.
    return FindById(AllTemporaryBoosts(), id);
}

Ref<PatternData> GearManager::GetPatternById(std::string_view id) const {
    return FindById(AllPatterns(), id);
}

Ref<DecalData> GearManager::GetDecalById(std::string_view id) const {
    return FindById(AllDecals(), id);
}

Ref<PatternData> GearManager::FetchPattern(std::string_view uniqueId) const {
    // An empty id returns at once, without loading the assets.
    return uniqueId.empty() ? nullptr : GetPatternById(uniqueId);
}

Ref<DecalData> GearManager::FetchDecal(std::string_view uniqueId) const {
    return uniqueId.empty() ? nullptr : GetDecalById(uniqueId);
}

Ref<PatternData> GearManager::LoadPattern(const std::string& name) {
    return Resources::Load<PatternData>(std::string(PatternsBasePath) + name);
}

Ref<DecalData> GearManager::LoadDecal(const std::string& name) {
    return Resources::Load<DecalData>(std::string(DecalsBasePath) + name);
}

Ref<PatternData> GearManager::CurrentAppliedPattern() const {
    // The boost is stored by its marker interface, and the cast gives null when none is applied or
    // it is of another type.
    return _currentPattern.As<PatternData>();
}

Ref<DecalData> GearManager::CurrentAppliedDecal() const {
    return _currentDecal.As<DecalData>();
}

void GearManager::SetCurrentAppliedPatternInterface(const Ref<IPattern>& pattern) {
    SetCurrentAppliedPattern(pattern.As<PatternData>());
}

void GearManager::SetCurrentAppliedDecalInterface(const Ref<IDecal>& decal) {
    SetCurrentAppliedDecal(decal.As<DecalData>());
}

// Changes the pattern without raising OnBoostChanged, so listeners keep what they last heard.
void GearManager::SetCurrentPatternSilent(const Ref<PatternData>& pattern) {
    _currentPattern = pattern;
}

void GearManager::SetCurrentDecalSilent(const Ref<DecalData>& decal) {
    _currentDecal = decal;
}

void GearManager::SetCurrentAppliedPattern(const Ref<PatternData>& pattern) {
    _currentPattern = pattern;
    // Sent after the store, so listeners get the new pattern together with the decal that stays
    // applied.
    OnBoostChanged(CurrentAppliedPattern(), CurrentAppliedDecal());
}

void GearManager::SetCurrentAppliedDecal(const Ref<DecalData>& decal) {
    _currentDecal = decal;
    OnBoostChanged(CurrentAppliedPattern(), CurrentAppliedDecal());
}

TemporaryBoostManager& GearManager::GetTemporaryBoostManager() {
    if (!_temporaryBoostManagerCache) _temporaryBoostManagerCache = std::make_unique<TemporaryBoostManager>(*this);
    return *_temporaryBoostManagerCache;
}

void GearManager::EquipPattern(const Ref<PatternData>& pattern) {
    GetTemporaryBoostManager().EquipPattern(pattern);
}

void GearManager::EquipDecal(const Ref<DecalData>& decal) {
    GetTemporaryBoostManager().EquipDecal(decal);
}

// Asking for the event creates the boost manager if need be. The reference lives as long as this
// manager, which owns it.
Signal<IPattern&>& GearManager::PatternEquipped() {
    return GetTemporaryBoostManager().PatternEquipped;
}

Signal<IDecal&>& GearManager::DecalEquipped() {
    return GetTemporaryBoostManager().DecalEquipped;
}

// A boost that ends exactly now is kept until the next check. When both have expired there are two
// events: the first still carries the old pattern, the second carries neither.
void GearManager::CheckTemporaryBoosts() {
    const DateTime now = core::TrustedClock::UtcNow();
    if (const Ref<DecalData> decal = CurrentAppliedDecal(); decal && decal->ExpiresAt() < now)
        SetCurrentAppliedDecal(nullptr);
    if (const Ref<PatternData> pattern = CurrentAppliedPattern(); pattern && pattern->ExpiresAt() < now)
        SetCurrentAppliedPattern(nullptr);
}

void GearManager::SetCurrentEthnicity(GearEthnicity ethnicity) {
    _currentEthnicity = ethnicity;
    TriggerEthnicityChanged();
}

GearEthnicity GearManager::RandomEthnicity() {
    constexpr GearEthnicity choices[] = {GearEthnicity::Asian, GearEthnicity::Black, GearEthnicity::Caucasian};
    // The upper bound is exclusive, so the draw is an index from 0 to 2 and follows the array if
    // it grows.
    return choices[Random::Range(0, static_cast<int>(std::size(choices)))];
}

void GearManager::SetCurrentPvpCharacter(PvpCharacter character) {
    _currentPvpCharacter = character;
    CharacterChanged();
}

// Reading the step can also change it. Only notStarted moves on to menuHint here, and steps set
// from outside stay unless the menu's onboarding forces finished.
GearTutorialSteps GearManager::CurrentTutorialStep() {
    // Where the PvP menu's own onboarding is on, it leads to the gear instead. Its setting is reached through the
    // application, which, as for `ShouldShow`, may not be there.
    if (App::IsValid() && App::ServicesProvider().GetPvpInfoService().GetPvpConfigService().IsMenuOnboardingEnabled()) {
        _currentTutorialStep = GearTutorialSteps::finished;
    } else if (_currentTutorialStep == GearTutorialSteps::notStarted && ShouldShow()) {
        _currentTutorialStep = GearTutorialSteps::menuHint;
    }
    return _currentTutorialStep;
}

// For each patent, adds up the best rating that each slot can reach. Slots at 40 and 25 followed
// by one without gear give 65 for that patent, and later slots are not looked at.
std::string GearManager::MaxGearRatingForPatent() const {
    GearList byTier = AllGearList();
    std::ranges::stable_sort(byTier, {}, [](const Ref<GearData>& gear) { return gear->Tier(); });
    std::string report;
    for (const pvp::Patent patent : EnumValues<pvp::Patent>()) {
        int total = 0;
        for (const GearSlot slot : EnumValues<GearSlot>()) {
            // Stays empty when no item has this slot, which tells a slot without gear from one
            // whose best rating is 0.
            std::optional<int> best;
            for (const Ref<GearData>& gear : byTier) {
                if (gear->Slot() == slot) best = std::max(best.value_or(0), HighestRatingAt(*gear, patent));
            }
            // The walk ends at the first slot that the catalogue does not fill.
            if (!best) break;
            total += *best;
        }
        report += Format("{0},{1}\n", static_cast<int>(patent), total);
    }
    Log::Debug(report);
    return report;
}

}  // namespace karvex::gear
