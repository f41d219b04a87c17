#include "game/weapons/screens/info/weapon_comparers.h"

#include <algorithm>

#include "engine/content/content_check.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoParamComparer);
KARVEX_COMPONENT(WeaponInfoComparer);
KARVEX_COMPONENT(WeaponTierComparer);

WeaponComparison WeaponComparison::ForSelectedLevel(const WeaponData& weapon) {
    const campaign::LevelData& level = *App::SelectedLevel();
    WeaponComparison comparison;
    comparison.current = weapon.UpgradedParams();
    comparison.category = weapon.WeaponCategory();
    comparison.tier = weapon.MinTier();
    comparison.requirements = level.WeaponRequirements();
    comparison.allowedCategories = level.AllowedWeaponCategories();
    comparison.required = level.RequirementsBlockProgress();
    if (App::BlockUseWeaponTiers() && level.IsProgressLevel()) comparison.maxTier = PlayersTier();
    return comparison;
}

bool AbstractWeaponComparer::CompareAll(Transform& rows, const WeaponComparison& comparison) {
    auto comparers = rows.GetComponentsInChildren<AbstractWeaponComparer>(true);
    for (const auto& row : comparers) row->Compare(comparison);
    std::erase_if(comparers, [](const auto& row) { return !row->GetSceneObject().ActiveSelf(); });
    std::ranges::stable_sort(comparers, std::greater(),
                             [](const auto& row) { return std::pair(row->Status(), row->Rank()); });

    WeaponInfoComparer* lastCategory = nullptr;
    for (const auto& row : comparers) {
        row->GetTransform().SetAsLastSibling();
        if (auto* category = row.As<WeaponInfoComparer>()) {
            category->SetIsLast(false);
            lastCategory = category;
        }
    }
    if (lastCategory) lastCategory->SetIsLast(true);
    return !comparers.empty();
}

void AbstractWeaponComparer::Describe(Fields& fields) {
    fields.Required("_okIcon", _okIcon);
    fields.Required("_recommendedIcon", _recommendedIcon);
    fields.Required("_requiredIcon", _requiredIcon);
}

void AbstractWeaponComparer::SetStatus(bool isMet, bool isRequired) {
    _status = isRequired ? WeaponParamStatus::Required : WeaponParamStatus::Recommended;
    if (isMet) _status = WeaponParamStatus::Ok;
    _okIcon->SetActive(_status == WeaponParamStatus::Ok);
    _recommendedIcon->SetActive(_status == WeaponParamStatus::Recommended);
    _requiredIcon->SetActive(_status == WeaponParamStatus::Required);
}

void WeaponInfoParamComparer::Describe(Fields& fields) {
    AbstractWeaponComparer::Describe(fields);
    fields("_paramType", _paramType);
    fields.Required("_parameterLabel", _parameterLabel);
    fields("_parameterText", _parameterText);
    fields("_okColor", _okColor);
    fields("_okUpgradeColor", _okUpgradeColor);
    fields("_recommendedColor", _recommendedColor);
    fields("_requiredColor", _requiredColor);
}

void WeaponInfoParamComparer::CheckContent(ContentReport& report) {
    report.RequireText(_parameterText);
}

void WeaponInfoParamComparer::Compare(const WeaponComparison& comparison) {
    const float wanted = comparison.requirements.GetParamValue(_paramType).value_or(0);
    const auto meets = [&](const Params& params) {
        // Stability is a sum of fractions, which missions accept within a tolerance.
        const float slack = _paramType == Param::NormalizedStability ? Params::StabilityTolerance / 10 : 0;
        return ParamIsEnough(_paramType, params.GetParamValue(_paramType).value_or(0) + slack, wanted);
    };
    const bool isMetNow = meets(comparison.current);
    const bool isMet = isMetNow || (comparison.upgraded && meets(*comparison.upgraded));

    SetStatus(isMet, comparison.required);
    _parameterLabel->SetText(localization::Localization::Format(_parameterText, wanted));
    if (isMet) {
        _parameterLabel->SetColor(isMetNow ? _okColor : _okUpgradeColor);
    } else {
        _parameterLabel->SetColor(comparison.required ? _requiredColor : _recommendedColor);
    }
    const bool isAskedFor = wanted != 0 && !ParamIsDefault(_paramType, wanted);
    GetSceneObject().SetActive(isAskedFor && (!isMet || comparison.showWhenEnough));
}

void WeaponInfoComparer::Describe(Fields& fields) {
    AbstractWeaponComparer::Describe(fields);
    fields("_category", _category);
    fields.Required("_orObject", _orObject);
}

void WeaponInfoComparer::Compare(const WeaponComparison& comparison) {
    SetStatus(std::ranges::count(comparison.allowedCategories, comparison.category) > 0, comparison.required);
    GetSceneObject().SetActive(std::ranges::count(comparison.allowedCategories, _category) > 0);
}

void WeaponTierComparer::Describe(Fields& fields) {
    AbstractWeaponComparer::Describe(fields);
    fields.Required("_labelMaxTier", _labelMaxTier);
}

void WeaponTierComparer::Compare(const WeaponComparison& comparison) {
    GetSceneObject().SetActive(comparison.maxTier.has_value());
    if (!comparison.maxTier) return;
    SetStatus(comparison.tier <= *comparison.maxTier, true);
    _labelMaxTier->SetText(localization::Number(*comparison.maxTier));
}

}  // namespace karvex::weapons
