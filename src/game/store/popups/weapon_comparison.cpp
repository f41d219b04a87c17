/*
 * Fills store popup rows that compare the player's selected weapon with an offered one. Both Setup
 * methods take the selected weapon from App::User(), get the parameters to compare from
 * MostDifferentParams and match them to widgets by index, so the widget lists must be authored in
 * the same order. One shows the gains with arrows, pictures and extra labels; the other shows the
 * selected weapon's present values beside its thumbnail. In both, a row whose parameter doesn't
 * improve is hidden.
 */
#include "game/store/popups/weapon_comparison.h"

#include <memory>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/profile/profile.h"
#include "game/weapons/model/param_describers.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

using localization::Localization;

KARVEX_COMPONENT(AttributeImprovement);
KARVEX_COMPONENT(OneTimeOfferAttributeImprovements);
KARVEX_COMPONENT(OneTimeCurrentWeaponDescription);

void AttributeImprovement::Describe(Fields& fields) {
    fields.Required("_attributeValue", _attributeValue);
    fields.Required("_attributeName", _attributeName);
    fields.Required("_arrowSingle", _arrowSingle);
    fields.Required("_arrowDouble", _arrowDouble);
}

void AttributeImprovement::SetValue(const std::string& value) {
    _attributeValue->SetText(value);
}

void AttributeImprovement::SetAttributeName(const std::string& name) {
    _attributeName->SetText(name);
}

// Sets both arrows on each call, so exactly one is active whatever state the template or an
// earlier call left.
void AttributeImprovement::SetIsDouble(bool isDouble) {
    _arrowDouble->SetActive(isDouble);
    _arrowSingle->SetActive(!isDouble);
}

void OneTimeOfferAttributeImprovements::Describe(Fields& fields) {
    // Setup checks the length of these lists and tolerates null entries in the sprites and extra
    // labels, but it dereferences each attribute row it reaches.
    fields("_attributes", _attributes);
    fields("_sprites", _sprites);
    fields("_moreLabels", _moreLabels);
}

void OneTimeOfferAttributeImprovements::Setup(const weapons::WeaponData& weapon) {
    const Ref<weapons::WeaponData> current = App::User().SelectedWeapon();
    if (!current) return;
    const std::vector<weapons::Param> params = weapons::WeaponData::MostDifferentParams(*current, weapon);
    // Taken from the selected weapon towards the offered one: a positive entry counts as a gain
    // for the offer.
    const weapons::Params difference = current->BaseParams().DifferenceTo(weapon.BaseParams());
    // A template with more rows than there are compared parameters leaves the extra rows as they are.
    for (std::size_t row = 0; row < _attributes.size() && row < params.size(); ++row) {
        const std::unique_ptr<weapons::IParamDescriber> describer =
            App::ParamDescriberFactory().CreateParamDescriber(params[row], difference);
        AttributeImprovement& improvement = *_attributes[row];
        // A parameter missing from the difference counts as 0, and so as no gain.
        const bool gains = difference.GetParamValue(params[row]).value_or(0) > 0;
        // Only the four compared parameters have describers, and those are all that are compared; a row without one
        // would keep its texts.
        if (describer) {
            improvement.SetAttributeName(describer->Name());
            // The describer was built from the difference, so this is the gain and not the
            // weapon's total. The fixed plus sign suits it because rows without a gain are hidden
            // below.
            improvement.SetValue("+" + describer->FormattedValue());
        }
        // Chosen by position, not by comparing amounts, so it relies on the order
        // MostDifferentParams returns.
        improvement.SetIsDouble(row == 0);
        improvement.GetSceneObject().SetActive(gains);
        // Without a picture the extra label is skipped too: with four rows and three sprites, row
        // 3 gets its texts and arrow only.
        if (row >= _sprites.size() || !_sprites[row]) continue;
        // The sprite's parent is switched, so whatever else sits under it disappears with the
        // picture.
        if (const Ref<Transform> parent = _sprites[row]->GetTransform().Parent())
            parent->GetSceneObject().SetActive(gains);
        if (!describer) continue;
        _sprites[row]->SetSprite(Sprite(describer->TextureName()));
        if (row < _moreLabels.size() && _moreLabels[row]) {
            _moreLabels[row]->SetText(Localization::Format("OneTimeOfferMoreParameter", ToUpper(describer->Name())));
        }
    }
}

void OneTimeCurrentWeaponDescription::Describe(Fields& fields) {
    fields.Required("_textureSetter", _textureSetter);
    fields("_attributes", _attributes);
    fields("_weapon", _weapon);
    fields("_bundles", _bundles);
}

void OneTimeCurrentWeaponDescription::Setup(const weapons::WeaponData& comparedWeapon) {
    _weapon = App::User().SelectedWeapon();
    if (!_weapon || !_weapon->HasThumbnail()) {
        GetSceneObject().SetActive(false);
        return;
    }
    const std::vector<weapons::Param> params = weapons::WeaponData::MostDifferentParams(*_weapon, comparedWeapon);
    const weapons::Params difference = _weapon->BaseParams().DifferenceTo(comparedWeapon.BaseParams());
    for (std::size_t index = 0; index < _attributes.size() && index < params.size(); ++index) {
        // Built from the weapon's own parameters, unlike the improvement rows: the label shows the
        // current value, while the difference only decides whether it is visible.
        const std::unique_ptr<weapons::IParamDescriber> describer =
            App::ParamDescriberFactory().CreateParamDescriber(params[index], _weapon->BaseParams());
        const bool gains = difference.GetParamValue(params[index]).value_or(0) > 0;
        _attributes[index]->GetSceneObject().SetActive(describer && gains);
        if (describer) _attributes[index]->SetText("[b]" + describer->FormattedValue() + "[/b] " + describer->Name());
    }
    _textureSetter->Setup(Ref<bundles::IBundledTexture>(_weapon.Get()));
}

}  // namespace karvex::store
