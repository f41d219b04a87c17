#include "game/mods/level/mod_hud_list.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/utils/scene_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModHudUIItem);
KARVEX_COMPONENT(ModHudUIList);

void ModHudUIItem::Describe(Fields& fields) {
    fields.Required("_modBG", _modBG);
    fields.Required("_modIcon", _modIcon);
    fields.Required("_flash", _flash);
}

// An icon used again was hidden with its row in between, which let go of the mod it showed before.
void ModHudUIItem::InitUi(const ModItemPtr& mod) {
    _flash->SetActive(false);
    const ModBgTextures& backgrounds = app::App::ModManager().ModAssets().ModBgTextures();
    if (mod) {
        _modObj = mod;
        backgrounds.SetModUiIcon(_modIcon, *mod);
        _modIcon->GetSceneObject().SetActive(true);
        backgrounds.SetModUiBg(_modBG, mod->IsTemporary() ? AllModIconBgs::OwnedTemp : AllModIconBgs::OwnedUpg);
        mod->ModInfo()->ShowModUIFeedback.Subscribe(this, &ModHudUIItem::ShowFlash);
    } else {
        // The empty slot hides its icon rather than clearing the texture: an image left without one draws a plain
        // shape in its place.
        _modIcon->GetSceneObject().SetActive(false);
        backgrounds.SetModUiBg(_modBG, AllModIconBgs::Empty);
    }
}

void ModHudUIItem::ShowFlash(ModData&, bool mustFlash) {
    if (!mustFlash) return;
    _flash->SetActive(false);
    _flash->SetActive(true);
}

void ModHudUIItem::UnregisterEvents() {
    if (_modObj) _modObj->ModInfo()->ShowModUIFeedback.UnsubscribeAll(this);
}

void ModHudUIList::ModFeedbackGroup::Describe(Fields& fields) {
    fields("Feedback", Feedback);
    fields("ModData", ModData);
}

void ModHudUIList::Describe(Fields& fields) {
    fields("_modHudItemTemplate", _modHudItemTemplate);
    fields("_modHudGrid", _modHudGrid);
    fields("_feedbacks", _feedbacks);
}

void ModHudUIList::OnEnable() {
    const Ref<campaign::LevelData> level = level::LevelController::Data();
    // A game without its mods held (a scene opened by itself) has no mods to show either.
    if (level && level->IsTournament() && app::App::AllowMods() && app::Holdings::Find<ModManager>()) {
        CreateModHudList();
    } else {
        GetSceneObject().SetActive(false);
    }
}

void ModHudUIList::OnDisable() {
    if (!app::App::IsValid()) return;
    // A game without its mods held followed none of them.
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (!manager) return;
    for (const ModItemPtr& mod : manager->EquippedMods()) {
        mod->ModInfo()->ShowModUIFeedback.UnsubscribeAll(this);
        mod->ModInfo()->DismissModUIFeedback.UnsubscribeAll(this);
    }
}

void ModHudUIList::CreateModHudList() {
    ModManager& manager = app::App::ModManager();
    const std::vector<ModItemPtr> equipped = manager.EquippedMods();
    for (int i = 0; i < manager.AvailableModSlotCount(); ++i) {
        const ModItemPtr mod = i < static_cast<int>(equipped.size()) ? equipped[i] : nullptr;
        if (mod) {
            mod->ModInfo()->ShowModUIFeedback.Subscribe(this, &ModHudUIList::ShowFeedback);
            mod->ModInfo()->DismissModUIFeedback.Subscribe(this, &ModHudUIList::DismissFeedback);
        }
        if (i < static_cast<int>(_modHudUiList.size())) {
            _modHudUiList[i]->InitUi(mod);
        } else {
            CreateModHudItem(mod);
        }
    }
    // The icons made here are laid out at once, not at the grid's next layout pass a frame later.
    if (_modHudGrid) _modHudGrid->Reposition();
}

void ModHudUIList::CreateModHudItem(const ModItemPtr& mod) {
    // A list laid out without its template or grid has nowhere to put icons.
    if (!_modHudItemTemplate || !_modHudGrid) return;
    const Ref<ModHudUIItem> item = Instantiate(_modHudItemTemplate, _modHudGrid->GetTransform());
    core::KarvexUtils::ResetLocal(item->GetTransform());
    item->InitUi(mod);
    _modHudUiList.push_back(item);
}

void ModHudUIList::ShowFeedback(ModData& modInfo, bool) {
    // A group left without its object in the layout shows nothing.
    for (const ModFeedbackGroup& group : _feedbacks) {
        if (group.ModData.Get() == &modInfo && group.Feedback) group.Feedback->SetActive(true);
    }
}

void ModHudUIList::DismissFeedback(ModData& modInfo, bool) {
    for (const ModFeedbackGroup& group : _feedbacks) {
        if (group.ModData.Get() == &modInfo && group.Feedback) group.Feedback->SetActive(false);
    }
}

}  // namespace karvex::mods
