/*
 * Fills and switches the small widgets that show a weapon's name and tier, its overall rarity, and
 * the assemble, buy, equip and upgrade buttons. Views bind their child controls in Describe and
 * afterwards only display what they are given. The two view controllers turn weapon data into
 * localized text and colours and pass it on. Clicks travel the other way, from the inner button
 * through the view to whoever listens. Describe has to have bound the controls before any setup
 * method runs, as they are used without a null check.
 */
#include "game/weapons/materials/materials_widgets.h"

#include "base/enum.h"
#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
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
    // The title is shown as it comes, while the tier is inserted into the localized text found
    // under tierKey.
    _view.UpdateView({titled.Title(), _localization.Format(tierKey, tier)});
    // Shown only after the texts are set, so that a hidden view does not appear with the previous
    // weapon's name.
    _view.Show();
}

void OverallRarityView::Describe(Fields& fields) {
    // This override replaces the base method, so the base has to be called for its own fields to
    // be described too.
    WindowView::Describe(fields);
    fields.Required("_overallRarityLocalizedText", _overallRarityLocalizedText);
    fields.Required("_weaponRarity", _weaponRarity);
    fields.Required("_infoButton", _infoButton);
}

void OverallRarityView::OnStart() {
    // Subscribed under this view as the owner, which lets OnDestroy remove the handler by the same
    // key. The handler holds a bare pointer to the view and must not outlive it.
    _infoButton->Clicked.Subscribe(this, [this] { InfoButtonClicked(); });
}

void OverallRarityView::OnDestroy() {
    _infoButton->Clicked.UnsubscribeAll(this);
}

void OverallRarityView::Setup(const std::string& overallRarityLocalizedText, const std::string& weaponRarity,
                              Color rarityColor) {
    _overallRarityLocalizedText->SetText(overallRarityLocalizedText);
    _weaponRarity->SetText(weaponRarity);
    // Only the rarity value takes the colour; the caption keeps its own.
    _weaponRarity->SetColor(rarityColor);
}

void OverallRarityPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("raritiesProgressionLabel", _raritiesProgressionLabel);
}

void OverallRarityPopup::Setup(const std::string& raritiesProgression) {
    _raritiesProgressionLabel->SetText(raritiesProgression);
}

// The popup is fetched once, here. A null factory is allowed: the rarity is still shown and a
// click on the info button does nothing.
OverallRarityViewController::OverallRarityViewController(IWeaponRepository& weaponRepository,
                                                         ui::PopupFactory* popupFactory,
                                                         const Ref<OverallRarityView>& view,
                                                         const localization::ILocalization& localization)
    : WindowViewControllerOf(view),
      _weaponRepository(weaponRepository),
      _overallRarityPopup(popupFactory ? popupFactory->Get<OverallRarityPopup>() : nullptr),
      _localization(localization) {}

void OverallRarityViewController::Show(const WeaponMaterials& weaponMaterials) {
    const Ref<WeaponData> weapon = _weaponRepository.GetById(weaponMaterials.WeaponId());
    const std::string title = ToUpper(_localization.Get("OverallRarity"));
    // A weapon the repository does not know is treated like one that is not owned.
    if (weapon && weapon->Owned()) {
        const Rarity rarity = weaponMaterials.GetWeaponRarity();
        // The enumerator's name doubles as the localization key, so renaming a Rarity value also
        // needs its key renamed in the texts.
        View()->Setup(title, ToUpper(_localization.Get(EnumName(rarity))), RarityUtils::GetColor(rarity));
        return;
    }
    // A weapon not owned has no rarity of its own yet, whatever its materials.
    View()->Setup(title, _localization.Get("NotAvailableShort"), Color(0.5F, 0.5F, 0.5F, 1));
}

void OverallRarityViewController::OnPresent() {
    // Paired with the removal in OnDismiss. If the handler stayed, presenting the screen a second
    // time would handle each click twice.
    View()->InfoButtonClicked.Subscribe(this, [this] { OnOverallRarityClicked(); });
    View()->Show();
}

void OverallRarityViewController::OnDismiss() {
    // The view may have gone with the menus before the screen is dismissed.
    if (!View()) return;
    View()->InfoButtonClicked.UnsubscribeAll(this);
    View()->Dismiss();
}

void OverallRarityViewController::OnOverallRarityClicked() {
    // A screen built without popups, or one whose popup has gone with its scene, has none to show.
    if (!_overallRarityPopup) return;
    // The text is built on each click, so it uses the localization as it is at that moment.
    _overallRarityPopup->Setup(GetRaritiesProgressionText());
    _overallRarityPopup->Show();
}

// Joins the coloured rarity names in enum order. For values None, A and B the result is "A -> B":
// None is skipped before it adds anything, A is followed by an arrow, and B, the last, is not. The
// arrow test counts positions in the full list, so None must not be the last value.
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

void AssembleButton::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("price", _price);
    fields.Required("diamond", _diamond);
    fields.Required("gold", _gold);
    fields.Required("token", _token);
    fields.Required("container", _container);
    fields.Required("buttonContainer", _buttonContainer);
}

void AssembleButton::OnCreate() {
    WindowView::OnCreate();
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

// At most one currency icon is left on, chosen by the three comparisons. The price is shown as
// given, so the caller formats it.
void AssembleButton::Setup(const std::string& itemPrice, store::Currency currency) {
    _price->SetText(itemPrice);
    _diamond->GetSceneObject().SetActive(currency == store::Currency::Hard);
    _gold->GetSceneObject().SetActive(currency == store::Currency::Soft);
    _token->GetSceneObject().SetActive(currency == store::Currency::PVP);
}

// Has the same effect as SetAvailable(false): the button's object is switched off, not the view's,
// so IsAvailable then returns false.
void AssembleButton::Hide() {
    _button->GetSceneObject().SetActive(false);
}

void AssembleButton::SetAvailable(bool isAvailable) {
    _button->GetSceneObject().SetActive(isAvailable);
}

bool AssembleButton::IsAvailable() const {
    return _button->GetSceneObject().ActiveSelf();
}

void AssembleButton::Click() {
    OnClick();
}

// Adds a fully transparent image as the first child of the view, ahead of its other children. Each
// call makes another one, so a caller must keep the returned rectangle and reuse it. The size is
// left to the caller.
RectTransform& CreateBlocker(SceneObject& view) {
    SceneObject& box = SceneObject::Create("Blocker", view.GetTransform());
    box.GetTransform().SetAsFirstSibling();
    Image& image = box.AddComponent<Image>();
    image.SetColor(Color::Clear);
    return image.GetRect();
}

void BuyWeaponButton::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("buttonText", _buttonText);
}

void BuyWeaponButton::OnCreate() {
    WindowView::OnCreate();
    _button->Clicked.Subscribe(this, [this] { Click(); });
    // A default title, which stays until Setup replaces it.
    _buttonText->SetText(localization::Localization::Get("BuyButtonTitle"));
    SetupBlockerSize();
}

void BuyWeaponButton::SetupBlockerSize() {
    // Created on first use and kept, so later calls only resize the same blocker to the view's
    // current size.
    if (!_blocker) _blocker = &CreateBlocker(GetSceneObject());
    _blocker->SetSize(GetComponent<RectTransform>()->Size());
}

void BuyWeaponButton::Setup(const std::string& buttonTextString) {
    _buttonText->SetText(buttonTextString);
}

void BuyWeaponButton::SetAvailable(bool isAvailable) {
    // Acts on the button's object, whereas the blocker is a child of the view's own object.
    _button->GetSceneObject().SetActive(isAvailable);
}

bool BuyWeaponButton::IsAvailable() const {
    return _button->GetSceneObject().ActiveSelf();
}

void BuyWeaponButton::Click() {
    OnClick();
}

void EquipUpgradeButton::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("equipButton", _equipButton);
    fields.Required("upgradeButton", _upgradeButton);
}

void EquipUpgradeButton::OnCreate() {
    WindowView::OnCreate();
    _equipButton->Clicked.Subscribe(this, [this] { EquipClick(); });
    _upgradeButton->Clicked.Subscribe(this, [this] { UpgradeClick(); });
}

// At most one of the two buttons is shown: owned and equipped gives upgrade, owned but not
// equipped gives equip. Without ownership both are hidden, whatever isEquipped says.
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
