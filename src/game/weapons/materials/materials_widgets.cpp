#include "game/weapons/materials/materials_widgets.h"

#include "base/enum.h"
#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponNameAndTierView);
KARVEX_COMPONENT(OverallRarityView);
KARVEX_COMPONENT(OverallRarityPopup);
KARVEX_COMPONENT(AssembleButton);
KARVEX_COMPONENT(BuyWeaponButton);
KARVEX_COMPONENT(EquipUpgradeButton);

void WeaponNameAndTierView::Describe(Fields& fields) {
    fields.Required("weaponName", _weaponName);
    fields.Required("tier", _tier);
}

void WeaponNameAndTierView::UpdateView(const WeaponNameAndTierViewData& viewData) {
    // As given: their styles set the case.
    _weaponName->SetText(viewData.WeaponName);
    _tier->SetText(viewData.WeaponTier);
}

void WeaponNameAndTierView::Show() {
    GetSceneObject().SetActive(true);
}

void WeaponNameAndTierView::Dismiss() {
    GetSceneObject().SetActive(false);
}

WeaponNameAndTierViewController::WeaponNameAndTierViewController(IWeaponNameAndTierView& view,
                                                                 const localization::ILocalization& localization)
    : _view(view), _localization(localization) {}

void WeaponNameAndTierViewController::UpdateView(const core::ITitled& titled, const std::string& tier) {
    _view.UpdateView({titled.Title(), _localization.Format(tierKey, tier)});
    _view.Show();
}

void OverallRarityView::Describe(Fields& fields) {
    fields.Required("_overallRarityLocalizedText", _overallRarityLocalizedText);
    fields.Required("_weaponRarity", _weaponRarity);
    fields.Required("_infoButton", _infoButton);
}

void OverallRarityView::OnStart() {
    _infoButton->Clicked.Subscribe(this, [this] { InfoButtonClicked(); });
}

void OverallRarityView::OnDestroy() {
    _infoButton->Clicked.UnsubscribeAll(this);
}

void OverallRarityView::Setup(const std::string& overallRarityLocalizedText, const std::string& weaponRarity,
                              Color rarityColor) {
    _overallRarityLocalizedText->SetText(overallRarityLocalizedText);
    _weaponRarity->SetText(weaponRarity);
    _weaponRarity->SetColor(rarityColor);
}

void OverallRarityView::Show() {
    GetSceneObject().SetActive(true);
}

void OverallRarityView::Dismiss() {
    GetSceneObject().SetActive(false);
}

void OverallRarityPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("raritiesProgressionLabel", _raritiesProgressionLabel);
}

void OverallRarityPopup::Setup(const std::string& raritiesProgression) {
    _raritiesProgressionLabel->SetText(raritiesProgression);
}

OverallRarityViewController::OverallRarityViewController(IWeaponRepository& weaponRepository,
                                                         ui::PopupFactory* popupFactory, Ref<OverallRarityView> view,
                                                         const localization::ILocalization& localization)
    : _weaponRepository(weaponRepository),
      _overallRarityPopup(popupFactory ? popupFactory->Get<OverallRarityPopup>() : nullptr),
      _view(std::move(view)),
      _localization(localization) {}

void OverallRarityViewController::Show(const WeaponMaterials& weaponMaterials) {
    const Ref<WeaponData> weapon = _weaponRepository.GetById(weaponMaterials.WeaponId());
    const std::string title = ToUpper(_localization.Get("OverallRarity"));
    if (weapon && weapon->Owned()) {
        const Rarity rarity = weaponMaterials.GetWeaponRarity();
        _view->Setup(title, ToUpper(_localization.Get(EnumName(rarity))), RarityUtils::GetColor(rarity));
        return;
    }
    // A weapon not owned has no rarity of its own yet, whatever its materials.
    _view->Setup(title, _localization.Get("NotAvailableShort"), Color(0.5F, 0.5F, 0.5F, 1));
}

void OverallRarityViewController::OnPresent() {
    _view->InfoButtonClicked.Subscribe(_lifeline.get(), [this] { OnOverallRarityClicked(); });
    _view->Show();
}

void OverallRarityViewController::OnDismiss() {
    _view->InfoButtonClicked.UnsubscribeAll(_lifeline.get());
    _view->Dismiss();
}

void OverallRarityViewController::OnOverallRarityClicked() {
    // A screen built without popups, or one whose popup has gone with its scene, has none to show.
    if (!_overallRarityPopup) return;
    _overallRarityPopup->Setup(GetRaritiesProgressionText());
    _overallRarityPopup->Show();
}

std::string OverallRarityViewController::GetRaritiesProgressionText() const {
    std::string text;
    const std::vector<Rarity> rarities = EnumValues<Rarity>();
    for (std::size_t i = 0; i < rarities.size(); ++i) {
        if (rarities[i] == Rarity::None) continue;
        text += RarityUtils::ToColoredString(rarities[i], _localization);
        if (i + 1 < rarities.size()) text += " -> ";
    }
    return text;
}

void MaterialsActionButton::Describe(Fields& fields) {
    fields.Required("button", _button);
}

void MaterialsActionButton::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

void MaterialsActionButton::SetAvailable(bool isAvailable) {
    _button->GetSceneObject().SetActive(isAvailable);
}

bool MaterialsActionButton::IsAvailable() const {
    return _button->GetSceneObject().ActiveSelf();
}

void MaterialsActionButton::Click() {
    OnClick();
}

void AssembleButton::Describe(Fields& fields) {
    MaterialsActionButton::Describe(fields);
    fields.Required("price", _price);
    fields.Required("diamond", _diamond);
    fields.Required("gold", _gold);
    fields.Required("token", _token);
    fields.Required("priceContainer", _priceContainer);
    fields.Required("loading", _loading);
}

void AssembleButton::SetLoading(bool loading) {
    _loading->SetActive(loading);
    _priceContainer->SetActive(!loading);
}

bool AssembleButton::IsLoading() const {
    return _loading && _loading->ActiveSelf();
}

void AssembleButton::Setup(const std::string& itemPrice, store::Currency currency) {
    _price->SetText(itemPrice);
    _diamond->GetSceneObject().SetActive(currency == store::Currency::Hard);
    _gold->GetSceneObject().SetActive(currency == store::Currency::Soft);
    _token->GetSceneObject().SetActive(currency == store::Currency::PVP);
}

void AssembleButton::Hide() {
    SetAvailable(false);
}

void BuyWeaponButton::Describe(Fields& fields) {
    MaterialsActionButton::Describe(fields);
    fields.Required("buttonText", _buttonText);
}

void BuyWeaponButton::OnCreate() {
    MaterialsActionButton::OnCreate();
    _buttonText->SetText(localization::Localization::Get("BuyButtonTitle"));
}

void BuyWeaponButton::Setup(const std::string& buttonTextString) {
    _buttonText->SetText(buttonTextString);
}

void EquipUpgradeButton::Describe(Fields& fields) {
    fields.Required("equipButton", _equipButton);
    fields.Required("upgradeButton", _upgradeButton);
}

void EquipUpgradeButton::OnCreate() {
    _equipButton->Clicked.Subscribe(this, [this] { EquipClick(); });
    _upgradeButton->Clicked.Subscribe(this, [this] { UpgradeClick(); });
}

void EquipUpgradeButton::UpdateView(bool isOwned, bool isEquipped) {
    _upgradeButton->GetSceneObject().SetActive(isOwned && isEquipped);
    _equipButton->GetSceneObject().SetActive(isOwned && !isEquipped);
}

bool EquipUpgradeButton::IsEquipShown() const {
    return _equipButton->GetSceneObject().ActiveSelf();
}

bool EquipUpgradeButton::IsUpgradeShown() const {
    return _upgradeButton->GetSceneObject().ActiveSelf();
}

void EquipUpgradeButton::EquipClick() {
    onEquipClick();
}

void EquipUpgradeButton::UpgradeClick() {
    onUpgradeClick();
}

}  // namespace karvex::weapons
