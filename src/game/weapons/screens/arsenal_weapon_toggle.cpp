#include "game/weapons/screens/arsenal_weapon_toggle.h"

#include "engine/render/texture.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/menu_links.h"

namespace karvex::weapons {

KARVEX_COMPONENT(ArsenalWeaponToggle);

using localization::Localization;

void ArsenalWeaponToggle::Describe(Fields& fields) {
    fields.Required("_picture", _picture);
    fields.Required("_titleLabel", _titleLabel);
    fields.Required("_tierLabel", _tierLabel);
    fields("_tierText", _tierText);
    fields.Required("_ownedObject", _ownedObject);
    fields.Required("_discountLabel", _discountLabel);
    fields.Required("_discountTimeLabel", _discountTimeLabel);
    fields.Required("_discountGroup", _discountGroup);
    fields("_discountText", _discountText);
    fields.Required("_limitedAvailabilityGroup", _limitedAvailabilityGroup);
    fields.Required("_discountBG", _discountBG);
    fields.Required("_upgradesArrived", _upgradesArrived);
}

// Both handlers end with the entry: a signal drops those of an owner that is gone.
void ArsenalWeaponToggle::OnCreate() {
    _toggle = GetComponent<Toggle>();
    _toggle->ValueChanged.Subscribe(this, [this] { ToggleChanged(*this); });
    App::Store().OrderUpdated.Subscribe(this, &ArsenalWeaponToggle::UpdateUpgradesArrived);
}

void ArsenalWeaponToggle::OnEnable() {
    App::ServicesProvider().GetUpgrademaniaService().UpgrademaniaChanged.Subscribe(this,
                                                                                   &ArsenalWeaponToggle::UpdateUI);
}

void ArsenalWeaponToggle::OnDisable() {
    if (App::IsValid()) App::ServicesProvider().GetUpgrademaniaService().UpgrademaniaChanged.UnsubscribeAll(this);
}

void ArsenalWeaponToggle::SetData(WeaponData& weapon) {
    if (_data == &weapon) return;
    _data = &weapon;
    // Named after its weapon, so that a script that plays the game can tap the entry by name.
    SetName(weapon.Name() + "Toggle");
    // The arsenal refreshes its entries only on its own changes; a discount that an offer gives or takes back while
    // the list is on show reaches the entry through its weapon. An entry is made for one weapon and never given
    // another.
    weapon.BuyApplyChanged.Subscribe(this, &ArsenalWeaponToggle::UpdateUI);
    UpdateUI();
    OnDataSet(weapon);
}

bool ArsenalWeaponToggle::Value() const {
    return _toggle->IsOn();
}

void ArsenalWeaponToggle::SetValue(bool isOn) {
    _toggle->SetIsOn(isOn);
    UpdateUI();
}

bool ArsenalWeaponToggle::HasCountdown() const {
    return _data && _data->DiscountExpireDate != DateTime() && !_data->Owned();
}

void ArsenalWeaponToggle::UpdateUI() {
    if (!_data) return;
    const bool isLimited = _data->ShowLimitedLabel() && !_data->Owned();
    const bool isDiscounted = _data->Discount() > 0 && !_data->Owned() && !isLimited;
    _picture->SetTexture(_data->StandardizedThumbnail());
    _titleLabel->SetText(_data->Title());
    _tierLabel->SetText(Localization::Format(_tierText, _data->Tier()));
    _ownedObject->SetActive(_data->Owned());
    _limitedAvailabilityGroup->SetActive(isLimited);
    _discountGroup->SetActive(isDiscounted);
    _discountLabel->SetText(Localization::Format(_discountText, _data->Discount()));
    _discountTimeLabel->GetSceneObject().SetActive(HasCountdown());
    _discountBG->SetActive(isDiscounted || isLimited);
    UpdateUpgradesArrived();
}

void ArsenalWeaponToggle::UpdateUpgradesArrived() {
    _upgradesArrived->SetActive(_data && HasUpgradeArrived(*_data));
}

void ArsenalWeaponToggle::OnUpdate() {
    if (!HasCountdown()) return;
    const TimeSpan left = _data->DiscountExpireDate - core::TrustedClock::UtcNow();
    _discountTimeLabel->SetText(left < TimeSpan::Zero() ? Localization::Get("LastChance")
                                                        : ui::WidgetUtils::FormatTimeSpan(left));
}

}  // namespace karvex::weapons
