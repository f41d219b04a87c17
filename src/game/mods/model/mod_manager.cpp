#include "game/mods/model/mod_manager.h"

#include <algorithm>
#include <map>

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/records/player_profile.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModManager);

void StoreModPackLists::Describe(Fields& fields) {
    fields("_firstModPack", _firstModPack);
    fields("_modStorePackList", _modStorePackList);
    fields("_packStorePackList", _packStorePackList);
}

ModManager::ModManager() = default;
ModManager::~ModManager() = default;

void ModManager::Describe(Fields& fields) {
    fields("_modSlotListContainer", _modSlotListContainer);
    fields("_allModInfos", _allModInfos);
    fields("_modPackLists", _modPackLists);
    fields("_modAssets", _modAssets);
}

void ModManager::InitStore() {
    store::Store& store = app::App::Store();
    std::vector<Ref<StoreModPackData>> packs = _modPackLists.ModStorePackList();
    packs.insert(packs.end(), _modPackLists.PackStorePackList().begin(), _modPackLists.PackStorePackList().end());
    packs.push_back(_modPackLists.FirstModPack());
    for (const Ref<StoreModPackData>& pack : packs) {
        if (pack && !store.FindItemById(pack->UniqueId())) store.Register(*pack);
    }
}

void ModManager::OnCreate() {
    if (auto* gear = app::Holdings::Find<gear::GearManager>()) {
        gear->GearRatingChanged.Unsubscribe(this, &ModManager::OnGearRatingChanged);
        gear->GearRatingChanged.Subscribe(this, &ModManager::OnGearRatingChanged);
    }
    if (auto* interactor = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>()) {
        interactor->OnChanged.UnsubscribeAll(this);
        interactor->OnChanged.Subscribe(this, [this] { RefreshAvailableModsList(); });
    }
    UpdateSlots();
    if (auto* bundles = app::Holdings::Find<bundles::Bundles>())
        _modDownloader = std::make_shared<ModBundleDownloader>(*bundles);
}

void ModManager::OnStart() {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    const bool tournamentOn = challenges::TournamentManager::IsEnabled() || (tournament && tournament->IsLiveEvent());
    for (const Ref<weapons::WeaponData>& weapon : AllEarnableWeapons())
        weapon->SetForceAvailable(app::App::AllowMods() && tournamentOn);
}

void ModManager::OnDestroy() {
    if (auto* gear = app::Holdings::Find<gear::GearManager>()) gear->GearRatingChanged.UnsubscribeAll(this);
    if (auto* interactor = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>())
        interactor->OnChanged.UnsubscribeAll(this);
}

void ModManager::OnGearRatingChanged(int) {
    RefreshAvailableModsList();
}

void ModManager::UpdateSlots() {
    _modSlotListContainer.UpdateSlotStatus();
    AvailableSlotsChanged();
}

void ModManager::RefreshAvailableModsList() {
    UpdateSlots();
}

ModAssetsCollector& ModManager::ModAssets() const {
    if (!_modAssets) throw MissingReferenceError("The mod manager has no mod assets");
    return *_modAssets;
}

std::vector<Ref<weapons::WeaponData>> ModManager::AllEarnableWeapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    // Asked before the store is made, there are no packs to look in yet.
    const store::Store* store = app::Holdings::Find<store::Store>();
    if (!store) return weapons;
    for (const Ref<store::IBuyable>& item : store->Items()) {
        const auto* pack = item.As<StoreModPackData>();
        if (!pack) continue;
        for (const store::PackItem& entry : pack->Items()) {
            const Ref<weapons::WeaponData> weapon = entry.Item().As<weapons::WeaponData>();
            if (weapon && std::ranges::find(weapons, weapon) == weapons.end()) weapons.push_back(weapon);
        }
    }
    return weapons;
}

bool ModManager::IsReady() const {
    return _modDownloader && _modDownloader->IsReady();
}

bool ModManager::IsCached() const {
    return _modDownloader && _modDownloader->IsCached();
}

void ModManager::Request() {
    if (_modDownloader) _modDownloader->Request();
}

void ModManager::Cache() {
    if (_modDownloader) _modDownloader->Cache();
}

void ModManager::InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus) {
    if (_modDownloader) downloadStatus.SetSelectedBundle(_modDownloader);
}

void ModManager::SetMod3DViewRef(const Ref<SceneObject>& mod3DViewGo) {
    if (!mod3DViewGo) throw ArgumentError("ModManager: Tried to Set a NullRef as the Mod3DViewInstance.");
    _mod3DViewInstance = mod3DViewGo;
    InstantiatedMod3DView();
}

// The collection.

ModItemPtr ModManager::FindOwned(const ModItem& mod) const {
    const auto found = std::ranges::find_if(_ownedMods, [&](const ModItemPtr& owned) { return owned->Equals(mod); });
    return found == _ownedMods.end() ? nullptr : *found;
}

void ModManager::ForgetOwned(const ModItem& mod) {
    const auto found = std::ranges::find_if(_ownedMods, [&](const ModItemPtr& owned) { return owned->Equals(mod); });
    if (found != _ownedMods.end()) _ownedMods.erase(found);
}

bool ModManager::IsEquipped(const ModItem& mod) const {
    return std::ranges::any_of(const_cast<ModSlotInfoList&>(_modSlotListContainer).Slots(),
                               [&](const ModSlot& slot) { return slot.ModItem() && slot.ModItem()->Equals(mod); });
}

void ModManager::AddOwnedMod(ModData& newModInfo, int modLevel, int currentXp) {
    // The owned lists are members, made with the manager, so neither adding nor taking out can find one missing.
    switch (newModInfo.ModType()) {
        case ModType::Temporary: {
            const auto same = std::ranges::find_if(_ownedMods, [&](const ModItemPtr& owned) {
                return owned->ModInfo().Get() == &newModInfo && owned->CurrentLevel() == modLevel;
            });
            if (same != _ownedMods.end()) {
                (*same)->SetAmount((*same)->Amount() + 1);
            } else {
                _ownedMods.push_back(ModItem::Create(&newModInfo, modLevel, 0, 1, -1));
            }
            break;
        }
        case ModType::Upgradable: {
            const ModItemPtr fresh = ModItem::Create(&newModInfo, modLevel, currentXp, 1, -1);
            fresh->UpdateStats();
            const auto same = std::ranges::find_if(
                _ownedMods, [&](const ModItemPtr& owned) { return owned->ModInfo().Get() == &newModInfo; });
            const ModItemPtr owned = same == _ownedMods.end() ? fresh : *same;
            if (same == _ownedMods.end()) {
                _ownedMods.push_back(owned);
            } else if (owned->CurrentLevel() < modLevel) {
                // An entry read from the save has not been refreshed yet, and its award would still be the initial 1:
                // the owned level is worth its own 2^(level-1), as the server counts it too.
                owned->UpdateStats();
                const int award = owned->AwardXp();
                owned->SetCurrentLevel(modLevel);
                owned->SetCurrentXp(owned->CurrentXp() + award);
            } else {
                owned->SetCurrentXp(owned->CurrentXp() + fresh->AwardXp());
            }
            if (ModSlot* slot = _modSlotListContainer.GetSlot(newModInfo);
                slot && slot->SlotStatus() != ModSlotStatus::Locked) {
                slot->SetModItem(owned);
            }
            break;
        }
        default: throw InvalidOperationError("ModManager.AddOwnedMod: Invalid mod type!");
    }
    OwnedModsChanged();
}

void ModManager::AddOwnedModList(const std::vector<ModItemPtr>& modList) {
    // The lists come from the server's records and from content, which may hold a gap; a gap adds nothing.
    for (const ModItemPtr& entry : modList) {
        if (entry && entry->ModInfo()) AddOwnedMod(*entry->ModInfo(), entry->CurrentLevel(), entry->CurrentXp());
    }
}

std::vector<ModItemPtr> ModManager::AddOwnedModList(const std::vector<Ref<ModData>>& modList, int level) {
    std::vector<ModItemPtr> built;
    // A gap in a content list builds no entry.
    for (const Ref<ModData>& mod : modList) {
        if (mod) built.push_back(ModItem::Create(mod, level, 0, 1, -1));
    }
    AddOwnedModList(built);
    return built;
}

void ModManager::RemoveOwnedMod(const ModItem& mod, bool ignoreAmount) {
    const mods::ModType type = mod.ModType();
    if (type != ModType::Temporary && type != ModType::Upgradable)
        throw InvalidOperationError("ModManager.RemoveOwnedMod: Invalid mod type!");
    const bool temporary = type == ModType::Temporary;
    const auto found = std::ranges::find_if(_ownedMods, [&](const ModItemPtr& owned) {
        return owned->ModInfo() == mod.ModInfo() && (!temporary || owned->CurrentLevel() == mod.CurrentLevel());
    });
    if (found == _ownedMods.end()) return;
    const ModItemPtr owned = *found;
    owned->SetAmount(ignoreAmount ? 0 : owned->Amount() - 1);
    OwnedModsChanged();
}

void ModManager::RemoveOwnedMod(ModData& modInfo, bool ignoreAmount, int modLevel) {
    const ModItemPtr entry = ModItem::Create(&modInfo, modLevel, 0, 1, -1);
    RemoveOwnedMod(*entry, ignoreAmount);
}

void ModManager::RemoveOwnedModList(const std::vector<ModItemPtr>& modList) {
    // A gap takes nothing away.
    for (const ModItemPtr& entry : modList) {
        if (entry) RemoveOwnedMod(*entry, false);
    }
}

// Slots.

namespace {

/// What a timed entry does when it leaves its slot: the next copy equipped gets a whole duration. Its expiry routine
/// and its load listeners go too: they watch a time that no longer counts, and once it had run out they would take
/// out an equal entry equipped since (the same mod at the same level) and use up one of its copies. This runs before
/// the copy is given up, so that an entry cleaned by losing its last copy leaves no routine running.
void LeaveSlot(ModManager& manager, const ModItemPtr& entry) {
    if (!entry->IsTemporary()) return;
    manager.StopRoutine(entry->ExpiryRoutine());
    entry->CleanEventListeners();
    entry->SetExpireTimeDirty(true);
}

}  // namespace

void ModManager::EquipMod(const ModItemPtr& mod, int slotIndex, bool bypassItemHandlerEquip,
                          bool bypassItemHandlerUnequip, bool dontResetTime) {
    // A row without slots has no slot to clamp the index to; an entry without a definition (a save naming no known mod)
    // is nothing to equip.
    if (!mod || !mod->ModInfo() || _modSlotListContainer.MaxModSlots() == 0) return;
    if (_modSlotListContainer.GetSlot(*mod->ModInfo())) return;
    ModSlot& slot = _modSlotListContainer.GetSlot(slotIndex);
    if (slot.SlotStatus() == ModSlotStatus::Locked) return;

    // A timed entry gives up a copy while it still stands in the slot, so that its last copy takes itself out of it,
    // which tells the server; a levelled one is simply replaced.
    if (const ModItemPtr previous = slot.ModItem(); previous && previous->IsTemporary()) {
        LeaveSlot(*this, previous);
        RemoveOwnedMod(*previous, false);
    }
    slot.SetModItem(mod);
    if (auto* temporary = mod->ModInfo().As<TemporaryModData>()) {
        if (dontResetTime) {
            temporary->StartExpirationTimer(mod, *this, bypassItemHandlerUnequip);
        } else {
            temporary->initExpireTimer(mod, *this, bypassItemHandlerUnequip);
        }
    }
    // Before the metagame client is configured there is no server to tell; the slot is the device's word alone.
    if (!bypassItemHandlerEquip && _itemHandler)
        _itemHandler->EquipMod(mod->ModInfo()->UniqueId(), slotIndex, mod->CurrentLevel());
    EquippedModChanged();
    mod->ModInfo()->ExecuteInAppAction(*mod, *this);
}

void ModManager::EquipMod(const ModItemPtr& mod, bool bypassItemHandlerEquip, bool bypassItemHandlerUnequip) {
    int slotIndex = -1;
    for (int i = 0; i < _modSlotListContainer.MaxModSlots(); ++i) {
        if (_modSlotListContainer.GetSlot(i).SlotStatus() == ModSlotStatus::Empty) {
            slotIndex = i;
            break;
        }
    }
    if (slotIndex < 0) slotIndex = _modSlotListContainer.AvailableSlotsCount() - 1;
    EquipMod(mod, slotIndex, bypassItemHandlerEquip, bypassItemHandlerUnequip, false);
}

void ModManager::UnequipMod(const ModItemPtr& mod, bool bypassItemHandlerUnequip) {
    if (!mod || !IsEquipped(*mod)) return;
    mod->Stop();
    // The slot of an equal entry when the caller's object is not the slot's own (a screen that kept an entry from
    // before a server sync): left in its slot, the mod would go on acting while the server hears that it was taken out
    // and a copy of it is used up. The entry is equipped, so one of the slots holds it or an equal one.
    ModSlot* slot = _modSlotListContainer.GetSlot(*mod);
    if (!slot) {
        for (ModSlot& candidate : _modSlotListContainer.Slots()) {
            if (candidate.ModItem() && candidate.ModItem()->Equals(*mod)) {
                slot = &candidate;
                break;
            }
        }
    }
    const ModItemPtr held = slot->ModItem();
    slot->SetModItem(nullptr);
    if (held->IsTemporary()) {
        LeaveSlot(*this, held);
        if (held != mod) LeaveSlot(*this, mod);
        RemoveOwnedMod(*held, false);
    }
    // As for the equip: without a configured metagame client there is no server to tell.
    if (!bypassItemHandlerUnequip && _itemHandler)
        _itemHandler->UnequipMod(mod->ModInfo()->UniqueId(), mod->CurrentLevel());
    EquippedModChanged();
}

void ModManager::UnequipMod(int slotIndex) {
    // A row without slots has no slot to clamp the index to.
    if (slotIndex > _modSlotListContainer.MaxModSlots() || _modSlotListContainer.MaxModSlots() == 0) return;
    ModSlot& slot = _modSlotListContainer.GetSlot(slotIndex);
    const ModItemPtr held = slot.ModItem();
    if (!held) return;
    held->Stop();
    // The slot lets go before the copy is given up: a last copy given up in its slot would take itself out through its
    // own unequip, and the server would hear of the one unequip twice.
    slot.SetModItem(nullptr);
    if (held->IsTemporary()) {
        // Its time is renewed for the next copy here too: kept, the spent copy's expiry would use the next one up at
        // once.
        LeaveSlot(*this, held);
        RemoveOwnedMod(*held, false);
    }
    // Always told, once there is a server to tell.
    if (_itemHandler) _itemHandler->UnequipMod(held->ModInfo()->UniqueId(), held->CurrentLevel());
    EquippedModChanged();
}

// Look-ups and draws.

Ref<ModData> ModManager::GetModFromId(std::string_view id) const {
    const auto found =
        std::ranges::find_if(_allModInfos, [&](const Ref<ModData>& mod) { return mod && mod->UniqueId() == id; });
    return found == _allModInfos.end() ? nullptr : *found;
}

Ref<ModData> ModManager::PickRandomModData(const std::vector<Ref<ModData>>& modInfoList) const {
    std::vector<Ref<ModData>> ordered = modInfoList;
    std::ranges::stable_sort(ordered, {}, [](const Ref<ModData>& mod) { return mod->DropRate(); });
    int total = 0;
    Ref<ModData> pick;
    for (const Ref<ModData>& mod : ordered) {
        const int next = total + mod->DropRate();
        const int drawn = next > 0 ? Random::Range(0, next) : 0;
        if (drawn >= total) pick = mod;
        total = next;
    }
    return pick;
}

std::vector<Ref<ModData>> ModManager::PickMultipleRandMods(const std::vector<Ref<ModData>>& modInfoList,
                                                           int amount) const {
    if (amount >= static_cast<int>(_allModInfos.size())) return _allModInfos;
    if (amount >= static_cast<int>(modInfoList.size())) return modInfoList;
    std::vector<Ref<ModData>> candidates = modInfoList;
    std::vector<Ref<ModData>> picks;
    for (int i = 0; i < amount; ++i) {
        const Ref<ModData> pick = PickRandomModData(candidates);
        picks.push_back(pick);
        candidates.erase(std::ranges::find(candidates, pick));
    }
    return picks;
}

// The server.

void ModManager::PurchaseMod(const std::string& packType, PurchaseCallback callback) {
    // Before the metagame client is configured there is no server to buy from: the purchase fails as a refused one.
    if (!_itemHandler) {
        if (callback) callback({}, nullptr, false);
        return;
    }
    _itemHandler->PurchaseModPack(
        packType, Guard(this, [this, callback = std::move(callback)](
                                  const std::vector<metagame::PlayerModInfo>& mods,
                                  const std::optional<metagame::PlayerWeaponInfo>& weapon, bool success) {
            Ref<weapons::WeaponData> receivedWeapon;
            std::vector<ModItemPtr> receivedMods;
            if (success) GiveModPack(mods, weapon, receivedWeapon, receivedMods);
            if (callback) callback(receivedMods, receivedWeapon, success);
        }));
}

void ModManager::GiveModPack(const std::vector<metagame::PlayerModInfo>& playerMods,
                             const std::optional<metagame::PlayerWeaponInfo>& playerWeapon,
                             Ref<weapons::WeaponData>& receivedWeapon, std::vector<ModItemPtr>& receivedMods) {
    receivedWeapon = nullptr;
    receivedMods.clear();
    if (playerWeapon) {
        const Ref<core::ItemData> item = app::App::User().Inventory().FindUniqueId(playerWeapon->weaponId);
        if (auto* weapon = item.As<weapons::WeaponData>()) {
            weapon->BuyApply(1);
            receivedWeapon = weapon;
        }
        return;
    }
    // One record an id: a repeated id keeps its first level.
    std::map<std::string, int, std::less<>> levels;
    for (const metagame::PlayerModInfo& record : playerMods) {
        // A record of a mod that this game does not know (a server ahead of the content) matches no definition of the
        // catalogue and gives nothing; it is logged so that the gap can be seen.
        if (!GetModFromId(record.modId)) {
            Log::Warning("A mod box gave a mod that the game does not know: {}", record.modId);
            continue;
        }
        levels.emplace(record.modId, record.level);
    }
    for (const Ref<ModData>& mod : _allModInfos) {
        const auto level = levels.find(mod->UniqueId());
        if (level == levels.end()) continue;
        // Guards against a level from the server that no mod of this kind can have.
        receivedMods.push_back(ModItem::Create(mod, std::clamp(level->second, 1, mod->MaxLevel()), 0, 1, -1));
    }
    AddOwnedModList(receivedMods);
}

void ModManager::SyncModsFromServer(const std::vector<EquippedRecord>& equipped, const std::vector<ModItemPtr>& owned) {
    if (!app::App::User().HasSeenModsTutorial()) return;
    // The dropped entries go without events and without being stopped, but their expiry goes with them: left running,
    // it would unequip the server's copy of that mod when the old time ran out and use up a copy that the server
    // already counts.
    for (const ModItemPtr& old : _ownedMods) {
        StopRoutine(old->ExpiryRoutine());
        old->CleanEventListeners();
    }
    for (const ModItemPtr& old : _modSlotListContainer.EquippedMods()) {
        StopRoutine(old->ExpiryRoutine());
        old->CleanEventListeners();
    }
    _ownedMods.clear();
    AddOwnedModList(owned);
    _modSlotListContainer.Clear();
    for (const auto& [record, slotIndex] : equipped) {
        // The collection's own entry, not the record's: with a separate object in the slot, the owned grid would show
        // the copy without the time the server gave it, and the copies that its expiry uses up would be counted on an
        // entry that the slot does not hold. A record with no owned counterpart is left out: a slot holds only what
        // the collection has.
        ModItemPtr entry = FindOwned(*record);
        if (!entry) continue;
        if (entry->IsTemporary() && record->HasExpireTime()) {
            entry->SetExpireTime(record->ExpireTime());
            entry->SetExpireTimeDirty(false);
        }
        EquipMod(entry, slotIndex, true, false, true);
    }
}

}  // namespace karvex::mods
