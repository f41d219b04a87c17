/*
 * Ties the equipped mods to the level's state changes: owned mods are initialised at the start,
 * equipped ones are executed when briefing turns to sniping, and they are stopped at the kill cam,
 * at the end or when this component is disabled.
 */
#include "game/mods/level/mod_control.h"

#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModControl);

using level::LevelController;
using LevelState = level::LevelController::LevelState;

void ModControl::OnStart() {
    _haveModsStarted = false;
    const Ref<LevelController> controller = LevelController::Instance();
    const Ref<campaign::LevelData> level = LevelController::Data();
    // A scene without a level controller or a level is no mission either.
    if (!app::App::AllowMods() || !controller || !level || !level->IsTournament()) {
        Destroy(*this);
        return;
    }
    controller->StateChanged.Subscribe(this, &ModControl::HandleStateChanged);
    controller->LevelEnded.Subscribe(this, &ModControl::HandleLevelEnded);
    _hasSubscribed = true;
    for (const ModItemPtr& mod : app::App::ModManager().OwnedMods()) mod->Init();
    // Set once the mods are initialised, not executed, so a disable during the briefing stops them
    // too.
    _haveModsStarted = true;
}

void ModControl::HandleStateChanged(LevelState oldState) {
    const LevelState state = LevelController::Instance()->State();
    if (state == LevelState::KillCam || state == LevelState::Ended) {
        StopEquipped();
        return;
    }
    // Both states are checked, so a return to sniping from any state but the briefing starts
    // nothing.
    if (oldState == LevelState::Briefing && state == LevelState::Sniping) {
        for (const ModItemPtr& mod : app::App::ModManager().EquippedMods()) {
            // A mod already executing in the level is not started a second time.
            if (!mod->ModInfo()->IsExecutingInLevel()) mod->Execute(*this);
        }
    }
}

void ModControl::HandleLevelEnded() {
    if (!_hasSubscribed) return;
    // With no controller left there is nothing to unsubscribe from: its events went with it.
    if (const Ref<LevelController> controller = LevelController::Instance()) {
        controller->StateChanged.UnsubscribeAll(this);
        controller->LevelEnded.UnsubscribeAll(this);
    }
    _hasSubscribed = false;
}

// Can run twice in one mission, once for the kill cam and again for the end, so a mod's Stop has
// to bear repeated calls.
void ModControl::StopEquipped() {
    if (ModManager* manager = app::Holdings::Find<ModManager>()) {
        for (const ModItemPtr& mod : manager->EquippedMods()) mod->Stop();
    }
    _haveModsStarted = false;
}

void ModControl::OnDisable() {
    // The application's validity is tested first, before its holdings are searched. The flag skips
    // mods that were already stopped.
    if (app::App::IsValid() && app::Holdings::Find<ModManager>() && _haveModsStarted) StopEquipped();
}

}  // namespace karvex::mods
