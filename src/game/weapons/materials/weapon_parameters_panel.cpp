/*
 * Turns a weapon's parameter sets into rows of name, value, icon and a coloured bar.
 * `GetDisplayInfoForMaterials` gathers the sets with upgrades and with materials, adds the limits
 * of the bars, and passes them on as a `MaterialsParameterDisplayInfo`.
 * `WeaponParametersViewController::UpdateView` asks that object for each parameter's texts and key
 * points, has the gradient generator turn the points into a bar, and gives the view the whole list
 * of rows at once. Key points are shares of the bar from 0 to 1, and they must reach the generator
 * in ascending order.
 */
#include "game/weapons/materials/weapon_parameters_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app_state.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

KARVEX_COMPONENT(ParameterIconProvider);
KARVEX_COMPONENT(ParameterEntryView);
KARVEX_COMPONENT(WeaponParametersView);

namespace {

// Compared with shares of the bar, not with raw values. Range runs from 240 to 2600, so a change
// of 2 is 2 / 2360, about 0.0008, and counts as no boost, while one round of a clip is 1 / 32 and
// does count.
constexpr float NoBoostTolerance = 0.001F;
// The distance between the last key of one colour and the first of the next, as a share of the
// bar: small enough to leave almost no blend between them.
constexpr float HardEdge = 0.001F;

}  // namespace

// Outside the two special cases the enumerator's name is itself the key, so renaming a `Param`
// value changes which text is looked up.
std::string LocalizationUtils::KeyForParameterName(Param param) {
    switch (param) {
        case Param::NormalizedStability: return "Stability";
        case Param::ReloadTime: return "Reload";
        default: return std::string(EnumName(param));
    }
}

// Built on the name's key, so the special cases carry over: `ReloadTime` gives "ReloadFormat". The
// halos put the same suffix on by hand, so the two must change together.
std::string LocalizationUtils::KeyForParameterFormat(Param param) {
    return KeyForParameterName(param) + "Format";
}

// Four sets of one type come in a row, so the compiler cannot catch a swap: the lower limits, the
// upper limits, the weapon with upgrades, the weapon with materials.
MaterialsParameterDisplayInfo::MaterialsParameterDisplayInfo(Params baseParams, Params maxedParams,
                                                             Params paramsWithUpgrades, Params paramsWithMaterials,
                                                             const localization::ILocalization& localization,
                                                             ParameterEntryColours colors)
    : _paramsWithMaterials(std::move(paramsWithMaterials)),
      _paramsWithUpgrades(std::move(paramsWithUpgrades)),
      _baseParams(std::move(baseParams)),
      _maxedParams(std::move(maxedParams)),
      _localization(localization),
      _colors(colors) {}

float MaterialsParameterDisplayInfo::GetParameterValue(const Params& parameters, Param param) {
    // A parameter that a set does not hold reads as 0, as an unset field of it would.
    return parameters.GetParamValue(param).value_or(0.0F);
}

std::string MaterialsParameterDisplayInfo::GetDisplayValue(Param param) const {
    // Formatted by the language's own rules, as the arsenal's figures are: "2,6 s" in French.
    const std::string key = LocalizationUtils::KeyForParameterFormat(param);
    const float value = GetParameterValue(_paramsWithMaterials, param);
    // Rounds are whole, so the format is given an integer; the cast drops any fraction.
    if (param == Param::ClipSize) return _localization.Format(key, static_cast<int>(value));
    return _localization.Format(key, value);
}

std::string MaterialsParameterDisplayInfo::GetDisplayName(Param param) const {
    return _localization.Get(LocalizationUtils::KeyForParameterName(param));
}

bool MaterialsParameterDisplayInfo::ContainsMaterialsBoost(float upgradesKeyPoint, float materialsKeyPoint) {
    // The absolute difference makes a loss count as well as a gain.
    return std::abs(upgradesKeyPoint - materialsKeyPoint) > NoBoostTolerance;
}

// Each pair says where its colour ends. Points of 0.4 with upgrades and 0.6 with materials give
// the upgrades' colour up to 0.4 and the boost's up to 0.6. With the two values exchanged the
// pairs are the same, so the second stretch then shows what the materials took away.
void MaterialsParameterDisplayInfo::InsertKeyPoints(float upgradesKeyPoint, float materialsKeyPoint,
                                                    std::vector<ColorAndKeyPointPair>& pairs) const {
    if (!ContainsMaterialsBoost(upgradesKeyPoint, materialsKeyPoint)) {
        // One pair is enough here; a second would add a sliver of the boost's colour for a
        // difference too small to matter.
        pairs.push_back({_colors.Upgrades, upgradesKeyPoint});
        return;
    }
    // The colours keep their order when the materials lower the value too.
    pairs.push_back({_colors.Upgrades, std::min(upgradesKeyPoint, materialsKeyPoint)});
    pairs.push_back({_colors.MaterialsBoost, std::max(upgradesKeyPoint, materialsKeyPoint)});
}

// Places both values between the limits. For a clip with limits 0 and 32, 8 rounds with upgrades
// and 16 with materials give 0.25 and 0.5.
std::vector<ColorAndKeyPointPair> MaterialsParameterDisplayInfo::GetParameterProgressKeyPoints(Param param) const {
    const float a = GetParameterValue(_baseParams, param);
    const float b = GetParameterValue(_maxedParams, param);
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    const float c = GetParameterValue(_paramsWithUpgrades, param);
    const float d = GetParameterValue(_paramsWithMaterials, param);
    float u = 0;
    float m = 0;
    // Equal limits, as when neither set holds the parameter, would divide by zero; both points
    // then stay at 0. The clamp keeps a value beyond the limits on the bar: 40 rounds out of 32
    // give 1.
    if (hi != lo) {
        u = std::clamp((c - lo) / (hi - lo), 0.0F, 1.0F);
        m = std::clamp((d - lo) / (hi - lo), 0.0F, 1.0F);
    }
    std::vector<ColorAndKeyPointPair> pairs;
    InsertKeyPoints(u, m, pairs);
    return pairs;
}

void ParameterValueGradientGenerator::FillEverythingWithBackground(Color background,
                                                                   std::vector<Gradient::Key>& colorKeys) const {
    colorKeys.push_back({0, background});
    colorKeys.push_back({1, background});
}

// Each pair adds a key where its colour ends and another just after it where the next colour
// starts. Pairs at 0.4 and 0.6 give keys at 0 and 0.4 in the first colour, 0.401 and 0.6 in the
// second, 0.601 and 1 in the background.
Gradient ParameterValueGradientGenerator::Generate(Color background,
                                                   const std::vector<ColorAndKeyPointPair>& pairs) const {
    Gradient gradient;
    if (pairs.empty()) {
        FillEverythingWithBackground(background, gradient.keys);
        return gradient;
    }
    gradient.keys.push_back({0, pairs.front().color});
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Color next = i + 1 < pairs.size() ? pairs[i + 1].color : background;
        gradient.keys.push_back({pairs[i].NormalizedKeyPoint, pairs[i].color});
        // A pair that ends at 1 would put this key past the end of the bar, so it is capped. After
        // the last pair the next colour is the background.
        gradient.keys.push_back({std::min(pairs[i].NormalizedKeyPoint + HardEdge, 1.0F), next});
    }
    gradient.keys.push_back({1, background});
    return gradient;
}

// The width of the damage bar in damage points. The floor of 1 keeps it at 10 or more even for a
// weapon already at its maximum, so the two limits do not meet there.
float WeaponParametersLimitsGenerator::CalculateDamageDifference(float maxDamage, float currentDamage) const {
    return 10 * std::max(maxDamage - currentDamage, 1.0F);
}

// Chosen so that the current damage always lies (current + 1000) / 5600 of the way along the bar,
// whatever the maximum is. With a current 1000 and a maximum 1500 the width is 5000, the lower
// limit about -786, and the current damage sits at 2000 / 5600, about 0.36. From 4600 upwards the
// share is 1 or more, and the bar is full.
float WeaponParametersLimitsGenerator::CalculateMinDamage(float maxDamage, float currentDamage) const {
    return currentDamage - (currentDamage + 1000) * CalculateDamageDifference(maxDamage, currentDamage) / 5600;
}

// The lower limit plus the width: about 4214 in the same example. Both formulas must change
// together, or the width no longer matches.
float WeaponParametersLimitsGenerator::CalculateMaxDamage(float maxDamage, float currentDamage) const {
    return currentDamage + CalculateDamageDifference(maxDamage, currentDamage) -
           (currentDamage + 1000) * CalculateDamageDifference(maxDamage, currentDamage) / 5600;
}

namespace {

Params Limits(float damage, float range, float stability, int clipSize, float reloadTime, float maxZoom,
              float fireRate) {
    // A fresh set: both its damage multipliers are 1 and it has no parts.
    Params params;
    params.SetDamage(damage);
    params.SetRange(range);
    params.SetStability(stability);
    params.SetClipSize(clipSize);
    params.SetReloadTime(reloadTime);
    params.SetMaxZoom(maxZoom);
    params.SetFireRate(fireRate);
    return params;
}

}  // namespace

// Only the damage limit depends on the weapon. The others are fixed, so the bars of two weapons
// can be compared: a zoom of 13 between 2 and 24 is at 0.5 for each of them.
Params WeaponParametersLimitsGenerator::GetBaseParametersForDisplay(float maxDamage, float currentDamage) const {
    return Limits(CalculateMinDamage(maxDamage, currentDamage), 240, 0.5F, 0, 0.1F, 2, 0.7F);
}

Params WeaponParametersLimitsGenerator::GetMaxParametersForDisplay(float maxDamage, float currentDamage) const {
    return Limits(CalculateMaxDamage(maxDamage, currentDamage), 2600, 10, 32, 6.2F, 24, 7);
}

void ParameterIconProvider::Describe(Fields& fields) {
    fields("damageSprite", _damageSprite);
    fields("stabilitySprite", _stabilitySprite);
    fields("rangeSprite", _rangeSprite);
    fields("maxZoomSprite", _maxZoomSprite);
    fields("clipSizeSprite", _clipSizeSprite);
    fields("reloadTimeSprite", _reloadTimeSprite);
    fields("fireRateSprite", _fireRateSprite);
}

// Both stabilities share a sprite. Any parameter not listed gets an empty one, which the rows and
// the halos' panels take as a sign to hide the image.
Sprite ParameterIconProvider::GetIcon(Param param) const {
    switch (param) {
        case Param::Range: return _rangeSprite;
        case Param::FireRate: return _fireRateSprite;
        case Param::Damage: return _damageSprite;
        case Param::Stability:
        case Param::NormalizedStability: return _stabilitySprite;
        case Param::ClipSize: return _clipSizeSprite;
        case Param::ReloadTime: return _reloadTimeSprite;
        case Param::MaxZoom: return _maxZoomSprite;
        default: return {};
    }
}

// Only the icon may be absent, and only the icon is tested in `UpdateView`. Making another field
// optional means adding a test there.
void ParameterEntryView::Describe(Fields& fields) {
    fields("parameterIcon", _parameterIcon);
    fields.Required("parameterValue", _parameterValue);
    fields.Required("parameterName", _parameterName);
    fields.Required("rotatedGradient", _rotatedGradient);
}

void ParameterEntryView::UpdateView(const ViewData& data) {
    // A row template may leave out any of its parts. A parameter without an icon shows none, rather than the last
    // row's.
    if (_parameterIcon) {
        _parameterIcon->GetSceneObject().SetActive(static_cast<bool>(data.Icon));
        if (data.Icon) _parameterIcon->SetSprite(data.Icon);
    }
    _parameterValue->SetText(data.FormattedValue);
    _parameterName->SetText(data.ParameterName);
    _rotatedGradient->SetGradient(data.ParameterGradient);
}

void WeaponParametersView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("entryViewTemplate", _entryViewTemplate);
    fields("entriesParent", _entriesParent);
    fields("iconProvider", _iconProvider);
}

void WeaponParametersView::UpdateView(const std::vector<ParameterEntryView::ViewData>& viewData) {
    // Made at the first fill, since the template and the parent are known only once the fields
    // have been read.
    if (!_entryViewContainer) _entryViewContainer.emplace(_entryViewTemplate, _entriesParent);
    const int count = static_cast<int>(viewData.size());
    // Rows are spawned before they are indexed below, and kept for later fills; `EnsureVisible`
    // then fits the shown rows to the count.
    _entryViewContainer->EnsureSpawned(count);
    _entryViewContainer->EnsureVisible(count);
    for (int i = 0; i < count; ++i) (*_entryViewContainer)[i].UpdateView(viewData[i]);
}

std::vector<Ref<ParameterEntryView>> WeaponParametersView::Entries() const {
    std::vector<Ref<ParameterEntryView>> entries;
    // Before the first fill there are no rows.
    if (!_entryViewContainer) return entries;
    for (int i = 0; i < _entryViewContainer->Count(); ++i) {
        ParameterEntryView& entry = (*_entryViewContainer)[i];
        // Spawned rows can outnumber those in use, so only the active ones are returned.
        if (entry.GetSceneObject().ActiveSelf()) entries.emplace_back(&entry);
    }
    return entries;
}

WeaponParametersViewController::WeaponParametersViewController(IWeaponParametersView& view, Color gradientBackground,
                                                               std::vector<Param> displayParameters)
    : _view(view), _gradientBackground(gradientBackground), _displayParameters(std::move(displayParameters)) {}

// The rows follow the order of the display parameters, and the view matches data to rows by index.
// A view without an icon provider still gets its rows, each with an empty sprite.
void WeaponParametersViewController::UpdateView(const IParameterDisplayInfo& displayInfo) {
    std::vector<ParameterEntryView::ViewData> data;
    const IParameterIconProvider* icons = _view.IconProvider();
    for (const Param param : _displayParameters) {
        // Filled by position: value, then name, both strings, so swapping them would still
        // compile.
        data.push_back(
            {displayInfo.GetDisplayValue(param), displayInfo.GetDisplayName(param),
             _gradientGenerator.Generate(_gradientBackground, displayInfo.GetParameterProgressKeyPoints(param)),
             icons ? icons->GetIcon(param) : Sprite()});
    }
    _view.UpdateView(data);
}

void WeaponParametersViewController::Show() {
    _view.Show();
}

void WeaponParametersViewController::Dismiss() {
    _view.Dismiss();
}

std::unique_ptr<WeaponParametersViewController> WeaponParametersViewControllerFactory::Build(
    IWeaponParametersView& view) {
    // The grey is the part of each bar that no value reaches. The list of parameters is copied
    // into the controller.
    return std::make_unique<WeaponParametersViewController>(
        view, Color{0.2F, 0.2F, 0.2F, 1}, std::vector<Param>(materialsParameters.begin(), materialsParameters.end()));
}

// Reads the same two sets as the halos do: `PVP` with materials and `Default` with upgrades alone.
// If the weapon has gone, or no success callback was given, nothing is called.
void WeaponParametersViewControllerFactory::GetDisplayInfoForMaterials(
    const WeaponData& targetWeapon,
    const std::function<void(std::shared_ptr<IParameterDisplayInfo>)>& paramsLoadedSuccess,
    const std::function<void()>& /*paramsLoadedFail*/) {
    // The set with materials comes at once; the weapon is held by handle all the same, so that an answer that came
    // later would find it gone rather than read a freed one.
    const Ref<WeaponData> weapon(&const_cast<WeaponData&>(targetWeapon));
    targetWeapon.GetParamsByContext(app::GameMode::PVP, [weapon, paramsLoadedSuccess](const Params& withMaterials) {
        if (!weapon || !paramsLoadedSuccess) return;
        const Params withUpgrades = weapon->GetParamsByContext(app::GameMode::Default);
        const Params maxed = weapon->AbsoluteMaxedParams();
        // The limits are built from the damage with upgrades, not with materials, so materials
        // move their own point without shifting the scale. With 1000 upgraded, 1500 at most and
        // 1560 with materials, the points are about 0.36 and 0.47. The object takes its sets by
        // value, so it can be kept after the weapon has gone.
        paramsLoadedSuccess(std::make_shared<MaterialsParameterDisplayInfo>(
            parametersLimits.GetBaseParametersForDisplay(maxed.Damage(), withUpgrades.Damage()),
            parametersLimits.GetMaxParametersForDisplay(maxed.Damage(), withUpgrades.Damage()), withUpgrades,
            withMaterials, localization, ParameterEntryColours::Default()));
    });
}

}  // namespace karvex::weapons
