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
class TweenAlpha;
class Widget;
}  // namespace karvex

namespace karvex::mods {

class ModSlot;

/// The tile of one owned mod: its icon, level, copies, whether it is equipped, and a flash when it changed.
class ModOwnedUI final : public Component {
public:
    Signal<ModOwnedUI&> PressedModOwnedUI;

    void Describe(Fields& fields) override;

    const ModItemPtr& ModObj() const { return _modObj; }
    void SetModObj(ModItemPtr mod) { _modObj = std::move(mod); }
    bool MustUpdateUI() const { return _mustUpdateUI; }
    bool ArrowPointerState() const;
    void SetArrowPointerState(bool shown);

    void Init();
    void SetUpUI();
    void UpdateLvl();
    void UpdateAmount();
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

    ModItemPtr _modObj;
    bool _hasSubscribed = false;
    bool _mustUpdateUI = false;
    bool _mustShowXpBar = false;
    bool _justLeveledUp = false;
    int _oldXpAmount = 0;
    int _newXpAmount = 0;
    Ref<Label> _levelLbl;
    Ref<Image> _levelBg;
    Ref<Label> _amountLbl;
    Ref<Image> _amountBg;
    Ref<Image> _icon;
    Ref<Image> _itemBg;
    Ref<Widget> _equipHighlight;
    Ref<TweenAlpha> _flash;
    Ref<ProgressBar> _upgrModXpBar;
    Ref<Image> _upgrXpBarBg;
    Ref<TweenAlpha> _xpBarTween;
    float _lerpDuration = 0.6F;
    Ref<SceneObject> _arrowPointer;
};

/// A still copy of an owned tile, without its flash, highlight or bar, that the tour lays exactly over the tile.
class ModOwnedTutorialUI final : public Component {
public:
    Signal<ModOwnedTutorialUI&> PressedModOwnedTutorialUI;

    void Describe(Fields& fields) override;

    const ModItemPtr& ModObj() const { return _modObj; }
    void SetModObj(ModItemPtr mod) { _modObj = std::move(mod); }

    /// Takes the tile's mod and its place on the screen.
    void Init(const ModOwnedUI& ownedMod);
    /// As the owned tile's, without the bar.
    void SetUpUI();
    void UpdateLvl();
    void UpdateAmount();
    void OnClickedModOwnedUI();
    void OnPressedModOwnedUI(ModOwnedTutorialUI& copy);

private:
    ModItemPtr _modObj;
    Ref<Label> _levelLbl;
    Ref<Image> _levelBg;
    Ref<Label> _amountLbl;
    Ref<Image> _amountBg;
    Ref<Image> _icon;
    Ref<Image> _itemBg;
};

/// The tile of one slot: the equipped mod with its time left, an empty slot, or a locked one with what opens it.
class ModEquippedUI final : public Component {
public:
    Signal<ModEquippedUI&> PressedModEquippedUi;

    void Describe(Fields& fields) override;

    /// The slot shown. Inside the class the name is this getter's, so the type is written with its namespace.
    mods::ModSlot* ModSlot() const { return _modSlot; }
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
    void UpdateEquippedUiInfo(mods::ModSlot* slot);
    std::string GetTimeString() const;
    void OnClickedEquippedUi();
    void TriggerEquippedUi(ModEquippedUI& tile);

private:
    void OnUpdate() override;

    ModItemPtr _modItemObj;
    mods::ModSlot* _modSlot = nullptr;
    Ref<Label> _modNameLbl;
    Ref<Label> _timeLbl;
    Ref<SceneObject> _emptySlotGo;
    Ref<Image> _emptySlotBg;
    Ref<Label> _lockedLabel;
    Ref<SceneObject> _equippedSlotGo;
    Ref<Image> _modIcon;
    Ref<Image> _modBg;
    Ref<SceneObject> _arrowPointer;
    /// The tap sound. The menus' click sound belongs to the button and is switched by its silent flag, so the button
    /// stands for the sound: it sounds only while the slot shows a mod.
    Ref<Button> _audio;
};

}  // namespace karvex::mods
