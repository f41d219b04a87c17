#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/view_controller.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class Material;
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::mods {
class ModSlot;
}  // namespace karvex::mods

namespace karvex::gear {

class SeasonalTemporaryBoostEffect;

class DecalData;
class ModGearRatingPopup;
class PatternData;
class TemporaryBoostData;

/// The gear store screen that shows the panel.
KARVEX_ENUM(SourceScreen, GearsStore = 0, PatternAndDecalStore = 1);

/// One mod slot of the panel: the equipped mod, an empty slot, or a locked one with the defense points it needs.
class GearPlayerInfoModItem final : public Component {
public:
    void Describe(Fields& fields) override;

    mods::ModSlot* ModSlot() const { return _modSlot; }
    void SetModSlot(mods::ModSlot* modSlot);
    void SetAsEquipped();
    void SetAsLocked();
    void SetAsEmpty();
    void SetupCooldown();
    void UpdateCooldown();
    void OnButtonClick();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Image> _bg;
    Ref<Image> _icon;
    Ref<Image> _cooldown;
    Ref<Label> _label;
    Ref<Image> _redLock;
    Ref<Button> _button;

public:
    Signal<GearPlayerInfoModItem&> Click;

private:
    mods::ModSlot* _modSlot = nullptr;
};

/// The row of mod slots; a locked slot asks for the popup, any other for the mod store.
class GearPlayerInfoModView final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateModList();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnItemClick(GearPlayerInfoModItem& item);

    Ref<RectTransform> _modsView;
    Ref<GearPlayerInfoModItem> _modItemTemplate;
    std::vector<Ref<GearPlayerInfoModItem>> _modItemList;

public:
    Signal<> UnlockedModClicked;
    Signal<std::string> ShowPopup;
};

/// One applied boost, a pattern or a decal, with the time it has left.
class GearPlayerInfoTemporaryBoostItem final : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<TemporaryBoostData>& BoostData() const { return _boostData; }
    void SetTemporaryBoost(const Ref<TemporaryBoostData>& data);
    void UpdateSeasonalHighlight();
    void UpdateCooldown();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Image> _icon;
    Ref<Image> _cooldown;
    Ref<SeasonalTemporaryBoostEffect> _seasonalTemporaryBoostEffect;
    Ref<Label> _remainingTimeText;
    Ref<SceneObject> _remainingTimeContainer;
    Ref<Material> _commonDecalMaterial;
    Ref<TemporaryBoostData> _boostData;
};

/// The side panel of the gear store screens: defense points, mod slots and the two applied boosts.
class GearPlayerInfoView final : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "GearPlayerInfoView";

    void Describe(Fields& fields) override;

    Signal<>& UnlockedModClicked();
    Signal<std::string>& ShowPopup();

    void UpdatePlayerInfo();
    void UpdateBoostInfo(const Ref<PatternData>& equippedPattern, const Ref<DecalData>& equippedDecal);
    Routine SetBoostInfos(Ref<PatternData> equippedPattern, Ref<DecalData> equippedDecal);
    void SetSourceScreen(SourceScreen sourceScreen);

protected:
    void OnEnable() override;

private:
    void Unsubscribe(ui::WindowView& window);

    Ref<RectTransform> _tween;
    Ref<Label> _gearRating;
    Ref<Label> _currentModNumber;
    Ref<GearPlayerInfoModView> _modsView;
    Ref<GearPlayerInfoTemporaryBoostItem> _currentPatternItem;
    Ref<GearPlayerInfoTemporaryBoostItem> _currentDecalItem;
    std::string _defensePointsKey = "GearStoreDefensePoints";
    std::string _availableModSlotsKey = "GearStoreTotalModSlots";
    RoutineHandle _setBoostInfoRoutine;
    Tween _slideIn;
};

/// A gear store screen's hold on the panel: while the screen is presented the panel answers its mod slots.
class GearPlayerInfoViewController final : public ui::WindowViewControllerOf<GearPlayerInfoView> {
public:
    GearPlayerInfoViewController(const ui::ScreenViewControllerInput& input, const Ref<ui::WindowView>& window,
                                 SourceScreen sourceScreen);

    void OnPresent() override;
    void OnDismiss() override;
    void GoToModScreen();
    void ShowModLockedPopup(const std::string& text);

private:
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<GearPlayerInfoView> _window;
    Ref<ModGearRatingPopup> _popup;
    SourceScreen _sourceScreen;
};

}  // namespace karvex::gear
