#pragma once

#include <functional>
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

/// A hint whose label runs back before it hides, and whose finish callback then runs. A label that cannot run, because
/// the hint went out of sight, ends at once, so that what follows the hint is never held up by a screen that has gone.
class LabelledModHint : public level::HintDisplay {
protected:
    /// Plays the label in reverse; `finished` runs once it is back, after it has been taken off the label.
    void RunBack(const Ref<Tweener>& label, const std::function<void()>& finished);
    void OnDisable() override;

private:
    void LabelBack();

    Ref<Tweener> _runningBack;
    std::function<void()> _whenBack;
};

/// Points at the tournament's way to the mod store. Once dismissed, its label runs back and the mod store opens.
class HintModStoreButton final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OpenModStore();

    Ref<Tweener> _labelTweenPos;
    Ref<menus::MenusUiControl> _control;
    /// Made once, with the hint: it hides the hint and opens the mod store.
    std::function<void()> _evDel;
};

/// Points at the mod store's buy button, its label gliding in from one point to another.
class HintBuyModsButton final : public LabelledModHint {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine LabelRoutine();

    Ref<TweenPosition> _getModsLabelTweenPos;
    Ref<Transform> _startPoint;
    Ref<Transform> _endPoint;
    Ref<store::BuyPanel> _buyModsPackView;
    /// Made once, with the hint: it hides the hint.
    std::function<void()> _evDel;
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

    Ref<ModStore> _modStore;
    Ref<Tweener> _hintLabel;
    Ref<SceneObject> _highlight;
    /// Made afresh by each dismissal: it hides the hint.
    std::function<void()> _evDel;
};

/// Shades the mod store but for a copy of the first owned tile, which opens that mod's info popup in the tour's mode.
class HintModForceEquip final : public level::HintDisplay {
public:
    void Describe(Fields& fields) override;
    void DismissHint() override;

    /// The copies spawned for the tour; read by the tour's checks, the hint itself destroys them when dismissed.
    const std::vector<Ref<SceneObject>>& HintModList() const { return _hintModList; }

private:
    void OnEnable() override;
    void SetUpTutorialMod();
    void OnPressedTutorialMod(ModOwnedTutorialUI& copy);
    void DestroySpawned();

    Ref<ModStore> _modStore;
    Ref<SceneObject> _highlight;
    Ref<SceneObject> _tutorialModTemplate;
    Ref<ModInfoPopup> _modInfoPopup;
    std::vector<Ref<SceneObject>> _hintModList;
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

    Ref<ModStore> _modStore;
    Ref<Tweener> _hintSideLabel;
    /// Made afresh by each dismissal: it hides the hint.
    std::function<void()> _evDel;
};

}  // namespace karvex::mods
