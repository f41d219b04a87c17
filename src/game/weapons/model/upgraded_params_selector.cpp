#include "game/weapons/model/upgraded_params_selector.h"

#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/weapons/materials/materials_use_cases.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

Params UpgradedWeaponParamsSelector::Select(const WeaponData& weapon, GameMode context, const OnParams& onUpdateSuccess,
                                            const OnFail& /*onUpdateFail*/) {
    switch (context) {
        case GameMode::PVP: return GetCachedMaterialsParams(weapon, onUpdateSuccess);
        case GameMode::ZivazAru: return GetUpgradedParamsMods(weapon, onUpdateSuccess);
        default: return GetDefaultUpgradedParams(weapon, onUpdateSuccess);
    }
}

Params UpgradedWeaponParamsSelector::Select(const WeaponData& weapon, const OnParams& onUpdateSuccess,
                                            const OnFail& onUpdateFail) {
    // The content tool and the level checks read weapons with no game running, and so in no mode but the default one.
    return Select(weapon, app::App::IsValid() ? app::App::CurrentGameMode() : GameMode::Default, onUpdateSuccess,
                  onUpdateFail);
}

Params UpgradedWeaponParamsSelector::GetDefaultUpgradedParams(const WeaponData& weapon,
                                                              const OnParams& onUpdateSuccess) {
    // The frame starts unknown (-1) so that a set is never taken from the cache before one was computed.
    if (_lastFrame == Time::FrameCount() && level::LevelController::IsOnGamePlay()) return _cachedParams;
    const Params params = weapon.GetUpgradedParamsForPart({}, 0);
    _lastFrame = Time::FrameCount();
    if (onUpdateSuccess) onUpdateSuccess(params);
    _cachedParams = params;
    return _cachedParams;
}

Params UpgradedWeaponParamsSelector::GetUpgradedParamsMods(const WeaponData& weapon, const OnParams& onUpdateSuccess) {
    // Without mods in force the plain set is answered, and the caller is not told of an update. The content tool's
    // level checks run a level with no game around it, and so with no mod manager: there is nothing equipped then.
    mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
    if (!app::App::AllowMods() || !manager || !level::LevelController::Instance()) {
        return GetDefaultUpgradedParams(weapon);
    }
    Params params = GetDefaultUpgradedParams(weapon);
    for (const mods::ModItemPtr& item : manager->EquippedMods()) {
        auto* mod = dynamic_cast<mods::IParamsMod*>(item->ModInfo().Get());
        if (!mod) continue;
        item->UpdateStats();
        // Each mod changes the one copy in place and answers it, so the mods compound in slot order.
        mod->ApplyMod(params);
    }
    if (onUpdateSuccess) onUpdateSuccess(params);
    return params;
}

Params UpgradedWeaponParamsSelector::GetCachedMaterialsParams(const WeaponData& weapon,
                                                              const OnParams& onUpdateSuccess) {
    const bool hasMaterials = MaterialsConfig::Get().Enabled && _cachedMaterialParams;
    const Params params = hasMaterials ? *_cachedMaterialParams : GetDefaultUpgradedParams(weapon);
    if (onUpdateSuccess) onUpdateSuccess(params);
    return params;
}

void UpgradedWeaponParamsSelector::CacheMaterialsParams(const WeaponData& weapon, const OnParams& onUpdateSuccess,
                                                        const OnFail& onUpdateFailed) {
    // The selector is the weapon's own, so an answer that comes after the weapon is gone finds neither: it is dropped.
    const Ref<const WeaponData> asked(&weapon);
    MaterialUseCasesFactory::Get().GetWeaponModifiers(
        weapon.UniqueId(),
        [this, asked, onUpdateSuccess](std::shared_ptr<const IWeaponParamModifier> modifier) {
            if (!asked) return;
            Params params = GetDefaultUpgradedParams(*asked);
            modifier->Modify(params);
            _cachedMaterialParams = params;
            if (onUpdateSuccess) onUpdateSuccess(params);
        },
        [onUpdateFailed] {
            if (onUpdateFailed) onUpdateFailed();
        });
}

}  // namespace karvex::weapons
