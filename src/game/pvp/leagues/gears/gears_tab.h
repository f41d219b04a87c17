#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "framework/ui/views/component_view.h"
#include "game/gear/gear_types.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ProgressBar;
class Texture;
class Transform;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles
namespace karvex::gear {
class GearManager;
class TemporaryBoostData;
}  // namespace karvex::gear
namespace karvex::ui {
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class IFeatureAvailabilityChecker;
class IOnboardingStep;

/// One slot of the PvP loadout: what its gear defends, and the best any gear of that slot can.
struct GearStatus {
    gear::GearSlot GearSlot = gear::GearSlot::HeadTop;
    std::string Id;
    int DefensePoints = 0;
    int BestInSlotPoints = 0;

    /// 0 when no gear of the slot defends anything.
    float BestInSlotRatio() const {
        return BestInSlotPoints > 0 ? static_cast<float>(DefensePoints) / static_cast<float>(BestInSlotPoints) : 0;
    }
};

struct PlayerGears {
    std::map<gear::GearSlot, GearStatus> EquippedGears;
    int TotalDefensePoints() const;
};

/// An applied pattern or decal with its time.
struct PlayerTemporaryBoost {
    bool HasTemporaryBoostEquipped = false;
    Ref<gear::TemporaryBoostData> TemporaryBoostData;
    TimeSpan RemainingDuration;
    TimeSpan TotalDuration;
};

/// The player's PvP loadout from the gear manager, by the trusted clock.
class PlayerLoadoutProvider {
public:
    static PlayerGears PlayerGear();
    static PlayerTemporaryBoost PlayerPattern();
    static PlayerTemporaryBoost PlayerDecal();
};

/// Opens the gear store on its main window, or on the patterns and decals.
class GearStoreOpener {
public:
    explicit GearStoreOpener(ui::ScreenViewPresenter& screenViewPresenter);
    void OpenGearScreenOnDefaultWindow() const;
    void OpenGearScreenOnDecalWindow() const;
    void OpenGearScreenOnPatternWindow() const;

private:
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
};

/// Pictures and bonus texts of the patterns and decals.
class PatternInformationProvider {
public:
    explicit PatternInformationProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    Ref<Texture> GetTexture(const std::string& patternId) const;
    static std::string GetDescription(const gear::TemporaryBoostData& boost);
    static std::string GetBonusPercentage(const gear::TemporaryBoostData& boost);

private:
    const gear::GearManager& _gearManager;
};

class DecalInformationProvider {
public:
    explicit DecalInformationProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    Ref<Texture> GetTexture(const std::string& decalId) const;
    Color GetTextureTint(const std::string& decalId) const;
    static std::string GetDescription(const gear::TemporaryBoostData& boost);
    static std::string GetBonusPercentage(const gear::TemporaryBoostData& boost);

private:
    const gear::GearManager& _gearManager;
};

/// Every bonus of a seasonal skin: "+20% Damage / -50% Respawn", or one a line.
std::string GetSeasonalDescriptionOneLine(const gear::TemporaryBoostData& boost);
std::string GetSeasonalDescriptionMultiLine(const gear::TemporaryBoostData& boost);

/// A view of the tab's left side that can slide in from beyond the screen's edge.
class SlidingView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    /// Jumps outside, then glides to its place and calls back.
    void SlideIn(float waitTime, std::function<void()> callback);
    void PlaceOutsideScreen();
    float OutsideX() const { return _outsideX; }

protected:
    Ref<RectTransform> _rectTransform;
    float _outsideX = -350;

private:
    Routine Slide(float waitTime, std::function<void()> callback);
    RoutineHandle _slide;
};

class GearTotalDefensePointsView : public SlidingView {
public:
    struct ViewInfo {
        std::string TotalDefensePoints;
        std::string DefenseInfo;
    };
    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Label> _totalPointsText;
    Ref<Label> _defenseInfoText;
};

class GearStatusPanelView : public SlidingView {
public:
    struct StatBarViewInfo {
        std::string StatName;
        std::string StatValue;
        float StatRatio = 0;
    };
    struct ViewInfo {
        std::map<gear::GearSlot, StatBarViewInfo> StatBarViewInfo;
        std::string SkinStatName;
    };
    /// The eight bars in the panel's order.
    static constexpr gear::GearSlot BarSlots[] = {
        gear::GearSlot::Eyes,  gear::GearSlot::Jaw,   gear::GearSlot::HeadTop, gear::GearSlot::BodyArmor,
        gear::GearSlot::Torso, gear::GearSlot::Hands, gear::GearSlot::Legs,    gear::GearSlot::Shoes};

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    std::vector<Ref<Label>> _statNames;
    std::vector<Ref<Label>> _statValues;
    std::vector<Ref<ProgressBar>> _statSliders;
    Ref<Label> _skinStatText;
};

class GearUpgradeButtonView : public SlidingView {
public:
    Signal<> Click;

    void Describe(Fields& fields) override;
    void Setup(const std::string& upgradeButtonText);
    void SetButtonActive(bool active);
    bool IsButtonActive() const;
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }

private:
    void OnClick() { Click(); }

    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;
    Ref<Button> _upgradeButton;
    Ref<Label> _upgradeButtonText;
};

/// The character's place on the tab, where the onboarding explains the defense.
class GearCharacterView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    const Ref<RectTransform>& ArrowTooltipReference() const { return _arrowTooltipReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }

private:
    Ref<RectTransform> _arrowTooltipReference;
    Ref<RectTransform> _tooltipReference;
};

class GearEquippedFlagView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string Title;
        std::string BonusDescription;
        TimeSpan TotalEventDuration;
        TimeSpan RemainingEventDuration;
    };

    Signal<> FlagClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void SetImage(const Ref<Texture>& bonusSprite, Color bonusColor);
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadView() const { return _bundleDownloadUtilView; }
    /// The countdown as it is shown.
    std::string DurationText() const;

private:
    void OnFlag() { FlagClick(); }
    Routine CountDown(DateTime end, TimeSpan total);

    Ref<Label> _titleText;
    Ref<SceneObject> _bonusParent;
    Ref<Image> _bonusImage;
    Ref<Label> _descriptionText;
    Ref<Image> _durationFillImage;
    Ref<Label> _durationText;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    RoutineHandle _countdown;
};

class GearUnequippedFlagView : public ui::ComponentView {
public:
    Signal<> FlagClick;

    void Describe(Fields& fields) override;
    void Setup(const std::string& title, const std::string& info);

private:
    void OnFlag() { FlagClick(); }

    Ref<Label> _titleText;
    Ref<Label> _infoText;
};

class PatternAndDecalHolderView : public SlidingView {
public:
    PatternAndDecalHolderView() { _outsideX = 450; }
    void Describe(Fields& fields) override;
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }

private:
    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;
};

/// The gears tab's view and the references to its parts.
class PvpGearsTabView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    GearTotalDefensePointsView& TotalDefensePointsView() const { return *_gearTotalDefensePointsView; }
    GearStatusPanelView& StatusPanelView() const { return *_gearStatusPanelView; }
    GearUpgradeButtonView& UpgradeButtonView() const { return *_gearUpgradeButtonView; }
    GearCharacterView& CharacterView() const { return *_gearCharacterView; }
    GearEquippedFlagView& PatternEquippedFlagView() const { return *_patternEquippedFlagView; }
    GearUnequippedFlagView& PatternUnequippedFlagView() const { return *_patternUnequippedFlagView; }
    GearEquippedFlagView& DecalEquippedFlagView() const { return *_decalEquippedFlagView; }
    GearUnequippedFlagView& DecalUnequippedFlagView() const { return *_decalUnequippedFlagView; }
    PatternAndDecalHolderView& HolderView() const { return *_patternAndDecalHolderView; }

private:
    Ref<GearTotalDefensePointsView> _gearTotalDefensePointsView;
    Ref<GearStatusPanelView> _gearStatusPanelView;
    Ref<GearUpgradeButtonView> _gearUpgradeButtonView;
    Ref<GearCharacterView> _gearCharacterView;
    Ref<GearEquippedFlagView> _patternEquippedFlagView;
    Ref<GearUnequippedFlagView> _patternUnequippedFlagView;
    Ref<GearEquippedFlagView> _decalEquippedFlagView;
    Ref<GearUnequippedFlagView> _decalUnequippedFlagView;
    Ref<PatternAndDecalHolderView> _patternAndDecalHolderView;
};

/// The total defense: the gear's points and what the pattern and decal add to the gear rating, rounded down.
int TotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                       const PlayerTemporaryBoost& playerPattern, float gearRating);

/// The hub's gears tab: the total defense, the slots' bars, the pattern and decal flags with their time left, and the
/// way to the gear store; it runs the two onboarding steps of the tab.
class PvpGearsTabComposer : public Tracked {
public:
    struct CompositionInfo {
        ui::ScreenViewPresenter* ScreenViewPresenter = nullptr;
        ui::WindowFactory* WindowFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        const IFeatureAvailabilityChecker* PatternAndDecalAvailability = nullptr;
    };

    explicit PvpGearsTabComposer(const CompositionInfo& info);
    ~PvpGearsTabComposer() override;

    void SetOnboardingSteps(IOnboardingStep* gearTabGear, IOnboardingStep* gearTabPattern);
    void ActivateTab();
    void DeactivateTab();
    void DisposeFeature();
    PvpGearsTabView& View() const { return *_gearTabView; }

private:
    void FillGearStats();
    void PresentFlag(const PlayerTemporaryBoost& boost, bool pattern);
    void OnUpgradeGearButtonClicked();
    void OnFlagClicked();

    CompositionInfo _info;
    Ref<PvpGearsTabView> _gearTabView;
    std::unique_ptr<GearStoreOpener> _gearStoreOpener;
    std::unique_ptr<PatternInformationProvider> _patternInfo;
    std::unique_ptr<DecalInformationProvider> _decalInfo;
    /// The pattern's and the decal's pictures wait for the gear's content.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _flagDownloads[2];
    IOnboardingStep* _gearTabGearOnboardingStep = nullptr;
    IOnboardingStep* _gearTabPatternDecalOnboardingStep = nullptr;
};

}  // namespace karvex::pvp
