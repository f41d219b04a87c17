#include "game/mods/views/mod_hints.h"

#include <utility>

#include "base/guard.h"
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

void LabelledModHint::RunBack(const Ref<Tweener>& label, const std::function<void()>& finished) {
    _whenBack = finished;
    // A label that is not shown plays nothing and never reports its end: the hint would stay, and the tour that
    // waits for it would wait for ever.
    if (!label->GetSceneObject().ActiveInHierarchy()) {
        LabelBack();
        return;
    }
    _runningBack = label;
    label->SetOnFinished(this, [this] { LabelBack(); });
    label->PlayReverse();
}

void LabelledModHint::LabelBack() {
    if (const Ref<Tweener> label = std::exchange(_runningBack, nullptr)) label->Finished.UnsubscribeAll(this);
    if (const std::function<void()> finished = std::exchange(_whenBack, {})) finished();
}

void LabelledModHint::OnDisable() {
    // Switched off while its label runs back (its screen left), the label stops there: the hint's end is run now
    // rather than lost.
    if (!_runningBack) return;
    _runningBack->SetFactor(0);
    LabelBack();
}

void HintModStoreButton::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields.Required("labelTweenPos", _labelTweenPos);
    fields("control", _control);
    fields.Method("OpenModStore", &HintModStoreButton::OpenModStore);
}

void HintModStoreButton::OnCreate() {
    // A hint placed where the shell was not handed to it finds the menus' own.
    if (!_control) _control = menus::MenusUiControl::Find();
    _evDel = Guard(this, [this] {
        GetSceneObject().SetActive(false);
        // Not from inside the screen change that dismissed the hint: its listeners have not all heard of it yet.
        Invoke("OpenModStore", 0);
    });
}

void HintModStoreButton::OnEnable() {
    _labelTweenPos->PlayForward();
}

void HintModStoreButton::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    RunBack(_labelTweenPos, _evDel);
}

void HintModStoreButton::OpenModStore() {
    // The hint dismissed by the very press that opened the mod store does not open it a second time.
    if (_control && _control->CurrentScreenType() != menus::MenusScreen::ModStore)
        _control->ShowScreen(menus::MenusScreen::ModStore);
}

void HintBuyModsButton::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields.Required("getModsLabelTweenPos", _getModsLabelTweenPos);
    fields.Required("startPoint", _startPoint);
    fields.Required("endPoint", _endPoint);
    fields.Required("buyModsPackView", _buyModsPackView);
}

void HintBuyModsButton::OnCreate() {
    _evDel = Guard(this, [this] { GetSceneObject().SetActive(false); });
}

void HintBuyModsButton::OnEnable() {
    StartRoutine(LabelRoutine());
}

void HintBuyModsButton::OnDisable() {
    LabelledModHint::OnDisable();
    _buyModsPackView->UpdateUI();
}

Routine HintBuyModsButton::LabelRoutine() {
    // The store lays itself out first, so that both points are where they show.
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    TweenPosition& label = *_getModsLabelTweenPos;
    label.SetWorldSpace(true);
    label.SetFrom(_startPoint->Position());
    label.SetTo(_endPoint->Position());
    label.SetDuration(0.5F);
    label.SetFactor(0);
    label.PlayForward();
}

void HintBuyModsButton::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    RunBack(Ref<Tweener>(_getModsLabelTweenPos.Get()), _evDel);
}

void HintOwnedMods::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("modStore", _modStore);
    fields.Required("hintLabel", _hintLabel);
    fields.Required("highlight", _highlight);
}

void HintOwnedMods::OnCreate() {
    PointAtTiles(false);
}

void HintOwnedMods::OnEnable() {
    PointAtTiles(true);
    _highlight->SetActive(true);
    _hintLabel->PlayForward();
}

void HintOwnedMods::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    PointAtTiles(false);
    _highlight->SetActive(false);
    _evDel = Guard(this, [this] { GetSceneObject().SetActive(false); });
    RunBack(_hintLabel, _evDel);
}

void HintOwnedMods::PointAtTiles(bool shown) {
    if (!_modStore) return;
    for (const Ref<ModOwnedUI>& tile : _modStore->OwnedModUiList()) tile->SetArrowPointerState(shown);
}

void HintModForceEquip::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields.Required("modStore", _modStore);
    fields.Required("highlight", _highlight);
    fields.Required("tutorialModTemplate", _tutorialModTemplate);
    fields("modInfoPopup", _modInfoPopup);
}

void HintModForceEquip::OnEnable() {
    SetUpTutorialMod();
    _highlight->SetActive(true);
}

void HintModForceEquip::SetUpTutorialMod() {
    const std::vector<Ref<ModOwnedUI>> owned = _modStore->OwnedModUiList();
    if (owned.empty()) return;
    const Ref<SceneObject> spawned = Instantiate(_tutorialModTemplate, GetTransform());
    // The template waits switched off under the hint, so that it is no tile of its own.
    spawned->SetActive(true);
    _hintModList.push_back(spawned);
    const Ref<ModOwnedTutorialUI> copy = spawned->GetComponent<ModOwnedTutorialUI>();
    copy->Init(*owned.front());
    copy->PressedModOwnedTutorialUI.Subscribe(this, &HintModForceEquip::OnPressedTutorialMod);
}

void HintModForceEquip::OnPressedTutorialMod(ModOwnedTutorialUI& copy) {
    // The info popup is one of the preloaded popups, apart from the store's scene, and the scene does not hand it over.
    if (!_modInfoPopup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>())
            _modInfoPopup = popups->GetPreloaded<ModInfoPopup>();
    }
    if (_modInfoPopup) {
        _modInfoPopup->SetUpInfo(copy.ModObj(), true);
        _modInfoPopup->Show();
    }
    // The tour waits for the hint to be gone and the popup closed, and nothing else takes the hint away: without this
    // the tour would wait for ever.
    DismissHint();
}

void HintModForceEquip::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    _highlight->SetActive(false);
    DestroySpawned();
    GetSceneObject().SetActive(false);
}

void HintModForceEquip::DestroySpawned() {
    for (const Ref<SceneObject>& spawned : _hintModList) {
        spawned->GetComponent<ModOwnedTutorialUI>()->PressedModOwnedTutorialUI.UnsubscribeAll(this);
        Destroy(*spawned);
    }
    _hintModList.clear();
}

void HintEquippedMods::Describe(Fields& fields) {
    HintDisplay::Describe(fields);
    fields("modStore", _modStore);
    fields.Required("hintSideLabel", _hintSideLabel);
}

void HintEquippedMods::OnCreate() {
    PointAtTiles(false);
}

void HintEquippedMods::OnEnable() {
    PointAtTiles(true);
    _hintSideLabel->PlayForward();
}

void HintEquippedMods::DismissHint() {
    if (!GetSceneObject().ActiveSelf()) return;
    PointAtTiles(false);
    _evDel = Guard(this, [this] { GetSceneObject().SetActive(false); });
    RunBack(_hintSideLabel, _evDel);
}

void HintEquippedMods::PointAtTiles(bool shown) {
    if (!_modStore) return;
    for (const Ref<ModEquippedUI>& tile : _modStore->EquippedModUiList()) tile->SetArrowPointerState(shown);
}

}  // namespace karvex::mods
