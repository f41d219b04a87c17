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
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/views/time_displays.h"
#include "framework/ui/views/view.h"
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
class IBundleDownloader;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles
namespace karvex::home {
class DeziveModelView;
class IDeziveModelProvider;
}  // namespace karvex::home
namespace karvex::gear {
class DecalData;
class GearManager;
class PatternData;
class TemporaryBoostData;
}  // namespace karvex::gear
namespace karvex::menus {
class TutorialTooltipView;
}
namespace karvex::ui {
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class DeziveModelPresenter;
class GearTabGearOnboarding;
class GearTabGearOnboardingPresenter;
class GearTabPatternDecalOnboarding;
class GearTabPatternDecalOnboardingPresenter;
class IFeatureAvailabilityChecker;
class IOnboardingStep;
class IPvpInfoService;
class IPvpMenuOnboarding;
class PatternAndDecalAvailabilityChecker;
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
    // The presenter goes with the menus; a tap that comes after they are torn down opens nothing.
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
};

/// A pattern's picture by its id; the plain white texture for an id that names none.
class IPatternTextureProvider {
public:
    virtual ~IPatternTextureProvider() = default;
    virtual Ref<Texture> GetTexture(const std::string& patternId) const = 0;
};

/// A pattern's bonus as one line: its damage, else its fire rate; empty without a bonus.
class IPatternDescriptionProvider {
public:
    virtual ~IPatternDescriptionProvider() = default;
    virtual std::string GetDescription(const gear::TemporaryBoostData& boost) const = 0;
};

/// A decal's picture and its tint by its id; white for an id that names none.
class IDecalTextureProvider {
public:
    virtual ~IDecalTextureProvider() = default;
    virtual Ref<Texture> GetTexture(const std::string& decalId) const = 0;
    virtual Color GetTextureTint(const std::string& decalId) const = 0;
};

/// A decal's bonus as one line: its defense, else its respawn; empty without a bonus.
class IDecalDescriptionProvider {
public:
    virtual ~IDecalDescriptionProvider() = default;
    virtual std::string GetDescription(const gear::TemporaryBoostData& boost) const = 0;
};

/// Pictures and bonus texts of the patterns, from the gear manager's list.
class PatternInformationProvider final : public IPatternTextureProvider, public IPatternDescriptionProvider {
public:
    explicit PatternInformationProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    Ref<Texture> GetTexture(const std::string& patternId) const override;
    std::string GetDescription(const gear::TemporaryBoostData& boost) const override;
    std::string GetBonusPercentage(const gear::TemporaryBoostData& boost) const;
    /// Every bonus of a seasonal skin: "+20% Damage / -50% Respawn"; the multi-line form puts one on each line.
    std::string GetSeasonalDescriptionOneLine(const gear::PatternData& pattern) const;
    std::string GetSeasonalDescriptionMultiLine(const gear::PatternData& pattern) const;

private:
    const gear::GearManager& _gearManager;
};

/// Pictures, tints and bonus texts of the decals, from the gear manager's list.
class DecalInformationProvider final : public IDecalTextureProvider, public IDecalDescriptionProvider {
public:
    explicit DecalInformationProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    Ref<Texture> GetTexture(const std::string& decalId) const override;
    Color GetTextureTint(const std::string& decalId) const override;
    std::string GetDescription(const gear::TemporaryBoostData& boost) const override;
    std::string GetBonusPercentage(const gear::TemporaryBoostData& boost) const;
    /// As the patterns' provider writes them.
    std::string GetSeasonalDescriptionOneLine(const gear::DecalData& decal) const;
    std::string GetSeasonalDescriptionMultiLine(const gear::DecalData& decal) const;

private:
    const gear::GearManager& _gearManager;
};

/// A view of the tab that can slide in from beyond the screen's edge: the left side's views ease in as tweens do, the
/// pattern and decal holder on the right glides in evenly. The total defense and the holder wait before they move;
/// the status panel and the upgrade button move at once.
class SlidingView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void PlaceOutsideScreen();

protected:
    /// Jumps outside, then, after the wait, moves to its place in half a second and calls back.
    void SlideInAfter(float waitTime, std::function<void()> callback);
    /// Takes the view's own rectangle when the template names none.
    void OnCreate() override;

    Ref<RectTransform> _rectTransform;
    float _outsideX = -350;
    bool _evenSlide = false;

private:
    Routine Slide(float waitTime, std::function<void()> callback);
    RoutineHandle _slide;
    Tween _move;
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
    void SlideIn(float waitTime, std::function<void()> callback) { SlideInAfter(waitTime, std::move(callback)); }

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
    /// A bar of a slot that the record lacks shows the slot's name with no points.
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Show() = 0;
};

class GearStatusPanelView final : public SlidingView, public IGearStatusPanelView {
public:
    /// One slot's bar: its name, its points, and how near the best gear of the slot it comes.
    struct StatBar {
        Ref<Label> StatNameText;
        Ref<Label> StateValueText;
        Ref<ProgressBar> StatSlider;

        void Describe(Fields& fields);
        void Fill(const StatBarViewInfo& info) const;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) override;
    void Show() override { SlidingView::Show(); }
    void SlideIn(std::function<void()> callback) { SlideInAfter(0, std::move(callback)); }

private:
    StatBar _eyeStatBar;
    StatBar _faceBar;
    StatBar _headBar;
    StatBar _vestBar;
    StatBar _shirtBar;
    StatBar _handsBar;
    StatBar _pantsBar;
    StatBar _shoesBar;
    Ref<Label> _skinStatText;
};

/// The way from the gears tab to the gear store.
class IGearUpgradeButtonView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string UpgradeButtonText;
    };

    Signal<> Click;

    virtual void Setup(const ViewInfo& info) = 0;
};

class GearUpgradeButtonView : public SlidingView, public IGearUpgradeButtonView {
public:
    void Describe(Fields& fields) override;
    void Show() override { SlidingView::Show(); }
    void Dismiss() override { SlidingView::Dismiss(); }
    void Setup(const ViewInfo& info) override;
    void SlideIn(std::function<void()> callback) { SlideInAfter(0, std::move(callback)); }
    /// Off only while the gear-tab onboarding leads up to the button.
    void SetButtonActive(bool active);
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }

protected:
    /// Listens to its button.
    void OnCreate() override;

private:
    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;
    Ref<Button> _upgradeButton;
    Ref<Label> _upgradeButtonText;
};

/// A pattern or decal that is applied: its bonus, its picture once the gear's content is there, and its time left.
class IGearEquippedFlagView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string Title;
        std::string BonusDescription;
        TimeSpan TotalEventDuration;
        TimeSpan RemainingEventDuration;
    };

    Signal<> FlagClick;

    virtual bundles::BundleDownloadUtilView* BundleDownloadView() const = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void SetImage(const Ref<Texture>& bonusSprite, Color bonusColor) = 0;
};

/// No pattern or decal applied: its kind and a hint.
class IGearUnequippedFlagView : public ui::pvp::IView {
public:
    struct ViewInfo {
        std::string Title;
        std::string Info;
    };

    Signal<> FlagClick;

    virtual void Setup(const ViewInfo& info) = 0;
};

class GearEquippedFlagView : public ui::ComponentView, public IGearEquippedFlagView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override;
    void SetImage(const Ref<Texture>& bonusSprite, Color bonusColor) override;
    bundles::BundleDownloadUtilView* BundleDownloadView() const override { return _bundleDownloadUtilView.Get(); }
    /// The countdown as it is shown.
    std::string DurationText() const;

private:
    void OnCreate() override;

    Ref<Button> _flagButton;
    Ref<Label> _titleText;
    Ref<SceneObject> _bonusParent;
    Ref<Image> _bonusImage;
    Ref<Label> _descriptionText;
    Ref<Image> _durationFillImage;
    Ref<Label> _durationText;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    ui::ViewTimeFillControl _timeFill;
    ui::ViewTimeTextControl _timeText;
};

class GearUnequippedFlagView : public ui::ComponentView, public IGearUnequippedFlagView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override;

private:
    void OnCreate() override;

    Ref<Button> _flagButton;
    Ref<Label> _titleText;
    Ref<Label> _infoText;
};

class PatternAndDecalHolderView : public SlidingView {
public:
    PatternAndDecalHolderView() {
        _outsideX = 450;
        _evenSlide = true;
    }
    void Describe(Fields& fields) override;
    void SlideIn(float waitTime, std::function<void()> callback) { SlideInAfter(waitTime, std::move(callback)); }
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

    explicit UpgradeGearButtonPresenter(IGearUpgradeButtonView& view);
    ~UpgradeGearButtonPresenter() override;
    void Present();
    void Dispose();

private:
    // The view goes with the tab's template; once the tab is torn down there is nothing to present or unsubscribe.
    Ref<IGearUpgradeButtonView> _gearUpgradeButtonView;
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

/// The pattern flag of the tab: the applied pattern with its bonus, picture and time left, or a hint; neither before
/// patterns and decals open.
class PatternStatusPresenter final : public Tracked, public IPatternStatusPresenter {
public:
    PatternStatusPresenter(IGearEquippedFlagView& equipped, IGearUnequippedFlagView& unequipped,
                           const IPatternTextureProvider& patternTextureProvider,
                           const IPatternDescriptionProvider& patternDescriptionProvider,
                           std::shared_ptr<bundles::IBundleDownloader> gearsDownloader,
                           IOnboardingStep* gearTabPatternDecalOnboardingStep,
                           const IFeatureAvailabilityChecker* featureAvailabilityChecker);
    ~PatternStatusPresenter() override;

    Signal<> FlagClicked;

    void PresentPattern(const PlayerTemporaryBoost& playerPattern) override;
    /// Completes the tab's pattern step, then tells.
    void TriggerFlagClicked();
    void Dispose();
    /// The tab clears the step when the hub is torn down: the wrapper goes with the hub's onboarding, and a late tap
    /// must not reach it.
    void SetOnboardingStep(IOnboardingStep* gearTabPatternDecalOnboardingStep) {
        _gearTabPatternDecalOnboardingStep = gearTabPatternDecalOnboardingStep;
    }

private:
    // The flags go with the tab's template and may be gone before the presenter is disposed.
    Ref<IGearEquippedFlagView> _equippedFlagView;
    Ref<IGearUnequippedFlagView> _unequippedFlagView;
    const IPatternTextureProvider& _patternTextureProvider;
    const IPatternDescriptionProvider& _patternDescriptionProvider;
    std::shared_ptr<bundles::IBundleDownloader> _gearsDownloader;
    // None when the tab runs without its onboarding, and none once the tab is disposed.
    IOnboardingStep* _gearTabPatternDecalOnboardingStep;
    const IFeatureAvailabilityChecker* _featureAvailabilityChecker;
    /// The watch of the gear's content for the picture, made anew at each presentation.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// The decal flag of the tab: the applied decal with its bonus, picture and time left, or a hint; neither before
/// patterns and decals open.
class DecalStatusPresenter final : public Tracked, public IDecalStatusPresenter {
public:
    DecalStatusPresenter(IGearEquippedFlagView& equipped, IGearUnequippedFlagView& unequipped,
                         const IDecalTextureProvider& decalTextureProvider,
                         const IDecalDescriptionProvider& decalDescriptionProvider,
                         std::shared_ptr<bundles::IBundleDownloader> gearsDownloader,
                         IOnboardingStep* gearTabPatternDecalOnboardingStep,
                         const IFeatureAvailabilityChecker* featureAvailabilityChecker);
    ~DecalStatusPresenter() override;

    Signal<> FlagClicked;

    void PresentDecal(const PlayerTemporaryBoost& playerDecal) override;
    /// Completes the tab's pattern step, then tells.
    void TriggerFlagClicked();
    void Dispose();
    /// The tab clears the step when the hub is torn down: the wrapper goes with the hub's onboarding, and a late tap
    /// must not reach it.
    void SetOnboardingStep(IOnboardingStep* gearTabPatternDecalOnboardingStep) {
        _gearTabPatternDecalOnboardingStep = gearTabPatternDecalOnboardingStep;
    }

private:
    // The flags go with the tab's template and may be gone before the presenter is disposed.
    Ref<IGearEquippedFlagView> _equippedFlagView;
    Ref<IGearUnequippedFlagView> _unequippedFlagView;
    const IDecalTextureProvider& _decalTextureProvider;
    const IDecalDescriptionProvider& _decalDescriptionProvider;
    std::shared_ptr<bundles::IBundleDownloader> _gearsDownloader;
    // None when the tab runs without its onboarding, and none once the tab is disposed.
    IOnboardingStep* _gearTabPatternDecalOnboardingStep;
    const IFeatureAvailabilityChecker* _featureAvailabilityChecker;
    /// The watch of the gear's content for the picture, made anew at each presentation.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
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
/// way to the gear store; it runs the two onboarding steps of the tab. No separate completion flag is kept for the
/// gear status panel's onboarding: the tab's two steps keep their own state in the hub's onboarding.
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
        IPvpMenuOnboarding* PvpMenuOnboarding = nullptr;
        IPvpInfoService* PvpInfoService = nullptr;
    };

    explicit PvpGearsTabComposer(const CompositionInfo& info);
    ~PvpGearsTabComposer() override;

    void ActivateTab() override;
    void DeactivateTab() override;

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override;

private:
    void OnUpgradeGearButtonClicked();

    CompositionInfo _info;
    // Let go when the hub is disposed: a late switch of tabs then finds no view.
    Ref<PvpGearsTabView> _gearTabView;
    Ref<PvpGearViewFactory> _factory;
    std::unique_ptr<GearStoreOpener> _gearStoreOpener;
    Ref<menus::TutorialTooltipView> _tutorialTooltip;
    std::unique_ptr<GearTabGearOnboardingPresenter> _gearTabGearOnboardingPresenter;
    std::unique_ptr<GearTabGearOnboarding> _gearTabGearOnboarding;
    std::unique_ptr<GearTabPatternDecalOnboardingPresenter> _gearTabPatternDecalOnboardingPresenter;
    std::unique_ptr<GearTabPatternDecalOnboarding> _gearTabPatternDecalOnboarding;
    std::unique_ptr<PatternInformationProvider> _patternInfo;
    std::unique_ptr<DecalInformationProvider> _decalInfo;
    std::shared_ptr<bundles::IBundleDownloader> _gearsDownloader;
    std::unique_ptr<TotalDefensePresenter> _totalDefensePresenter;
    std::unique_ptr<GearStatusPresenter> _gearStatusPresenter;
    std::unique_ptr<PatternAndDecalAvailabilityChecker> _patternAndDecalAvailability;
    std::unique_ptr<PatternStatusPresenter> _patternStatusPresenter;
    std::unique_ptr<DecalStatusPresenter> _decalStatusPresenter;
    FlagInteractionAvailability _flagInteractionAvailability;
    // The two flag interactions and the upgrade's are built only with the gear store opener (see the constructor).
    std::unique_ptr<DecalFlagInteraction> _decalFlagInteraction;
    std::unique_ptr<PatternFlagInteraction> _patternFlagInteraction;
    std::unique_ptr<UpgradeGearButtonPresenter> _upgradeGearButtonPresenter;
    UpgradeGearButtonInteractionAvailability _upgradeGearButtonInteractionAvailability;
    std::unique_ptr<UpgradeGearButtonInteraction> _upgradeGearButtonInteraction;
    std::unique_ptr<FillGearStats> _fillGearStats;
    std::unique_ptr<DeziveModelPresenter> _deziveModelPresenter;
    // Set only when the tab has its onboarding (see the constructor), and cleared when it is disposed.
    IOnboardingStep* _gearTabGearOnboardingStep = nullptr;
    IOnboardingStep* _gearTabPatternDecalOnboardingStep = nullptr;
};

}  // namespace karvex::pvp
