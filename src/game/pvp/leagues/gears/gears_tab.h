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
#include "framework/ui/views/composer.h"
#include "game/gear/gear_types.h"
#include "game/pvp/hub/data/player_loadout_providers.h"
#include "game/pvp/hub/screens/pvp_view_state.h"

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
namespace karvex::home {
class DeziveModelView;
class IDeziveModelProvider;
}  // namespace karvex::home
namespace karvex::gear {
class GearManager;
class TemporaryBoostData;
}  // namespace karvex::gear
namespace karvex::ui {
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class DeziveModelPresenter;
class IFeatureAvailabilityChecker;
class IOnboardingStep;
class WaitAndCaller;

/// The way from the gears tab to the gear store: its main window, or the patterns and decals.
class IGearStoreOpener {
public:
    virtual ~IGearStoreOpener() = default;
    virtual void OpenGearScreenOnDefaultWindow() const = 0;
    virtual void OpenGearScreenOnDecalWindow() const = 0;
    virtual void OpenGearScreenOnPatternWindow() const = 0;
};

class GearStoreOpener final : public IGearStoreOpener {
public:
    explicit GearStoreOpener(ui::ScreenViewPresenter& screenViewPresenter);
    void OpenGearScreenOnDefaultWindow() const override;
    void OpenGearScreenOnDecalWindow() const override;
    void OpenGearScreenOnPatternWindow() const override;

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

class IGearTotalDefensePointsView {
public:
    struct ViewInfo {
        std::string TotalDefensePoints;
        std::string DefenseInfo;
    };
    virtual ~IGearTotalDefensePointsView() = default;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Show() = 0;
};

class GearTotalDefensePointsView final : public SlidingView, public IGearTotalDefensePointsView {
public:
    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) override;
    void Show() override { SlidingView::Show(); }

private:
    Ref<Label> _totalPointsText;
    Ref<Label> _defenseInfoText;
};

class IGearStatusPanelView {
public:
    struct StatBarViewInfo {
        std::string StatName;
        std::string StatValue;
        float StatRatio = 0;
    };
    struct ViewInfo {
        std::map<GearSlotType, StatBarViewInfo> StatBarViewInfo;
        std::string SkinStatName;
    };
    virtual ~IGearStatusPanelView() = default;
    /// A bar of a slot that the record lacks is left as it was.
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Show() = 0;
};

class GearStatusPanelView final : public SlidingView, public IGearStatusPanelView {
public:
    /// The eight bars in the panel's order.
    static constexpr GearSlotType BarSlots[] = {GearSlotType::Eye,   GearSlotType::Face,  GearSlotType::Head,
                                                GearSlotType::Vest,  GearSlotType::Shirt, GearSlotType::Hands,
                                                GearSlotType::Pants, GearSlotType::Shoes};

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) override;
    void Show() override { SlidingView::Show(); }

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

/// The gears tab's view; `PvpGearViewFactory` beside it holds the references to its parts.
class PvpGearsTabView : public ui::ComponentView {};

/// The total defense: the gear's points and what the pattern and decal add to the gear rating, rounded down.
int TotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                       const PlayerTemporaryBoost& playerPattern, float gearRating);

/// The references to the gears tab's views, set on its template.
class PvpGearViewFactory : public Component {
public:
    void Describe(Fields& fields) override;
    home::DeziveModelView& GetGearDeziveModelView() const { return *_deziveModelView; }
    GearTotalDefensePointsView& GetTotalDefensePointsView() const { return *_gearTotalDefensePointsView; }
    GearStatusPanelView& GetStatusPanelView() const { return *_gearStatusPanelView; }
    GearUpgradeButtonView& GetUpgradeButtonView() const { return *_gearUpgradeButtonView; }
    GearEquippedFlagView& GetPatternEquippedFlagView() const { return *_patternEquippedFlagView; }
    GearUnequippedFlagView& GetPatternUnequippedFlagView() const { return *_patternUnequippedFlagView; }
    GearEquippedFlagView& GetDecalEquippedFlagView() const { return *_decalEquippedFlagView; }
    GearUnequippedFlagView& GetDecalUnequippedFlagView() const { return *_decalUnequippedFlagView; }
    PatternAndDecalHolderView& GetPatternAndDecalHolderView() const { return *_patternAndDecalHolderView; }
    /// The booth's download bar, while the character's content comes.
    bundles::BundleDownloadUtilView* GetGearDownloadStatusView() const { return _gearDownloadStatusView.Get(); }
    WaitAndCaller& GetPvpGearWaitAndCaller() const { return *_waitAndCaller; }

private:
    Ref<home::DeziveModelView> _deziveModelView;
    Ref<GearTotalDefensePointsView> _gearTotalDefensePointsView;
    Ref<GearStatusPanelView> _gearStatusPanelView;
    Ref<GearUpgradeButtonView> _gearUpgradeButtonView;
    Ref<bundles::BundleDownloadUtilView> _gearDownloadStatusView;
    Ref<GearEquippedFlagView> _patternEquippedFlagView;
    Ref<GearUnequippedFlagView> _patternUnequippedFlagView;
    Ref<GearEquippedFlagView> _decalEquippedFlagView;
    Ref<GearUnequippedFlagView> _decalUnequippedFlagView;
    Ref<PatternAndDecalHolderView> _patternAndDecalHolderView;
    Ref<WaitAndCaller> _waitAndCaller;
};

class ITotalDefensePresenter {
public:
    virtual ~ITotalDefensePresenter() = default;
    virtual void PresentTotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                                           const PlayerTemporaryBoost& playerPattern) = 0;
};

/// The total defense, with what the applied decal and pattern add.
class TotalDefensePresenter final : public ITotalDefensePresenter {
public:
    explicit TotalDefensePresenter(IGearTotalDefensePointsView& view) : _gearTotalDefensePointsView(view) {}
    void PresentTotalDefensePoints(const PlayerGears& playerGears, const PlayerTemporaryBoost& playerDecal,
                                   const PlayerTemporaryBoost& playerPattern) override;

private:
    IGearTotalDefensePointsView& _gearTotalDefensePointsView;
};

class IGearStatusPresenter {
public:
    virtual ~IGearStatusPresenter() = default;
    virtual void PresentGear(const PlayerGears& playerGears) = 0;
};

/// The bars of the gear's slots.
class GearStatusPresenter final : public IGearStatusPresenter {
public:
    explicit GearStatusPresenter(IGearStatusPanelView& view);
    void PresentGear(const PlayerGears& playerGears) override;
    IGearStatusPanelView::StatBarViewInfo FormatGearStatus(GearSlotType gearSlot, const PlayerGears& playerGears) const;

private:
    IGearStatusPanelView& _gearStatusPanelView;
    std::map<GearSlotType, std::string> _gearNameLocalizationTable;
};

class UpgradeGearButtonPresenter : public Tracked {
public:
    Signal<> Clicked;

    explicit UpgradeGearButtonPresenter(GearUpgradeButtonView& view);
    ~UpgradeGearButtonPresenter() override;
    void Present();
    void Dispose();

private:
    Ref<GearUpgradeButtonView> _gearUpgradeButtonView;
};

/// Whether the upgrade button may lead to the gear store now.
class IUpgradeGearButtonInteractionAvailability {
public:
    virtual ~IUpgradeGearButtonInteractionAvailability() = default;
    virtual bool IsAvailable() const = 0;
};

/// Always available: nothing holds the way to the gear store back.
class UpgradeGearButtonInteractionAvailability final : public IUpgradeGearButtonInteractionAvailability {
public:
    bool IsAvailable() const override { return true; }
};

class UpgradeGearButtonInteraction {
public:
    UpgradeGearButtonInteraction(const IUpgradeGearButtonInteractionAvailability& availability,
                                 const IGearStoreOpener& opener)
        : _upgradeGearButtonInteractionAvailability(availability), _gearStoreOpener(opener) {}
    /// The gear store's main window.
    void TryOpenGearScreenOnDecalWindow();

private:
    const IUpgradeGearButtonInteractionAvailability& _upgradeGearButtonInteractionAvailability;
    const IGearStoreOpener& _gearStoreOpener;
};

/// Whether a flag may lead to the gear store now.
class IFlagInteractionAvailability {
public:
    virtual ~IFlagInteractionAvailability() = default;
    virtual bool IsAvailable() const = 0;
};

/// Always available.
class FlagInteractionAvailability final : public IFlagInteractionAvailability {
public:
    bool IsAvailable() const override { return true; }
};

class DecalFlagInteraction {
public:
    DecalFlagInteraction(const IFlagInteractionAvailability& availability, const IGearStoreOpener& opener)
        : _flagInteractionAvailability(availability), _gearStoreOpener(opener) {}
    void TryOpenGearScreenOnDecalWindow();

private:
    const IFlagInteractionAvailability& _flagInteractionAvailability;
    const IGearStoreOpener& _gearStoreOpener;
};

class PatternFlagInteraction {
public:
    PatternFlagInteraction(const IFlagInteractionAvailability& availability, const IGearStoreOpener& opener)
        : _flagInteractionAvailability(availability), _gearStoreOpener(opener) {}
    void TryOpenGearScreenOnPatternWindow();

private:
    const IFlagInteractionAvailability& _flagInteractionAvailability;
    const IGearStoreOpener& _gearStoreOpener;
};

/// One flag of the tab, the pattern's or the decal's: applied with its bonus, picture and time left, or a hint; neither
/// before patterns and decals open.
class TemporaryBoostStatusPresenter : public Tracked {
public:
    Signal<> FlagClicked;

    ~TemporaryBoostStatusPresenter() override;
    void TriggerFlagClicked();
    void Dispose();
    void SetOnboardingStep(IOnboardingStep* gearTabPatternDecalOnboardingStep) {
        _gearTabPatternDecalOnboardingStep = gearTabPatternDecalOnboardingStep;
    }

protected:
    struct Kind {
        const char* titleKey;
        const char* noneKey;
        const char* downloadFeature;
    };

    TemporaryBoostStatusPresenter(GearEquippedFlagView& equipped, GearUnequippedFlagView& unequipped,
                                  IOnboardingStep* gearTabPatternDecalOnboardingStep,
                                  const IFeatureAvailabilityChecker* featureAvailabilityChecker);
    void Present(const PlayerTemporaryBoost& boost, const Kind& kind, std::function<std::string()> description,
                 std::function<void(GearEquippedFlagView&, const std::string&)> showPicture);

    Ref<GearEquippedFlagView> _equippedFlagView;
    Ref<GearUnequippedFlagView> _unequippedFlagView;

private:
    IOnboardingStep* _gearTabPatternDecalOnboardingStep;
    const IFeatureAvailabilityChecker* _featureAvailabilityChecker;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

class IPatternStatusPresenter {
public:
    virtual ~IPatternStatusPresenter() = default;
    virtual void PresentPattern(const PlayerTemporaryBoost& playerPattern) = 0;
};

class IDecalStatusPresenter {
public:
    virtual ~IDecalStatusPresenter() = default;
    virtual void PresentDecal(const PlayerTemporaryBoost& playerDecal) = 0;
};

class PatternStatusPresenter final : public TemporaryBoostStatusPresenter, public IPatternStatusPresenter {
public:
    PatternStatusPresenter(GearEquippedFlagView& equipped, GearUnequippedFlagView& unequipped,
                           const PatternInformationProvider& patternInformationProvider,
                           IOnboardingStep* gearTabPatternDecalOnboardingStep,
                           const IFeatureAvailabilityChecker* featureAvailabilityChecker);
    void PresentPattern(const PlayerTemporaryBoost& playerPattern) override;

private:
    const PatternInformationProvider& _patternTextureProvider;
};

class DecalStatusPresenter final : public TemporaryBoostStatusPresenter, public IDecalStatusPresenter {
public:
    DecalStatusPresenter(GearEquippedFlagView& equipped, GearUnequippedFlagView& unequipped,
                         const DecalInformationProvider& decalInformationProvider,
                         IOnboardingStep* gearTabPatternDecalOnboardingStep,
                         const IFeatureAvailabilityChecker* featureAvailabilityChecker);
    void PresentDecal(const PlayerTemporaryBoost& playerDecal) override;

private:
    const DecalInformationProvider& _decalTextureProvider;
};

/// Fills the whole tab from the player's gear, pattern and decal.
class FillGearStats {
public:
    FillGearStats(const IPlayerGearProvider& playerGearProvider, const IPlayerPatternProvider& playerPatternProvider,
                  const IPlayerDecalProvider& playerDecalProvider, ITotalDefensePresenter& totalDefensePresenter,
                  IGearStatusPresenter& gearStatusPresenter, IPatternStatusPresenter& patternStatusPresenter,
                  IDecalStatusPresenter& decalStatusPresenter)
        : _playerGearProvider(playerGearProvider),
          _playerPatternProvider(playerPatternProvider),
          _playerDecalProvider(playerDecalProvider),
          _totalDefensePresenter(totalDefensePresenter),
          _gearStatusPresenter(gearStatusPresenter),
          _patternStatusPresenter(patternStatusPresenter),
          _decalStatusPresenter(decalStatusPresenter) {}
    void Fill();

private:
    const IPlayerGearProvider& _playerGearProvider;
    const IPlayerPatternProvider& _playerPatternProvider;
    const IPlayerDecalProvider& _playerDecalProvider;
    ITotalDefensePresenter& _totalDefensePresenter;
    IGearStatusPresenter& _gearStatusPresenter;
    IPatternStatusPresenter& _patternStatusPresenter;
    IDecalStatusPresenter& _decalStatusPresenter;
};

/// The hub's gears tab: the total defense, the slots' bars, the pattern and decal flags with their time left, and the
/// way to the gear store; it runs the two onboarding steps of the tab.
class PvpGearsTabComposer : public ui::Composer, public IPvpTab {
public:
    struct CompositionInfo {
        /// Renders the character; the hub owns it.
        home::IDeziveModelProvider* DeziveModelProvider = nullptr;
        ui::ScreenViewPresenter* ScreenViewPresenter = nullptr;
        ui::WindowFactory* WindowFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        const IPlayerGearProvider* PlayerGearProvider = nullptr;
        const IPlayerDecalProvider* PlayerDecalProvider = nullptr;
        const IPlayerPatternProvider* PlayerPatternProvider = nullptr;
        const IFeatureAvailabilityChecker* PatternAndDecalAvailability = nullptr;
    };

    explicit PvpGearsTabComposer(const CompositionInfo& info);
    ~PvpGearsTabComposer() override;

    /// The presenters of the flags complete the pattern step; they are built once the steps are registered.
    void SetOnboardingSteps(IOnboardingStep* gearTabGear, IOnboardingStep* gearTabPattern);
    void ActivateTab() override;
    void DeactivateTab() override;
    PvpGearViewFactory& View() const { return *_factory; }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override;

private:
    void OnUpgradeGearButtonClicked();

    CompositionInfo _info;
    Ref<PvpGearsTabView> _gearTabView;
    Ref<PvpGearViewFactory> _factory;
    std::unique_ptr<GearStoreOpener> _gearStoreOpener;
    std::unique_ptr<PatternInformationProvider> _patternInfo;
    std::unique_ptr<DecalInformationProvider> _decalInfo;
    std::unique_ptr<TotalDefensePresenter> _totalDefensePresenter;
    std::unique_ptr<GearStatusPresenter> _gearStatusPresenter;
    std::unique_ptr<PatternStatusPresenter> _patternStatusPresenter;
    std::unique_ptr<DecalStatusPresenter> _decalStatusPresenter;
    FlagInteractionAvailability _flagInteractionAvailability;
    std::unique_ptr<DecalFlagInteraction> _decalFlagInteraction;
    std::unique_ptr<PatternFlagInteraction> _patternFlagInteraction;
    std::unique_ptr<UpgradeGearButtonPresenter> _upgradeGearButtonPresenter;
    UpgradeGearButtonInteractionAvailability _upgradeGearButtonInteractionAvailability;
    std::unique_ptr<UpgradeGearButtonInteraction> _upgradeGearButtonInteraction;
    std::unique_ptr<FillGearStats> _fillGearStats;
    std::unique_ptr<DeziveModelPresenter> _deziveModelPresenter;
    IOnboardingStep* _gearTabGearOnboardingStep = nullptr;
    IOnboardingStep* _gearTabPatternDecalOnboardingStep = nullptr;
};

}  // namespace karvex::pvp
