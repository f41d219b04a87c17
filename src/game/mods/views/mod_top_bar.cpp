#include "game/mods/views/mod_top_bar.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModTopBarUIItem);
KARVEX_COMPONENT(ModTopBarUI);

void ModTopBarUIItem::Describe(Fields& fields) {
    fields.Required("modBG", _modBG);
    fields.Required("modIcon", _modIcon);
    fields.Required("cooldown", _cooldown);
    fields("emptyIcon", _emptyIcon);
}

void ModTopBarUIItem::UpdateUI(const ModItemPtr& mod) {
    _modItem = mod;
    const ModBgTextures& backgrounds = app::App::ModManager().ModAssets().ModBgTextures();
    if (mod) {
        backgrounds.SetModUiIcon(_modIcon, *mod);
        _modIcon->SetAlpha(1);
        backgrounds.SetModUiBg(_modBG, mod->IsTemporary() ? AllModIconBgs::OwnedTemp : AllModIconBgs::OwnedUpg);
        _cooldown->GetSceneObject().SetActive(mod->IsTemporary());
    } else {
        backgrounds.SetModUiBg(_modBG, AllModIconBgs::Empty);
        _modIcon->SetSprite(_emptyIcon);
        _modIcon->SetAlpha(0.15F);
        _cooldown->GetSceneObject().SetActive(false);
    }
}

void ModTopBarUIItem::OnUpdate() {
    if (!_modItem || !_modItem->IsTemporary()) return;
    _cooldown->GetSceneObject().SetActive(true);
    const double total = _modItem->TotalDuration().TotalSeconds();
    const double used = total - _modItem->RemaningTime().TotalSeconds();
    // A timed mod authored with no duration is as good as spent.
    _cooldown->SetFillAmount(total > 0 ? static_cast<float>(std::clamp(used / total, 0.0, 1.0)) : 1.0F);
}

void ModTopBarUI::Describe(Fields& fields) {
    fields("control", _control);
    fields.Required("modTopBarItemTemplate", _modTopBarItemTemplate);
    fields("btnSound", _btnSound);
    fields.Required("highlight", _highlight);
    fields.Required("modItemGrid", _modItemGrid);
    fields.Required("bgResize", _bgResize);
    fields.Required("highlightResize", _highlightResize);
    fields.Method("OnPressedModList", &ModTopBarUI::OnPressedModList);
}

void ModTopBarUI::OnCreate() {
    UnhookResize(_bgResize);
    UnhookResize(_highlightResize);
    HookResize(_bgResize);
    HookResize(_highlightResize);
    // The strip is part of the top bar's template, which cannot name the menus' shell of the scene it is shown in: the
    // strip finds it. Outside the menus there is no shell to follow.
    if (!_control) _control = menus::MenusUiControl::Find();
    if (_control) _control->ScreenChanged.Subscribe(this, &ModTopBarUI::OnScreenChanged);
}

void ModTopBarUI::OnDestroy() {
    UnhookResize(_bgResize);
    UnhookResize(_highlightResize);
}

void ModTopBarUI::OnScreenChanged(menus::MenusScreen screen) {
    if (screen == menus::MenusScreen::ModStore) GetSceneObject().SetActive(true);
}

void ModTopBarUI::HookResize(const Ref<RectTransform>& widget) {
    // Content's offset of the right side stays: now it is how far past the grid the widget ends.
    const AnchorPoint right = widget->SideAnchor(RectSide::Right);
    widget->SetSideAnchor(RectSide::Right,
                          {.target = &_modItemGrid->GetTransform(), .relative = 1, .absolute = right.absolute});
}

void ModTopBarUI::UnhookResize(const Ref<RectTransform>& widget) {
    const AnchorPoint right = widget->SideAnchor(RectSide::Right);
    if (right.target != &_modItemGrid->GetTransform()) return;
    widget->SetSideAnchor(RectSide::Right, {.target = nullptr, .relative = 1, .absolute = right.absolute});
}

void ModTopBarUI::OnEnable() {
    // Where the application holds no mod manager there are no mods to show, as where the bundle is not there yet.
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (!app::App::AllowMods() || !manager || !manager->IsCached()) {
        GetSceneObject().SetActive(false);
        return;
    }
    SetShowHighlight(false);
    manager->EquippedModChanged.Unsubscribe(this, &ModTopBarUI::UpdateModUiList);
    manager->AvailableSlotsChanged.Unsubscribe(this, &ModTopBarUI::UpdateModUiList);
    manager->EquippedModChanged.Subscribe(this, &ModTopBarUI::UpdateModUiList);
    manager->AvailableSlotsChanged.Subscribe(this, &ModTopBarUI::UpdateModUiList);
    UpdateModUiList();
}

void ModTopBarUI::OnDisable() {
    if (ModManager* manager = app::Holdings::Find<ModManager>()) {
        manager->EquippedModChanged.Unsubscribe(this, &ModTopBarUI::UpdateModUiList);
        manager->AvailableSlotsChanged.Unsubscribe(this, &ModTopBarUI::UpdateModUiList);
    }
}

void ModTopBarUI::UpdateModUiList() {
    ModManager& manager = app::App::ModManager();
    const std::vector<ModItemPtr> equipped = manager.EquippedMods();
    const int available = manager.AvailableModSlotCount();
    for (int i = 0; i < available; ++i) {
        if (i >= static_cast<int>(_modUiList.size())) {
            const Ref<SceneObject> item = Instantiate(_modTopBarItemTemplate, _modItemGrid->GetTransform());
            core::KarvexUtils::ResetLocal(item->GetTransform());
            _modUiList.push_back(item->GetComponent<ModTopBarUIItem>());
        }
        _modUiList[i]->UpdateUI(i < static_cast<int>(equipped.size()) ? equipped[i] : nullptr);
    }
    for (int i = 0; i < static_cast<int>(_modUiList.size()); ++i) {
        _modUiList[i]->GetSceneObject().SetActive(i < available);
    }
    _modItemGrid->Reposition();
}

void ModTopBarUI::OnPressedModList() {
    // A strip made before the menus' shell looks for it again here, as it did when it was created.
    if (!_control) _control = menus::MenusUiControl::Find();
    // As when enabled: without a mod manager there is no mod store to open.
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (!_control || !manager || !manager->IsCached()) return;
    if (_control->CurrentScreenType() == menus::MenusScreen::ModStore) return;
    // The music player is the application's, whose getters throw where there is none: a strip in a scene run without
    // the application opens the store silently.
    if (app::App::IsValid()) app::App::MenuMusic().PlayUiSound(_btnSound);
    _control->ShowScreen(menus::MenusScreen::ModStore);
}

bool ModTopBarUI::ShowHighlight() const {
    return _highlight->ActiveInHierarchy();
}

void ModTopBarUI::SetShowHighlight(bool shown) {
    _highlight->SetActive(shown);
}

}  // namespace karvex::mods
