#pragma once

#include <functional>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/views/mod_box_opening.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex {
class Image;
class Label;
class Transform;
class Tweener;
}  // namespace karvex

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::mods {

class ModStore;
class ModStoreBuyThanks;
class OpenGatchaBoxUi;

/// Thanks for mods that a purchase gave: the box opens, then the mods are shown. Each of the two popups below gives
/// its own stages; this base only keeps the callback of the dismissal.
class ModBuyThanks : public store::BuyThanks {
public:
    using BuyThanks::Show;

    void Describe(Fields& fields) override;
    virtual void Init(const std::vector<ModItemPtr>& mods) = 0;
    /// `dismissed` runs once, when the popup starts to close.
    void ShowModBuyThanks(std::function<void()> dismissed);
    virtual void UpdateState(GatchaBoxAnim state) = 0;
    /// The opening's skip area comes here, whichever popup holds the opening.
    virtual void SkipAnimation() = 0;

protected:
    void OnDisable() override;
    void OnWillDismiss() override;

    std::function<void()> _dismissedCallback;
};

/// The reveal of one new mod: its texts beside its spinning model; over the mod store the model flies to its tile.
/// Preloaded apart from the menus' scene, it looks the mod store and the menus' shell up when it first needs them
/// rather than have the template name them, and is handed the purchase popup that shows it.
class NewSingleModUi final : public ModPopupWindow {
public:
    void Describe(Fields& fields) override;

    void SetBuyThanks(ModStoreBuyThanks* thanks) { _modBuyThanks = thanks; }
    void SetUpInfo(const ModItemPtr& mod);
    void OnPressedConfirm();
    void OnPressedGoToMods();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine LoadNewInfoUI();
    Routine SetUpMod3DUI();
    Routine GetTargetPosition();
    Routine AnimateModel();
    Routine WaitForMovementSound();
    float Ease(float counter, float duration) const;
    /// Whether the mod store is active and enabled, which decides the buttons and the flight.
    bool IsOverModStore();

    ModItemPtr _modObj;
    Vector3 _animTargetWorldPos;
    Ref<ModStore> _modStore;
    /// Looked up when first needed. The store's buy flows can show the purchase popup wherever a buy panel stands, and
    /// a scene without the menus' shell gives none: each use checks.
    Ref<menus::MenusUiControl> _control;
    /// Handed over by the purchase popup as it shows, before it shows this reveal.
    ModStoreBuyThanks* _modBuyThanks = nullptr;
    Ref<SceneObject> _contentGO;
    Ref<Tweener> _windowBgTween;
    Ref<Label> _modNameLbl;
    Ref<Label> _modTypeLbl;
    Ref<Label> _modDescLbl;
    Ref<Label> _modLvlLbl;
    Ref<Label> _tempModDuration;
    Ref<Image> _descriptionBg;
    Ref<SceneObject> _btnConfirmSingle;
    Ref<SceneObject> _multipleBtnsContainer;
    Ref<Transform> _modModelTransform;
    Ref<Transform> _ownedModsTopLeft;
    Curve _modelMoveCurve = Curve::Linear(0, 0, 1, 1);
    float _modelMoveDuration = 0.6F;
    bool _flying = false;
};

/// The reveal of a box of several mods: their names and levels, while the models glide into a row.
class NewMultipleModUi final : public ModPopupWindow {
public:
    void Describe(Fields& fields) override;

    void SetUpInfo(const std::vector<ModItemPtr>& mods, bool skippedAnim);
    /// Hides the view's row of models, when there is a view.
    void Hide3DViewModels();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine SetUpMod3DUI();
    Routine AnimateModels();
    float Ease(float counter, float duration) const;

    Ref<SceneObject> _contentGO;
    std::vector<Ref<Label>> _modNames;
    std::vector<Ref<Label>> _modLvls;
    float _modelMoveDuration = 0.6F;
    Curve _modelMoveCurve = Curve::Linear(0, 0, 1, 1);
    bool _skippedAnim = false;
};

/// Thanks for one mod bought in the mod store. It looks the mod store up when it first needs it.
class ModStoreBuyThanks final : public ModBuyThanks {
public:
    void Describe(Fields& fields) override;
    void Init(const std::vector<ModItemPtr>& mods) override;
    void UpdateState(GatchaBoxAnim state) override;
    void SkipAnimation() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Every caller gives the mods before it shows the popup, and `Init` refuses none, so a shown popup has its mod.
    ModItemPtr _modObj;
    Ref<ModStore> _modStore;
    Ref<Tweener> _windowBg;
    Ref<OpenGatchaBoxUi> _boxOpenUi;
    Ref<NewSingleModUi> _newModInfoUi;
};

/// Thanks for a box of several mods; it stays until the player closes it or goes to the mod store. It looks the mod
/// store and the menus' shell up when it shows.
class ModPackStoreBuyThanks final : public ModBuyThanks {
public:
    void Describe(Fields& fields) override;
    void Init(const std::vector<ModItemPtr>& mods) override;
    void UpdateState(GatchaBoxAnim state) override;
    void SkipAnimation() override;
    void GoToStore();
    /// The close button's dismissal. A button calls the nearest component around it that offers the method it names,
    /// and the reveal inside this popup offers a "Dismiss" of its own: bound by that name, the button would close
    /// only the reveal.
    void Close() { Dismiss(false); }
    /// Held in the menus' back guard while the popup shows: back only refreshes the mod store's grid.
    bool BlockBack();
    void Dismiss(bool instant = false) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReleaseBack();

    std::vector<ModItemPtr> _newModList;
    /// Looked up as the popup shows; as for the single reveal, a scene without the menus' shell gives none, and each
    /// use checks.
    Ref<menus::MenusUiControl> _control;
    Ref<ModStore> _modStore;
    Ref<OpenGatchaBoxUi> _boxOpenUi;
    Ref<NewMultipleModUi> _newModInfoUi;
    bool _skippedAnim = false;
};

}  // namespace karvex::mods
