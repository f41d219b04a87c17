/*
 * Turns the mod manager's owned and equipped mods into a save value and rebuilds them from one.
 * Owned mods are written in full by the mods themselves, while an equipped mod is only a pair of
 * id and level pointing back at an owned one. Loading therefore fills the owned list first,
 * resolves the pairs against it, and leaves the equipping to a routine that runs a frame later.
 */
#include "base/log.h"
#include "engine/routines/waits.h"
#include "framework/core/save/save_document.h"
#include "game/app/app.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"

namespace karvex::mods {

core::SaveValue ModManager::Save(const core::SaveDocument& document) {
    core::SaveArray owned;
    for (const ModItemPtr& mod : _ownedMods) owned.Add(mod->Save(document));
    core::SaveArray equipped;
    for (const ModItemPtr& mod : EquippedMods()) {
        core::SaveObject record;
        record.Set(ModSaveInfo::ModId, mod->ModInfo()->UniqueId());
        record.Set(ModSaveInfo::ModLvl, mod->CurrentLevel());
        equipped.Add(record);
    }
    core::SaveObject save;
    save.Set(SaveTag::OwnedMods, owned);
    save.Set(SaveTag::EquippedMods, equipped);
    return save;
}

void ModManager::Load(const core::SaveValue& saveValue, const core::SaveDocument& document) {
    // Runs before the shape check, so the slots have a valid status even when there is no usable
    // save.
    _modSlotListContainer.InitSlotStatus();
    // The save is outside input: a section or an entry of the wrong shape is passed over, and the mods start empty.
    if (!saveValue.IsObject()) return;
    const core::SaveObject& save = saveValue.AsObject();
    if (save.Has(SaveTag::OwnedMods) && save[SaveTag::OwnedMods].IsArray()) {
        for (const core::SaveValue& entry : save[SaveTag::OwnedMods].AsArray()) {
            if (!entry.IsObject()) continue;
            if (ModItemPtr mod = ModItem::FromSave(entry, document)) _ownedMods.push_back(std::move(mod));
        }
        if (!_ownedMods.empty()) app::App::User().SetHasSeenModsTutorial(true);
    }
    if (!save.Has(SaveTag::EquippedMods) || !save[SaveTag::EquippedMods].IsArray()) return;
    std::vector<ModItemPtr> picked;
    for (const core::SaveValue& record : save[SaveTag::EquippedMods].AsArray()) {
        if (!record.IsObject()) continue;
        const core::SaveObject& fields = record.AsObject();
        if (!fields.Has(ModSaveInfo::ModId) || !fields.Has(ModSaveInfo::ModLvl)) continue;
        // A field of the wrong type does not drop the record: a level that is no number is looked
        // up as level 0.
        const std::string id = fields[ModSaveInfo::ModId].IsString() ? fields[ModSaveInfo::ModId].AsString() : "";
        const int level = fields[ModSaveInfo::ModLvl].IsNumber() ? fields[ModSaveInfo::ModLvl].AsInt() : 0;
        // Id and level must both match, and the first match wins: a record for level 3 passes over
        // the same mod at level 2. A record that matches no owned mod is dropped.
        for (const ModItemPtr& mod : _ownedMods) {
            if (mod->ModInfo()->UniqueId() == id && mod->CurrentLevel() == level) {
                picked.push_back(mod);
                break;
            }
        }
    }
    StartRoutine(EquipModsDelayed(std::move(picked)));
}

// The list is taken by value because the routine outlives the call to `Load` that started it.
Routine ModManager::EquipModsDelayed(std::vector<ModItemPtr> mods) {
    co_await NextFrame();
    for (const ModItemPtr& mod : mods) EquipMod(mod, true, true);
}

}  // namespace karvex::mods
