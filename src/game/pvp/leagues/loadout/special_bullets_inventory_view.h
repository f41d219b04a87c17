#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex
namespace karvex::mods {
class SpecialBulletData;
}

namespace karvex::pvp {

class FadingOverlay;

/// One special bullet in the loadout's drawer: its picture, name, attributes and amount, with equip or unequip, its
/// information and a way to get more.
class PvpLoadoutSpecialBulletsInventoryItemView : public Component {
public:
    static constexpr std::string_view ATTRIBUTE_COLOR = "#28C600";
    using BulletSignal = Signal<const Ref<mods::SpecialBulletData>&>;

    using BulletCallback = std::function<void(const Ref<mods::SpecialBulletData>&)>;

    BulletSignal OnGetMoreBullet;
    BulletSignal OnInfoClicked;
    /// Set by the drawer that lists the entry; each holds one handler, and an unset one does nothing.
    BulletCallback OnEquipClicked;
    BulletCallback OnUnequipClicked;

    void Describe(Fields& fields) override;
    void Setup(const Ref<mods::SpecialBulletData>& data);
    void Equip();
    void Unequip();
    void ShowInfo();
    void GetMore();
    void OnLocalize();

    /// The bullet shown and which button is on; read by the tests of the hub's loadout.
    const Ref<mods::SpecialBulletData>& Data() const { return _data; }
    bool ShowsEquipped() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SetButtons();
    void StopListening();

    Ref<Label> _bulletName;
    Ref<Label> _bulletAttributeDescription;
    Ref<Label> _bulletAmount;
    Ref<Image> _bulletImage;
    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _equippedButton;
    Ref<Label> _getMoreText;
    /// None until the drawer fills the row: a language change or a reset before that has nothing to name.
    Ref<mods::SpecialBulletData> _data;
};

/// The drawer of special bullets beside the loadout panel: it slides in from the screen's edge with every bullet the
/// player can see, and tells the hub what the player picks.
class PvpLoadoutSpecialBulletsInventoryView : public Component {
public:
    static constexpr float SlideSeconds = 0.5F;
    /// What stays on the screen of a closed drawer.
    static constexpr float ClosedStripWidth = 4;
    using BulletSignal = Signal<const Ref<mods::SpecialBulletData>&>;

    BulletSignal OnGetMoreBullet;
    BulletSignal OnInfoClicked;
    BulletSignal OnEquipClicked;
    BulletSignal OnUnequipClicked;
    Signal<> OnGetMore;
    Signal<> OnClosed;
    Signal<> OnClosing;
    Signal<> OnOpenWithDrawerButtonClicked;

    void Describe(Fields& fields) override;
    void Setup();
    void ShowDrawer();
    void HideDrawer();
    void Open();
    void Close();
    void PlayDrawerInteraction();
    void GetMore();
    /// The manager's bullets that are not hidden.
    void RefreshItems();
    void SetupItems(const std::vector<Ref<mods::SpecialBulletData>>& bullets);
    bool HasAlreadyInstantiatedItems() const { return _data.has_value(); }

    bool IsOpen() const { return _isOpen; }
    /// The entries listed now; read by the tests of the hub's loadout.
    std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> Items() const;

private:
    void OnCreate() override;
    /// Local x 0 is the open place; the window's width less the strip is the closed one.
    void SlideWindowTo(float x);

    Ref<Transform> _bulletsContainer;
    Ref<PvpLoadoutSpecialBulletsInventoryItemView> _itemTemplate;
    Ref<FadingOverlay> _closeAreaOverlay;
    Ref<RectTransform> _drawerArrow;
    Ref<RectTransform> _inventoryWindow;
    Ref<Label> _getMoreText;
    bool _isOpen = false;
    std::optional<std::vector<Ref<mods::SpecialBulletData>>> _data;
    Tween _windowPositionTweener;
    Tween _drawerRotationTweener;
};

}  // namespace karvex::pvp
