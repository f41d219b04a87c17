#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/math/vector.h"
#include "engine/routines/routine_handle.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/views/mod_popup_window.h"

namespace karvex {
class Grid;
class Image;
class Label;
class ProgressBar;
class RectTransform;
class Tweener;
}  // namespace karvex

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::mods {

class ModInfoPopup;

/// One slot button of the slot choice; slots are numbered from 1 for the player.
class ModSlotBtnItem final : public Component {
public:
    Signal<int> WasPressed;

    void Describe(Fields& fields) override;
    void Init(int modSlotIndex);
    void TriggerWasPressed() { WasPressed(_modSlotIndex); }

private:
    int _modSlotIndex = 0;
    Ref<Label> _slotLabel;
};

/// The choice of the slot to replace when every open slot is full. It slides in by its position tween and is put
/// back at the tween's start when it closes, so that it slides in alike next time.
class ModSlotBtnList final : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void CreateModSlotBtnList();
    void Dismiss(bool instant = false) override;
    void OnPressedModSlotBtn(int slotIndex);
    const std::vector<Ref<ModSlotBtnItem>>& Buttons() const { return _modSlotBtnList; }

protected:
    void OnEnable() override;

private:
    Ref<SceneObject> _modSlotBtnTemplate;
    Ref<Tweener> _tweenPos;
    Ref<ModInfoPopup> _modInfoPopup;
    /// Set in the content rather than taken from the list's own object: our list is a column that puts its question
    /// above the grid of buttons, so the grid is a child of it.
    Ref<Grid> _modSlotBtnGrid;
    std::vector<Ref<ModSlotBtnItem>> _modSlotBtnList;
};

/// One owned mod in detail, where it is equipped and taken out. Taking out or replacing a timed mod destroys it, and
/// asks first.
class ModInfoPopup final : public ModPopupWindow {
public:
    using ModPopupWindow::Show;

    void Describe(Fields& fields) override;

    const ModItemPtr& ModObj() const { return _modObj; }
    void SetUpInfo(const ModItemPtr& mod, bool showTutorial);
    void OnPressedEquipBtn();
    void OnPressedSlotButton(int slotIndex);
    void OnPressedUnequipYes();
    /// The confirmation's cancel and the same-kind notice's close: each closes its panel and shows the model again.
    void OnPressedUnequipNo();
    void OnCloseNotice();
    void MustDismiss();
    /// Held in the menus' back guard while the tutorial shows: back does nothing then.
    bool BlockBack() const { return false; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Vector3 ModelPosition() const;
    Routine LoadModInfoUi();
    Routine SetUpMod3dUi();
    void ShowModel(bool shown);

    void ReleaseBack();

    ModItemPtr _modObj;
    bool _isEquipped = false;
    /// Looked up only when the popup shows its tutorial, so none before that; and the popup, kept apart from the menus'
    /// scene, may not find the shell. Each use checks.
    Ref<menus::MenusUiControl> _control;
    Ref<Label> _equipBtnLbl;
    Ref<Label> _modNameLbl;
    Ref<Label> _modTypeLbl;
    Ref<Label> _modDescLbl;
    Ref<Label> _modLvlLbl;
    Ref<Image> _descriptionBg;
    Ref<Label> _tempModDuration;
    Ref<Image> _upgrModXpBg;
    Ref<ProgressBar> _upgrModXpProgressBar;
    Ref<Label> _upgrModXpLbl;
    Ref<ModSlotBtnList> _slotBtnsList;
    Ref<SceneObject> _tutorial;
    Ref<SceneObject> _unequipConfirm;
    Ref<SceneObject> _sameKindError;
    /// Where the popup leaves room for the model.
    Ref<RectTransform> _modelSpot;
    int _pressedSlot = -1;
    RoutineHandle _setUpModel;
    bool _modelShown = false;
};

}  // namespace karvex::mods
