#pragma once

#include <vector>

#include "engine/routines/routine.h"
#include "game/level/hud/hint_display.h"

namespace karvex {
class SceneObject;
class Transform;
class TweenPosition;
class Tweener;
}  // namespace karvex
namespace karvex::menus {
class MenusUiControl;
}
namespace karvex::store {
class BuyPanel;
}

namespace karvex::mods {

class ModInfoPopup;
class ModOwnedTutorialUI;
class ModStore;

/// A hint whose label runs back before it hides. A label that cannot run, because the hint went out of sight, ends
/// at once, so that what follows the hint is never held up by a screen that has gone. The finish callback is the
/// label's own finished handler, set by `RunBack` for the run it ends and dropped when it has run, not a kept delegate.
class LabelledModHint : public level::HintDisplay {
protected:
    void RunBack(const Ref<Tweener>& label);
    /// The label is back: the hint hides, and whatever follows it runs.
    virtual void OnLabelBack() = 0;
    void OnDisable() override;

private:
    Ref<Tweener> _runningBack;
};

/// Points at the tournament's way to the mod store. Once dismissed, its label runs back and the mod store opens.
class HintModStoreButton final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnLabelBack() override;
    void OpenModStore();

    Ref<Tweener> labelTweenPos;
    Ref<menus::MenusUiControl> control;
};

/// Points at the mod store's buy button, its label gliding in from one point to another.
class HintBuyModsButton final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine LabelRoutine();
    void OnLabelBack() override;

    Ref<TweenPosition> getModsLabelTweenPos;
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    Ref<store::BuyPanel> buyModsPackView;
};

/// Points at every owned mod of the mod store.
class HintOwnedMods final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void PointAtTiles(bool shown);
    void OnLabelBack() override;

    Ref<ModStore> modStore;
    Ref<Tweener> hintLabel;
    Ref<SceneObject> highlight;
};

/// Shades the mod store but for a copy of the first owned tile, which opens that mod's info popup in the tour's mode.
class HintModForceEquip final : public level::HintDisplay {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

    /// The copies spawned for the tour; read by the tour's checks, the hint itself destroys them when dismissed.
    const std::vector<Ref<SceneObject>>& HintModList() const { return hintModList; }

private:
    void OnEnable() override;
    void SetUpTutorialMod();
    void OnPressedTutorialMod(ModOwnedTutorialUI& copy);
    void DestroySpawned();

    Ref<ModStore> modStore;
    Ref<SceneObject> highlight;
    Ref<SceneObject> tutorialModTemplate;
    Ref<ModInfoPopup> modInfoPopup;
    std::vector<Ref<SceneObject>> hintModList;
};

/// Points at every slot of the mod store.
class HintEquippedMods final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void PointAtTiles(bool shown);
    void OnLabelBack() override;

    Ref<ModStore> modStore;
    Ref<Tweener> hintSideLabel;
};

}  // namespace karvex::mods
