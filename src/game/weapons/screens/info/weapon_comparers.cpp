/*
 * Tells, row by row, whether a weapon meets what a mission asks, by icons, colour and text. Each
 * row is handed its input through SetParams or Setup, keeps what Status needs and redraws at once;
 * the rows share no state. Status works from the kept input and not from the icons, so a hidden
 * row can be asked for it too. The parameter row judges a value through Meets in both Status and
 * UpdateUI, so that both rest on one test.
 */
#include "game/weapons/screens/info/weapon_comparers.h"

#include <algorithm>
#include <string>

#include "engine/content/content_check.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoParamComparer);
KARVEX_COMPONENT(WeaponInfoComparer);
KARVEX_COMPONENT(WeaponTierComparer);

void WeaponInfoParamComparer::Describe(Fields& fields) {
    fields("_paramType", _paramType);
    fields.Required("_recommendedIcon", _recommendedIcon);
    fields.Required("_requiredIcon", _requiredIcon);
    fields.Required("_okIcon", _okIcon);
    fields("_parameterLabel", _parameterLabel);
    fields("_parameterText", _parameterText);
    fields("_okColor", _okColor);
    fields("_okUpgradeColor", _okUpgradeColor);
    fields("_recommendedColor", _recommendedColor);
    fields("_requiredColor", _requiredColor);
}

void WeaponInfoParamComparer::CheckContent(ContentReport& report) {
    report.RequireText(_parameterText);
}

void WeaponInfoParamComparer::SetParams(const Params* current, const Params* recommended, bool required,
                                        const Params* upgraded, bool showIconWhenEnough) {
    // The sets are copied, so the pointers need to be valid only during this call; a null one
    // clears what an earlier call left.
    _currentParams = current ? std::optional(*current) : std::nullopt;
    _recommendedParams = recommended ? std::optional(*recommended) : std::nullopt;
    _upgradedParams = upgraded ? std::optional(*upgraded) : std::nullopt;
    _paramsRequired = required;
    _showWhenEnough = showIconWhenEnough;
    UpdateUI();
}

bool WeaponInfoParamComparer::ParamIsEnough(float current, float recommended) const {
    return WeaponData::ParamIsEnough(_paramType, current, recommended);
}

bool WeaponInfoParamComparer::Meets(const Params& params, float recommended) const {
    const std::optional<float> value = params.GetParamValue(_paramType);
    // Stability is a sum of fractions, which missions accept within a tolerance: the row agrees with the mission.
    const float slack = _paramType == Param::NormalizedStability ? Params::StabilityTolerance / 10 : 0;
    // A parameter that the set lacks never meets the requirement. The slack is added to the
    // weapon's value alone, and is zero for every type but stability.
    return value && ParamIsEnough(*value + slack, recommended);
}

WeaponParamStatus WeaponInfoParamComparer::Status() const {
    // A row with nothing to compare is hidden, and so sorts with the met ones rather than above them.
    if (!_currentParams || !_recommendedParams) return WeaponParamStatus::Ok;
    const std::optional<float> recommended = _recommendedParams->GetParamValue(_paramType);
    if (!recommended) return WeaponParamStatus::Ok;
    // The considered upgrade counts as much as the current set: a required value that only the
    // upgraded set reaches gives Ok, not Required.
    if (Meets(*_currentParams, *recommended) || (_upgradedParams && Meets(*_upgradedParams, *recommended)))
        return WeaponParamStatus::Ok;
    return _paramsRequired ? WeaponParamStatus::Required : WeaponParamStatus::Recommended;
}

void WeaponInfoParamComparer::UpdateUI() {
    if (!_currentParams || !_recommendedParams) {
        GetSceneObject().SetActive(false);
        return;
    }
    const std::optional<float> recommended = _recommendedParams->GetParamValue(_paramType);
    // A flag that is off, or a value of zero, asks for nothing either: no weapon's reload time could ever meet one.
    if (recommended && (WeaponData::ParamIsDefault(_paramType, *recommended) || *recommended == 0)) {
        GetSceneObject().SetActive(false);
        return;
    }
    const std::optional<float> current = _currentParams->GetParamValue(_paramType);
    if (!recommended || !current) {
        GetSceneObject().SetActive(true);
        return;
    }

    const bool isMetNow = Meets(*_currentParams, *recommended);
    const bool isMet = isMetNow || (_upgradedParams && Meets(*_upgradedParams, *recommended));
    // This colour holds only for a met requirement, and tells whether the weapon meets it already
    // or by the upgrade; an unmet one replaces it below.
    Color color = isMetNow ? _okColor : _okUpgradeColor;
    // Of the three icons exactly one is active after these calls.
    _okIcon->SetActive(isMet);
    _recommendedIcon->SetActive(!isMet && !_paramsRequired);
    _requiredIcon->SetActive(!isMet && _paramsRequired);
    if (!isMet) color = _paramsRequired ? _requiredColor : _recommendedColor;
    if (_parameterLabel) {
        // The text carries the value asked for, not the weapon's own.
        _parameterLabel->SetText(localization::Localization::Format(_parameterText, *recommended));
        _parameterLabel->SetColor(color);
    }
    // A requirement met by the upgrade alone counts as met here too: with _showWhenEnough false
    // such a row hides.
    GetSceneObject().SetActive(!isMet || _showWhenEnough);
}

void WeaponInfoComparer::Describe(Fields& fields) {
    fields("_category", _category);
    fields.Required("_recommendedIcon", _recommendedIcon);
    fields.Required("_requiredIcon", _requiredIcon);
    fields.Required("_okIcon", _okIcon);
    fields.Required("_orObject", _orObject);
}

void WeaponInfoComparer::SetParams(Category selected, const std::vector<Category>& allowed, bool required) {
    _selectedCategory = selected;
    _allowedCategories = allowed;
    _required = required;
    UpdateUI();
}

void WeaponInfoComparer::UpdateUI() {
    // The icons judge the selected category, not this row's own: with two categories allowed and
    // one of them selected, the rows of both show the ok icon, and the row of a third is hidden.
    const WeaponParamStatus status = Status();
    _okIcon->SetActive(status == WeaponParamStatus::Ok);
    _recommendedIcon->SetActive(status == WeaponParamStatus::Recommended);
    _requiredIcon->SetActive(status == WeaponParamStatus::Required);
    GetSceneObject().SetActive(!_allowedCategories.empty() && std::ranges::count(_allowedCategories, _category) > 0);
}

WeaponParamStatus WeaponInfoComparer::Status() const {
    if (std::ranges::count(_allowedCategories, _selectedCategory) > 0) return WeaponParamStatus::Ok;
    return _required ? WeaponParamStatus::Required : WeaponParamStatus::Recommended;
}

void WeaponTierComparer::Describe(Fields& fields) {
    fields("_labelMaxTier", _labelMaxTier);
    fields.Required("_iconCheckmark", _iconCheckmark);
    fields.Required("_iconRequired", _iconRequired);
}

void WeaponTierComparer::Setup(bool isRequirementMet, int regionMaxTier) {
    // Kept for Status, which gives Ok or Required here and never Recommended, hence only two
    // icons.
    _isRequirementMet = isRequirementMet;
    _iconCheckmark->SetActive(isRequirementMet);
    _iconRequired->SetActive(!isRequirementMet);
    if (_labelMaxTier) _labelMaxTier->SetText(std::to_string(regionMaxTier));
}

}  // namespace karvex::weapons
