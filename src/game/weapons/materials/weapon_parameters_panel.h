#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/widgets/sprite.h"
#include "framework/localization/localization.h"
#include "framework/ui/views/listings.h"
#include "framework/ui/views/view.h"
#include "framework/ui/windows/window_view.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::weapons {

/// One coloured segment of a bar, ending at its key point (0 to 1).
struct ColorAndKeyPointPair {
    /// Named in lower case: a member named as its type would hide the type in the record.
    Color color;
    float NormalizedKeyPoint = 0;

    bool operator==(const ColorAndKeyPointPair&) const = default;
};

/// The colours of a parameter's bar: what the upgrades reach, what the materials add, and the rest.
struct ParameterEntryColours {
    Color MaterialsBoost{0, 1, 0, 1};
    Color Upgrades{1, 0.5F, 0, 1};
    Color Background{0.2F, 0.2F, 0.2F, 1};

    static ParameterEntryColours Default() { return {}; }
};

/// The name and format keys of a parameter's texts.
struct LocalizationUtils {
    static std::string KeyForParameterName(Param param);
    static std::string KeyForParameterFormat(Param param);
};

/// Turns a weapon's parameter sets into a parameter's texts and the key points of its bar.
class IParameterDisplayInfo {
public:
    virtual ~IParameterDisplayInfo() = default;
    virtual std::string GetDisplayValue(Param param) const = 0;
    virtual std::string GetDisplayName(Param param) const = 0;
    virtual std::vector<ColorAndKeyPointPair> GetParameterProgressKeyPoints(Param param) const = 0;
};

/// The parameters with the materials, against the lower and upper limits of the bars; orange up to the upgraded
/// value, green for what the materials add. Its texts come from the language source it is given, which outlives it.
class MaterialsParameterDisplayInfo final : public IParameterDisplayInfo {
public:
    MaterialsParameterDisplayInfo(Params baseParams, Params maxedParams, Params paramsWithUpgrades,
                                  Params paramsWithMaterials, const localization::ILocalization& localization,
                                  ParameterEntryColours colors = {});

    std::string GetDisplayValue(Param param) const override;
    std::string GetDisplayName(Param param) const override;
    std::vector<ColorAndKeyPointPair> GetParameterProgressKeyPoints(Param param) const override;

    static float GetParameterValue(const Params& parameters, Param param);
    static bool ContainsMaterialsBoost(float upgradesKeyPoint, float materialsKeyPoint);

private:
    void InsertKeyPoints(float upgradesKeyPoint, float materialsKeyPoint,
                         std::vector<ColorAndKeyPointPair>& pairs) const;

    Params _paramsWithMaterials;
    Params _paramsWithUpgrades;
    Params _baseParams;
    Params _maxedParams;
    const localization::ILocalization& _localization;
    ParameterEntryColours _colors;
};

/// Paints the key points as hard-edged bands over the background. The engine's gradient keeps each key's alpha in its
/// colour, so there are no alpha keys of their own to add.
class ParameterValueGradientGenerator {
public:
    Gradient Generate(Color background, const std::vector<ColorAndKeyPointPair>& pairs) const;
    /// The background alone, from key 0 to key 1.
    void FillEverythingWithBackground(Color background, std::vector<Gradient::Key>& colorKeys) const;
};

/// The lower and upper limits that a weapon's bars are drawn between; the damage bar spans ten times what the
/// weapon's upgrades may still add, with the upgraded damage at a fixed share of it.
class WeaponParametersLimitsGenerator {
public:
    Params GetBaseParametersForDisplay(float maxDamage, float currentDamage) const;
    Params GetMaxParametersForDisplay(float maxDamage, float currentDamage) const;
    float CalculateMinDamage(float maxDamage, float currentDamage) const;
    float CalculateMaxDamage(float maxDamage, float currentDamage) const;
    float CalculateDamageDifference(float maxDamage, float currentDamage) const;
};

/// The icon of a parameter.
class IParameterIconProvider {
public:
    virtual ~IParameterIconProvider() = default;
    /// Empty for a parameter without one.
    virtual Sprite GetIcon(Param param) const = 0;
};

/// The seven parameters' icons.
class ParameterIconProvider : public Component, public IParameterIconProvider {
public:
    void Describe(Fields& fields) override;
    Sprite GetIcon(Param param) const override;

private:
    Sprite _damageSprite;
    Sprite _stabilitySprite;
    Sprite _rangeSprite;
    Sprite _maxZoomSprite;
    Sprite _clipSizeSprite;
    Sprite _reloadTimeSprite;
    Sprite _fireRateSprite;
};

/// One row of the panel: icon, name, value and bar.
class ParameterEntryView : public Component {
public:
    struct ViewData {
        std::string FormattedValue;
        std::string ParameterName;
        Gradient ParameterGradient;
        /// Named for what it is rather than for its type, which a member of that name would hide.
        Sprite Icon;
    };

    void Describe(Fields& fields) override;
    void UpdateView(const ViewData& data);
    const Ref<ui::CustomRotatedGradient>& Bar() const { return _rotatedGradient; }

private:
    Ref<Image> _parameterIcon;
    Ref<Label> _parameterValue;
    Ref<Label> _parameterName;
    Ref<ui::CustomRotatedGradient> _rotatedGradient;
};

/// What the panel's controller feeds: one row for each parameter, with its icon from the view's provider.
class IWeaponParametersView : public ui::pvp::IView {
public:
    /// None when the view has no icons.
    virtual const IParameterIconProvider* IconProvider() const = 0;
    virtual void UpdateView(const std::vector<ParameterEntryView::ViewData>& viewData) = 0;
};

/// The panel of a weapon's parameters, one row each.
class WeaponParametersView : public ui::WindowView, public IWeaponParametersView {
public:
    using WindowView::Dismiss;

    void Describe(Fields& fields) override;
    void UpdateView(const std::vector<ParameterEntryView::ViewData>& viewData) override;
    const IParameterIconProvider* IconProvider() const override { return _iconProvider.Get(); }
    void Show() override { WindowView::Show(); }
    void Dismiss() override { WindowView::Dismiss(); }
    /// The rows on show, top first; the materials screen's tests read them.
    std::vector<Ref<ParameterEntryView>> Entries() const;

private:
    Ref<ParameterEntryView> _entryViewTemplate;
    Ref<Transform> _entriesParent;
    Ref<ParameterIconProvider> _iconProvider;
    std::optional<ui::TemplateInstanceContainer<ParameterEntryView>> _entryViewContainer;
};

/// Feeds the panel: for each parameter shown, its texts, the gradient of its key points and its icon.
class WeaponParametersViewController : public ui::pvp::IView {
public:
    WeaponParametersViewController(IWeaponParametersView& view, Color gradientBackground,
                                   std::vector<Param> displayParameters);

    void UpdateView(const IParameterDisplayInfo& displayInfo);
    void Show() override;
    void Dismiss() override;

private:
    IWeaponParametersView& _view;
    ParameterValueGradientGenerator _gradientGenerator;
    Color _gradientBackground;
    std::vector<Param> _displayParameters;
};

/// The materials screen's panel and what it shows of a weapon.
class WeaponParametersViewControllerFactory {
public:
    static constexpr std::array<Param, 7> materialsParameters{
        Param::Damage,     Param::Range,   Param::NormalizedStability, Param::MaxZoom, Param::ClipSize,
        Param::ReloadTime, Param::FireRate};

    static inline const WeaponParametersLimitsGenerator parametersLimits{};
    /// The panel's texts: the game's own.
    static inline const ::karvex::localization::WidgetLocalizationAdapter localization{};

    static std::unique_ptr<WeaponParametersViewController> Build(IWeaponParametersView& view);
    /// Answers at once: the weapon's parameters with its materials when they are known, else with its upgrades.
    /// `paramsLoadedFail` is never called, as the weapon's parameters always answer.
    static void GetDisplayInfoForMaterials(
        const WeaponData& targetWeapon,
        const std::function<void(std::shared_ptr<IParameterDisplayInfo>)>& paramsLoadedSuccess,
        const std::function<void()>& paramsLoadedFail = {});
};

}  // namespace karvex::weapons
