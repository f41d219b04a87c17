#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/windows/window_view.h"
#include "game/gear/gear_types.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class MeshRenderer;
class ScrollView;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::store {
class BuyThanks;
}
namespace karvex::ui {
class SnapScrollView;
}

namespace karvex::gear {

class GearStoreEquipScreen;
class GearStoreViewer;
class IRecommendedGearsProvider;
class StoreGearPackData;
class TotalGearPowerScoreView;

/// The button of one gear slot on the gear store's first screen.
class GearSlotButton : public Component {
public:
    static constexpr const char* RecommendedKey = "Recommended";

    void Describe(Fields& fields) override;

    GearSlot Slot() const { return _slot; }
    /// The button calls it.
    void OnPressedButton() { GearSlotButtonPressed(_slot); }
    void UpdateRecommendedLabel(bool isRecommended);

private:
    void OnCreate() override;

    GearSlot _slot = GearSlot::HeadTop;
    Ref<Label> _buttonLabel;
    Ref<Label> _recommendedLabel;
    int _ipadFontSize = 0;
    /// The theme's tag that the recommended label is the text of: our toolkit draws a tag's plate and its label as
    /// two objects, so the plate is shown and hidden with the label.
    Ref<SceneObject> _recommendedTag;

public:
    Signal<GearSlot> GearSlotButtonPressed;
};

/// The gear store's first screen: the figure in what it wears, a button for each slot, the recommended slot, the
/// gear's power score and the way to the patterns and decals. A slot frames its part of the body and opens the equip
/// screen on it.
/// The equip screen, the gear viewer, the window factory, the stage, the menu control and the tutorial popups are found
/// where they live (the presenter, the scene): each is made from a template of its own, and a template's references
/// reach only into itself. The window's panel is its canvas group.
class GearStoreMain : public ui::WindowView {
public:
    static constexpr float TimeToWaitToScroll = 2.0F;

    void Describe(Fields& fields) override;

    void Init(std::function<void()> onPatternsButtonPressed = {}, std::function<void()> onPowerScoreButtonPressed = {});
    /// Opens the slot once the screen is ready, at once if it is.
    void ScheduleShowSlot(GearSlot gearSlot, const Ref<GearData>& gearData);
    void ShowGearSlot(GearSlot gearSlot, const Ref<GearData>& selectGearData);
    void OnGearSlotButtonPressed(GearSlot gearSlot) { ShowGearSlot(gearSlot, nullptr); }
    void OnPatternsButtonPressed();
    void OnGearPowerScorePressed();
    /// Waits for the gear's content, then dresses the figure.
    Routine ShowModelDelayed();
    void CheckAndInitCharacter();
    void UpdateTutorialSteps();

    bool IsCharacterInitialized() const { return _isCharacterInitialized; }
    void SetCharacterInitialized(bool initialized) { _isCharacterInitialized = initialized; }
    GearStoreViewer& Viewer() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Routine ShowGearView();
    Routine ShowScheduledSlot();
    Routine ResetScroll(bool instant);
    Routine SetupPatternAndDecalStoreButton();
    void InitializeGearStore();
    void ShowRecommendedGearSlot();
    void UpdateGenderSelection();
    void OnScreenChanged(int screen);
    void OnEquipWindowWillDismiss();
    void OnBuyThanksDismissed();
    void OnBundleReady(const std::string& bundleName);
    void OnDownloadDone();
    GearStoreEquipScreen& EquipWindow() const;
    Ref<store::BuyThanks> BuyThanksPopup() const;

    float _rate = 1;
    /// The background whose "_Color" fades in with the panel; the stage's template has none, its camera clearing to
    /// its own colour.
    Ref<MeshRenderer> _storeBackground;
    Ref<Button> _patternsButton;
    std::vector<Ref<GearSlotButton>> _gearSlotButtonList;
    Ref<ScrollView> _gearSlotButtonScrollView;
    Ref<ui::SnapScrollView> _snapScrollView;
    Ref<bundles::BundleDownloadStatusView> _bundleDownloadStatus;
    std::vector<Ref<SceneObject>> _fadeObjects;
    std::vector<Ref<SceneObject>> _tutorialObjects;
    std::vector<Ref<SceneObject>> _genderSelectionGos;
    Ref<Image> _textureButtonTemporaryBoostBg;
    Ref<Image> _textureButtonTemporaryBoostIcon;
    Ref<TotalGearPowerScoreView> _totalGearPowerScoreView;

    /// An editor reference that nothing here reads.
    Ref<StoreGearPackData> _gearPackData;
    bool _isOnView = false;
    bool _hasShowedAnim = false;
    /// Taken at creation.
    Ref<CanvasGroup> _panel;
    bool _scheduledShowSlot = false;
    GearSlot _scheduledSlot = GearSlot::HeadTop;
    Ref<GearData> _scheduledData;
    bool _isAfterScheduleFire = false;
    std::unique_ptr<IRecommendedGearsProvider> _recommendedGearsProvider;
    bool _isCharacterInitialized = false;
    std::function<void()> _patternsButtonPressed;
    std::function<void()> _powerScoreButtonPressed;
    RoutineHandle _showModel;
};

}  // namespace karvex::gear
