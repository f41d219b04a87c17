#include "game/gear/store/gear_store_widgets.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/shell/menus_ui_control.h"

namespace karvex::gear {

KARVEX_ASSET(StoreGearPackData);
KARVEX_COMPONENT(GearGachaBuyThanks);
KARVEX_COMPONENT(GearInfoUi);
KARVEX_COMPONENT(TemporaryBoostUiItem);

using localization::Localization;

void GearStoreConfig::Describe(Fields& fields) {
    fields("GenderSelectionEnabled", GenderSelectionEnabled);
}

void StoreGearPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields.Required("_gearListData", _gearListData);
}

const std::string& StoreGearPackData::Name() const {
    return _awardedGear ? _awardedGear->Name() : StoreItemPackData::Name();
}

bool StoreGearPackData::CanBuyApply(int) const {
    return std::ranges::any_of(_gearListData->AllGears(), [](const Ref<GearData>& gear) { return gear->Amount() < 1; });
}

Ref<GearData> StoreGearPackData::PickRandomGear(const std::vector<Ref<GearData>>& gearList) {
    return App::GearManager().PickRandomGear(gearList);
}

void StoreGearPackData::BuyApply(int) {
    // A pool that is all owned has nothing to give.
    const Ref<GearData> gear = PickRandomGear(_gearListData->AllGears());
    if (!gear) return;
    App::GearManager().AwardGear(gear);
    _awardedGear = gear;
}

void GearGachaBuyThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
    fields.Required("_gearIconTexture", _gearIconTexture);
    fields.Required("_gearRatingLabel", _gearRatingLabel);
    fields("_menusControl", _menusControl);
    fields.Method("OnPressedConfirm", &GearGachaBuyThanks::OnPressedConfirm);
    fields.Method("OnPressedGoToStore", &GearGachaBuyThanks::OnPressedGoToStore);
}

void GearGachaBuyThanks::InitializeUi(const Ref<GearData>& gearData) {
    _gearData = gearData;
    // A reward whose item is not in the catalogue comes as none; the popup then keeps its template's picture and text.
    if (!gearData) return;
    _gearIconTexture->SetTexture(gearData->StoreIcon());
    // Grouped, as the game writes every quantity on screen.
    _gearRatingLabel->SetText(Localization::Format("GearStoreDefensePoints", localization::Number(gearData->Rating())));
}

void GearGachaBuyThanks::OnPressedConfirm() {
    Dismiss();
}

void GearGachaBuyThanks::OnPressedGoToStore() {
    // The popup is made by the popup factory, outside the menus' scene, so its template cannot name the menu control:
    // it is found where it lives.
    if (!_menusControl) _menusControl = menus::MenusUiControl::Find();
    if (_menusControl) _menusControl->ShowScreen(menus::MenusScreen::GearStoreMain);
    Dismiss();
}

void GearInfoUi::Describe(Fields& fields) {
    fields.Required("_gearNameLabel", _gearNameLabel);
    fields.Required("_gearRatingLabel", _gearRatingLabel);
    fields.Required("_gearBulletproofContainer", _gearBulletproofContainer);
    fields.Required("_gearBulletproofLabel", _gearBulletproofLabel);
    fields.Required("_gearBulletproofIcon", _gearBulletproofIcon);
    fields("_subscriptionColor", _subscriptionColor);
    fields("_defensePointsKey", _defensePointsKey);
}

void GearInfoUi::UpdateGearInfo(const GearData& gearData) {
    _gearNameLabel->SetText(ToUpper(gearData.Title()));
    // The rating is grouped as the game writes every quantity, which the label's plain decimal would not do once it
    // passes 999.
    const std::string rating = gearData.Rating() == 0 ? std::string("--") : localization::Number(gearData.Rating());
    _gearRatingLabel->SetText(ToUpper(Localization::Format(_defensePointsKey, rating)));
    const Color color = gearData.IsPremium() ? _subscriptionColor : Color::White;
    _gearNameLabel->SetColor(color);
    _gearRatingLabel->SetColor(color);
    _gearBulletproofIcon->SetColor(color);
    _gearBulletproofLabel->SetColor(color);
    _gearBulletproofContainer->SetActive(gearData.IsBulletProof());
}

void TemporaryBoostUiItem::Describe(Fields& fields) {
    fields.Required("_boostIcon", _boostIcon);
    fields.Required("_cooldown", _cooldown);
}

void TemporaryBoostUiItem::SetTexture(const Ref<Texture>& texture, Color color) {
    _boostIcon->SetTexture(texture);
    // A seasonal decal shows in its own colours. The engine's widgets draw with no material of their own, so there is
    // none to clear beside the tint.
    const bool ownColours =
        _boostData && _boostData->Seasonal() && _boostData->ItemCategory == store::ItemCategory::Decal;
    _boostIcon->SetColor(ownColours ? Color::White : color);
}

void TemporaryBoostUiItem::OnUpdate() {
    if (!_boostData) return;
    const double remaining = (_boostData->ExpiresAt() - core::TrustedClock::UtcNow()).TotalSeconds();
    const double duration = _boostData->Duration().TotalSeconds();
    // A boost authored without a duration has no share of it to show; it only hides.
    if (duration > 0) {
        const double share = std::clamp((duration - remaining) / duration, 0.0, 1.0);
        _cooldown->SetFillAmount(static_cast<float>(std::floor(10 * share) / 10));
    }
    if (remaining <= 0) GetSceneObject().SetActive(false);
}

}  // namespace karvex::gear
