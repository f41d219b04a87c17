#pragma once

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Button;
class Image;
class Label;
class ProgressBar;
class SceneObject;
class Tweener;
}  // namespace karvex

namespace karvex::mods {

class ModSlot;

/// What an owned mod's tile and its still copy show alike: the mod's icon, its level, and its copies for a timed mod.
class OwnedModFace : public Component {
public:
    void Describe(Fields& fields) override;

    const ModItemPtr& ModObj() const { return _modObj; }
    void SetModObj(ModItemPtr mod) { _modObj = std::move(mod); }

    void SetUpUI();
    void UpdateLvl();
    void UpdateAmount();

protected:
    ModItemPtr _modObj;

private:
    Ref<Label> _levelLbl;
    Ref<Image> _levelBg;
    Ref<Label> _amountLbl;
    Ref<Image> _amountBg;
    Ref<Image> _icon;
    Ref<Image> _itemBg;
};

/// The tile of one owned mod: its icon, level, copies, whether it is equipped, and a flash when it changed.
class ModOwnedUI final : public OwnedModFace {
public:
    Signal<ModOwnedUI&> PressedModOwnedUI;

    void Describe(Fields& fields) override;

    bool MustUpdateUI() const { return _mustUpdateUI; }
    bool ArrowPointerState() const;
    void SetArrowPointerState(bool shown);

    void Init();
    /// The face, with the bar's background.
    void SetUpUI();
    void UpdateEquipHighlight();
    void StartFlash();
    void EndFlash();
    void UpdateUI();
    Routine ShowGainXpUI();
    void OnClickedModOwnedUI();
    void OnPressedModOwnedUI(ModOwnedUI& tile);

private:
    void OnDestroy() override;
    void OnEquippedModChanged();
    void CheckSender(const ModItem& mod) const;
    void OnModCurrentXpChanged(ModItem& mod, int oldXp, int newXp);
    void OnModLevelChanged(ModItem& mod, int oldLvl, int newLvl);
    void OnModAmountChanged(ModItem& mod, int oldAmount, int newAmount);

    bool _hasSubscribed = false;
    bool _mustUpdateUI = false;
    bool _mustShowXpBar = false;
    bool _justLeveledUp = false;
    int _oldXpAmount = 0;
    int _newXpAmount = 0;
    Ref<SceneObject> _equipHighlight;
    Ref<Tweener> _flash;
    Ref<ProgressBar> _upgrModXpBar;
    Ref<Image> _upgrXpBarBg;
    Ref<Tweener> _xpBarTween;
    float _lerpDuration = 0.6F;
    Ref<SceneObject> _arrowPointer;
};

/// A still copy of an owned tile, without its flash, highlight or bar, that the tour lays exactly over the tile.
class ModOwnedTutorialUI final : public OwnedModFace {
public:
    Signal<ModOwnedTutorialUI&> PressedModOwnedTutorialUI;

    void Describe(Fields& fields) override;

    /// Takes the tile's mod and its place on the screen.
    void Init(const ModOwnedUI& ownedMod);
    void OnClickedModOwnedUI();
    void OnPressedModOwnedUI(ModOwnedTutorialUI& copy);
};

/// The tile of one slot: the equipped mod with its time left, an empty slot, or a locked one with what opens it.
class ModEquippedUI final : public Component {
public:
    Signal<ModEquippedUI&> PressedModEquippedUi;

    void Describe(Fields& fields) override;

    /// The slot shown. Not named after its type, which a member of that name would hide inside the class.
    ModSlot* Slot() const { return _modSlot; }
    ModItemPtr ModItemObj() const;
    bool IsEquipped() const;
    bool ArrowPointerState() const;
    void SetArrowPointerState(bool shown);

    void UpdateUi();
    void SetAsEquipped();
    void SetAsEmpty();
    void SetAsLocked();
    /// For a slot that only the Premium subscription opens; the slot's own status never picks it.
    void SetAsSubscriptionLocked();
    /// Takes the slot and its mod, then refreshes.
    void UpdateEquippedUiInfo(ModSlot* slot);
    std::string GetTimeString() const;
    void OnClickedEquippedUi();
    void TriggerEquippedUi(ModEquippedUI& tile);

private:
    void OnUpdate() override;

    ModItemPtr _modItemObj;
    ModSlot* _modSlot = nullptr;
    Ref<Label> _modNameLbl;
    Ref<Label> _timeLbl;
    Ref<SceneObject> _emptySlotGo;
    Ref<Image> _emptySlotBg;
    Ref<Label> _lockedLabel;
    Ref<SceneObject> _equippedSlotGo;
    Ref<Image> _modIcon;
    Ref<Image> _modBg;
    Ref<SceneObject> _arrowPointer;
    /// Its tap sounds only while the slot shows a mod.
    Ref<Button> _audio;
    /// The empty look's background was asked for: it arrives some frames later, and until then the widget's picture
    /// cannot tell that it is coming, so a second refresh would start a second load.
    bool _hasEmptyBg = false;
};

}  // namespace karvex::mods
