#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex
namespace karvex::bundles {
class ThumbnailFromBundleView;
class TemporaryBoostThumbnailFromBundleViewController;
class WeaponThumbnailFromBundleViewController;
}  // namespace karvex::bundles
namespace karvex::gear {
class DecalData;
class PatternData;
class TemporaryBoostData;
}  // namespace karvex::gear
namespace karvex::mods {
class SpecialBulletData;
}
namespace karvex::store {
class SpecialBulletsIconDisplay;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::pvp {

class DecalInformationProvider;
class PatternInformationProvider;
class ViewPresetSwitcher;

/// Dims what lies under it and catches the taps there, so that one area of a view stands out.
class FadingOverlay : public Component {
public:
    void Describe(Fields& fields) override;
    void ShowAndEnableButton();
    void HideAndDisableButton();

private:
    void FadeTo(float alpha);

    Ref<Image> _image;
    Ref<Button> _button;
    float _opacity = 0.3F;
    float _duration = 0.5F;
    Tween _tweenerID;
};

/// One special-bullet slot of the loadout panel: locked, empty, or the bullet with its amount.
class PvpLoadoutBulletSlot : public Component {
public:
    static constexpr float WiggleFrequency = 7;
    static constexpr float WiggleRange = 2;

    void Describe(Fields& fields) override;
    void StartShaking();
    void StopShaking();

    // Which of the three looks is on, the bullet shown and whether the slot shakes: the shake reads the looks, and
    // the hub's loadout tests read all four to see what the player sees.
    bool ShowsLocked() const;
    bool ShowsEmpty() const;
    bool ShowsBullet() const;
    const Ref<mods::SpecialBulletData>& Bullet() const { return _bullet; }
    bool IsShaking() const { return static_cast<bool>(_cancelWiggle); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ShowSlot();
    void ShowBullet(const Ref<mods::SpecialBulletData>& bullet);
    void ShowLook(bool locked, bool empty);
    void SetAmount();
    void StopListeningToBullet();
    void StopListeningToSlot();

    int _slotIndex = 0;
    Ref<SceneObject> _bulletSlot;
    Ref<SceneObject> _lockedSlot;
    Ref<SceneObject> _emptySlot;
    Ref<Transform> _bulletSlotCircle;
    Ref<Transform> _emptySlotCircle;
    Ref<Image> _image;
    Ref<Label> _nameText;
    Ref<Image> _amountBg;
    Ref<Label> _amountText;
    Ref<store::SpecialBulletsIconDisplay> _bulletIconDisplay;
    /// None while the slot shows its locked or empty look, so letting go of the bullet checks it.
    Ref<mods::SpecialBulletData> _bullet;
    /// The loadout slot mirrored while the inventory is on.
    int _slotInstance = -1;
    std::function<void()> _cancelWiggle;
};

/// The PvP loadout panel beside the hub: the selected weapon with its tier, the applied pattern and decal with their
/// time left, and the way to the gear. It only shows and tells; the hub changes the loadout.
class PvpLoadoutView : public ui::ComponentView {
public:
    Signal<> GoToGearsClicked;
    Signal<> GoToDecalClicked;
    Signal<> GoToPatternClicked;
    Signal<> GoToArsenalClicked;

    PvpLoadoutView();
    ~PvpLoadoutView() override;

    void Describe(Fields& fields) override;
    const Ref<Button>& ChangeGearButton() const { return _changeGearButton; }
    const Ref<Button>& DecalButton() const;
    const Ref<Button>& PatternButton() const;
    const Ref<Button>& WeaponButton() const { return _weaponButton; }

    void GoToGearsScreen();
    void GoToDecal();
    void GoToPattern();
    void GoToArsenal();
    /// Once a second while active, and after each refresh: clears an expired boost and shows the others' time left.
    void UpdateBoostTimer();

    // Whether each area shows its equipped look; read by the tests of the boosts' expiry.
    bool PatternShownEquipped() const;
    bool DecalShownEquipped() const;

protected:
    virtual void OnLateEnable() {}
    virtual void OnLateDisable() {}

private:
    /// The parts of the pattern's or the decal's area that a refresh fills, borrowed from the view's own fields.
    struct BoostArea {
        const Ref<SceneObject>& boostIcon;
        const Ref<SceneObject>& unequippedContainer;
        const Ref<SceneObject>& equippedContainer;
        const Ref<Label>& equippedName;
        const Ref<bundles::ThumbnailFromBundleView>& equippedIcon;
        const Ref<Label>& equippedBonus;
    };

    void OnEnable() override;
    void OnDisable() override;
    void RefreshBoosts(const Ref<gear::PatternData>& pattern, const Ref<gear::DecalData>& decal);
    void RefreshArea(const BoostArea& area, const Ref<gear::TemporaryBoostData>& boost, bool pattern);
    void RefreshWeapon();
    void OnSelectedWeaponChanged(const Ref<weapons::WeaponData>& weapon, const Ref<weapons::WeaponData>& previous);

    Ref<Button> _patternButton;
    Ref<SceneObject> _patternBoostIcon;
    Ref<SceneObject> _patternUnequippedContainer;
    Ref<SceneObject> _patternEquippedContainer;
    Ref<Label> _patternEquippedName;
    Ref<bundles::ThumbnailFromBundleView> _patternEquippedIcon;
    Ref<Label> _patternEquippedBonus;
    // No layout group of the remaining time is held: its row lays itself out again when the text changes width.
    Ref<Label> _patternEquippedRemainingTime;
    Ref<Button> _decalButton;
    Ref<SceneObject> _decalBoostIcon;
    Ref<SceneObject> _decalUnequippedContainer;
    Ref<SceneObject> _decalEquippedContainer;
    Ref<Label> _decalEquippedName;
    Ref<bundles::ThumbnailFromBundleView> _decalEquippedIcon;
    Ref<Label> _decalEquippedBonus;
    Ref<Label> _decalEquippedRemainingTime;
    Ref<ViewPresetSwitcher> _decalEquippedIconTransformPresetSwitcher;
    Ref<Button> _weaponButton;
    Ref<Label> _weaponNameText;
    Ref<bundles::ThumbnailFromBundleView> _weaponThumbnail;
    Ref<Label> _weaponTierText;
    Ref<Button> _changeGearButton;
    std::unique_ptr<PatternInformationProvider> _patternInformationProvider;
    std::unique_ptr<DecalInformationProvider> _decalInformationProvider;
    // Each controller exists only while its area shows something: none before the first refresh, none while the
    // player has no selected weapon, and none for a boost that is absent or expired. Dismissing one checks it.
    std::unique_ptr<bundles::WeaponThumbnailFromBundleViewController> _weaponThumbnailFromBundleViewController;
    std::unique_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController> _patternThumbnailViewController;
    std::unique_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController> _decalThumbnailViewController;
};

/// The loadout panel with the three special-bullet slots, and the overlays that dim every other area while the
/// bullets are chosen.
class PvpLoadoutWithSpecialBulletsView : public PvpLoadoutView {
public:
    Signal<> FadedSlotClicked;
    Signal<int> SpecialBulletSlotClicked;

    void Describe(Fields& fields) override;
    void OnSpecialBulletsSlotClicked(int slot);
    void FadingOverlayClicked();
    void StartShakingSlots();
    void StopShakingSlots();
    void EnableSpecialBulletSlotClickableArea();
    void DisableSpecialBulletSlotClickableArea();
    /// Only the bullets' row stays bright; a tap on any other area lands on an overlay.
    void FocusSpecialBulletsSlot();
    void UnfocusSlots();

    /// The slots in loadout order; read by the tests of the hub's loadout.
    const std::vector<Ref<PvpLoadoutBulletSlot>>& SpecialBulletSlots() const { return _specialBulletSlots; }

private:
    // The slots' buttons name their index.
    void OnSlot0Clicked() { OnSpecialBulletsSlotClicked(0); }
    void OnSlot1Clicked() { OnSpecialBulletsSlotClicked(1); }
    void OnSlot2Clicked() { OnSpecialBulletsSlotClicked(2); }

    std::vector<Ref<PvpLoadoutBulletSlot>> _specialBulletSlots;
    Ref<SceneObject> _specialBulletSlotClickableArea;
    Ref<FadingOverlay> _gearSlotOverlay;
    Ref<FadingOverlay> _pdSlotOverlay;
    Ref<FadingOverlay> _bulletsSlotOverlay;
    Ref<FadingOverlay> _weaponSlotOverlay;
};

}  // namespace karvex::pvp
