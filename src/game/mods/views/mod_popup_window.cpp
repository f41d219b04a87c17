#include "game/mods/views/mod_popup_window.h"

#include "base/errors.h"
#include "engine/scene/scene_object.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_3d_view.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModPopupWindow);

void ModPopupWindow::Describe(Fields& fields) {
    PopupView::Describe(fields);
}

void ModPopupWindow::OnCreate() {
    PopupView::OnCreate();
    // Popups are made when first asked for, so a view made before this one is taken at once; a view made again with
    // the menus replaces it.
    WaitForInstance();
    ModManager* manager = app::Holdings::Find<ModManager>();
    if (manager && manager->Mod3DViewInstance()) GetInstance();
}

void ModPopupWindow::OnDestroy() {
    if (ModManager* manager = app::Holdings::Find<ModManager>()) manager->InstantiatedMod3DView.UnsubscribeAll(this);
    PopupView::OnDestroy();
}

void ModPopupWindow::WaitForInstance() {
    ModManager* manager = app::Holdings::Find<ModManager>();
    // Without the mod manager no view will be made to wait for.
    if (!manager) return;
    // The spawner may ask a popup more than once; it listens once.
    manager->InstantiatedMod3DView.UnsubscribeAll(this);
    manager->InstantiatedMod3DView.Subscribe(this, &ModPopupWindow::GetInstance);
}

void ModPopupWindow::GetInstance() {
    ModManager* manager = app::Holdings::Find<ModManager>();
    _mod3DViewGO = manager ? manager->Mod3DViewInstance() : nullptr;
    if (!_mod3DViewGO) {
        throw InvalidOperationError("ModPopupWindow: Tried to get the Mod3DView Instance before it was instanciated");
    }
    _mod3DView = _mod3DViewGO->GetComponent<Mod3DModelView>();
    // The view draws its picture as a widget just above the popups that show it, so it is told of each of them.
    if (_mod3DView) _mod3DView->AddHost(*this);
}

void ModPopupWindow::SetMod3DViewActive(bool active) {
    if (_mod3DViewGO) _mod3DViewGO->SetActive(active);
}

}  // namespace karvex::mods
