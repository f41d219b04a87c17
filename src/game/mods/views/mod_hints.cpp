#include "game/mods/views/mod_hints.h"

#include <utility>

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/tween/tweener.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/mods/views/mod_store.h"
#include "game/mods/views/mod_tiles.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::mods {

KARVEX_COMPONENT(HintModStoreButton);
KARVEX_COMPONENT(HintBuyModsButton);
KARVEX_COMPONENT(HintOwnedMods);
KARVEX_COMPONENT(HintModForceEquip);
KARVEX_COMPONENT(HintEquippedMods);

namespace {

void PlayForward(const Ref<Tweener>& label) {
    if (label) label->PlayForward();
}

/// The field when content set it, else the mod store that holds the hint.
Ref<ModStore> StoreOf(const Component& hint, Ref<ModStore>& field) {
    if (!field) field = hint.GetComponentInParent<ModStore>(true);
    return field;
}

}  // namespace

void LabelledModHint::RunBack(const Ref<Tweener>& label) {
    if (!label || !label->GetSceneObject().ActiveInHierarchy()) {
        OnLabelBack();
        return;
    }
    _runningBack = label;
    label->SetOnFinished(this, [this] {
        if (_runningBack) _runningBack->Finished.UnsubscribeAll(this);
        _runningBack = nullptr;
        OnLabelBack();
    });
    label->PlayReverse();
}

void LabelledModHint::OnDisable() {
    const Ref<Tweener> label = std::exchange(_runningBack, nullptr);
    if (!label) return;
    label->Finished.UnsubscribeAll(this);
    label->SetFactor(0);
    OnLabelBack();
}

void HintModStoreButton::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("labelTweenPos", labelTweenPos);
    fields("control", control);
    fields.Method("OpenModStore", &HintModStoreButton::OpenModStore);
}

void HintModStoreButton::OnCreate() {
    // A hint placed where the shell was not handed to it finds the menus' own.
    if (!control) control = menus::MenusUiControl::Find();
}

void HintModStoreButton::OnEnable() {
    PlayForward(labelTweenPos);
}

void HintModStoreButton::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    RunBack(labelTweenPos);
}

void HintModStoreButton::OnLabelBack() {
    GetSceneObject().SetActive(false);
    // Not from inside the screen change that dismissed the hint: its listeners have not all heard of it yet.
    Invoke("OpenModStore", 0);
}

void HintModStoreButton::OpenModStore() {
    // The hint dismissed by the very press that opened the mod store does not open it a second time.
    if (control && control->CurrentScreenType() != menus::MenusScreen::ModStore)
        control->ShowScreen(menus::MenusScreen::ModStore);
}

void HintBuyModsButton::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("getModsLabelTweenPos", getModsLabelTweenPos);
    fields("startPoint", startPoint);
    fields("endPoint", endPoint);
    fields("buyModsPackView", buyModsPackView);
}

void HintBuyModsButton::OnEnable() {
    StartRoutine(LabelRoutine());
}

void HintBuyModsButton::OnDisable() {
    LabelledModHint::OnDisable();
    if (buyModsPackView) buyModsPackView->UpdateUI();
}

Routine HintBuyModsButton::LabelRoutine() {
    // The store lays itself out first, so that both points are where they show.
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    if (!getModsLabelTweenPos || !startPoint || !endPoint) co_return;
    TweenPosition& label = *getModsLabelTweenPos;
    label.SetWorldSpace(true);
    label.SetFrom(startPoint->Position());
    label.SetTo(endPoint->Position());
    label.SetDuration(0.5F);
    label.SetFactor(0);
    label.PlayForward();
}

void HintBuyModsButton::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    RunBack(Ref<Tweener>(getModsLabelTweenPos.Get()));
}

void HintBuyModsButton::OnLabelBack() {
    GetSceneObject().SetActive(false);
}

void HintOwnedMods::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("modStore", modStore);
    fields("hintLabel", hintLabel);
    fields("highlight", highlight);
}

void HintOwnedMods::OnCreate() {
    PointAtTiles(false);
}

void HintOwnedMods::OnEnable() {
    PointAtTiles(true);
    if (highlight) highlight->SetActive(true);
    PlayForward(hintLabel);
}

void HintOwnedMods::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    PointAtTiles(false);
    if (highlight) highlight->SetActive(false);
    RunBack(hintLabel);
}

void HintOwnedMods::PointAtTiles(bool shown) {
    if (const Ref<ModStore> store = StoreOf(*this, modStore)) {
        for (const Ref<ModOwnedUI>& tile : store->OwnedModUiList()) {
            if (tile) tile->SetArrowPointerState(shown);
        }
    }
}

void HintOwnedMods::OnLabelBack() {
    GetSceneObject().SetActive(false);
}

void HintModForceEquip::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("modStore", modStore);
    fields("highlight", highlight);
    fields("tutorialModTemplate", tutorialModTemplate);
    fields("modInfoPopup", modInfoPopup);
}

void HintModForceEquip::OnEnable() {
    SetUpTutorialMod();
    if (highlight) highlight->SetActive(true);
}

void HintModForceEquip::SetUpTutorialMod() {
    const Ref<ModStore> store = StoreOf(*this, modStore);
    if (!store || !tutorialModTemplate) return;
    const std::vector<Ref<ModOwnedUI>> owned = store->OwnedModUiList();
    if (owned.empty() || !owned.front()) return;
    const Ref<SceneObject> spawned = Instantiate(tutorialModTemplate, GetTransform());
    // The template waits switched off under the hint, so that it is no tile of its own.
    spawned->SetActive(true);
    hintModList.push_back(spawned);
    if (const Ref<ModOwnedTutorialUI> copy = spawned->GetComponent<ModOwnedTutorialUI>()) {
        copy->Init(*owned.front());
        copy->PressedModOwnedTutorialUI.Subscribe(this, &HintModForceEquip::OnPressedTutorialMod);
    }
}

void HintModForceEquip::OnPressedTutorialMod(ModOwnedTutorialUI& copy) {
    // The info popup is one of the preloaded popups, apart from the store's scene.
    if (!modInfoPopup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>())
            modInfoPopup = popups->GetPreloaded<ModInfoPopup>();
    }
    if (modInfoPopup && copy.ModObj()) {
        modInfoPopup->SetUpInfo(copy.ModObj(), true);
        modInfoPopup->Show();
    }
    // The tour goes on once the hint has gone and the popup has closed.
    DismissHint();
}

void HintModForceEquip::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    if (highlight) highlight->SetActive(false);
    DestroySpawned();
    GetSceneObject().SetActive(false);
}

void HintModForceEquip::DestroySpawned() {
    for (const Ref<SceneObject>& spawned : hintModList) {
        if (!spawned) continue;
        if (const Ref<ModOwnedTutorialUI> copy = spawned->GetComponent<ModOwnedTutorialUI>())
            copy->PressedModOwnedTutorialUI.UnsubscribeAll(this);
        Destroy(*spawned);
    }
    hintModList.clear();
}

void HintEquippedMods::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("modStore", modStore);
    fields("hintSideLabel", hintSideLabel);
}

void HintEquippedMods::OnCreate() {
    PointAtTiles(false);
}

void HintEquippedMods::OnEnable() {
    PointAtTiles(true);
    PlayForward(hintSideLabel);
}

void HintEquippedMods::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    PointAtTiles(false);
    RunBack(hintSideLabel);
}

void HintEquippedMods::PointAtTiles(bool shown) {
    if (const Ref<ModStore> store = StoreOf(*this, modStore)) {
        for (const Ref<ModEquippedUI>& tile : store->EquippedModUiList()) {
            if (tile) tile->SetArrowPointerState(shown);
        }
    }
}

void HintEquippedMods::OnLabelBack() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::mods
