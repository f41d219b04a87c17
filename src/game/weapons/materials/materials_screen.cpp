#include "game/weapons/materials/materials_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/rifle_view_window.h"

namespace karvex::weapons {

KARVEX_COMPONENT(MaterialsWeaponCard);
KARVEX_COMPONENT(WeaponMaterialsViewWireframe);

using localization::Localization;

namespace {

/// A part without a material is drawn clear.
Color DotColor(const WeaponMaterials& materials, MaterialPart part) {
    const Material material = materials.GetMaterialForPart(part);
    if (material.rarity == Rarity::None) return Color(1, 1, 1, 0.15F);
    return RarityUtils::GetColor(material.rarity);
}

std::string PartKey(MaterialPart part) {
    return "MaterialPart" + std::string(EnumName(part));
}

}  // namespace

void MaterialsWeaponCard::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields.Required("name", _name);
    fields("state", _state);
    fields("selected", _selected);
    fields("dots", _dots);
}

void MaterialsWeaponCard::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Clicked(_weaponId); });
}

void MaterialsWeaponCard::Show(const WeaponData& weapon, const WeaponMaterials& materials, bool isSelected) {
    _weaponId = weapon.UniqueId();
    _name->SetText(ToUpper(weapon.Title()));
    if (_selected) _selected->SetActive(isSelected);
    const auto parts = EnumValues<MaterialPart>();
    for (std::size_t i = 0; i < _dots.size() && i < parts.size(); ++i) {
        if (_dots[i]) _dots[i]->SetColor(DotColor(materials, parts[i]));
    }
    if (_state) {
        const std::string key = weapon.Owned()                        ? "MaterialsOwned"
                                : materials.HasPartsForAllMaterials() ? "MaterialsAssemble"
                                                                      : "MaterialsMissing";
        _state->SetText(
            ToUpper(Localization::Format(key, materials.AmountOfPartsWithValidMaterials(), MaterialPartUtils::Count)));
    }
}

std::vector<Color> MaterialsWeaponCard::DotColors() const {
    std::vector<Color> colors;
    for (const Ref<Image>& dot : _dots) colors.push_back(dot ? dot->GetColor() : Color::Clear);
    return colors;
}

void WeaponMaterialsViewWireframe::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("weaponName", _weaponName);
    fields.Required("weaponTier", _weaponTier);
    fields.Required("overallRarity", _overallRarity);
    fields.Required("parameters", _parameters);
    fields.Required("parts", _parts);
    fields.Required("cardsParent", _cardsParent);
    fields.Required("cardTemplate", _cardTemplate);
    fields.Required("assembleButton", _assembleButton);
    fields.Required("assemblePrice", _assemblePrice);
    fields("assembleCurrency", _assembleCurrency);
    fields.Required("buyButton", _buyButton);
    fields.Required("equipButton", _equipButton);
    fields.Required("upgradeButton", _upgradeButton);
    fields("loading", _loading);
}

void WeaponMaterialsViewWireframe::OnCreate() {
    WindowView::OnCreate();
    _assembleButton->Clicked.Subscribe(this, [this] { AssembleClicked(); });
    _buyButton->Clicked.Subscribe(this, [this] { BuyClicked(); });
    _equipButton->Clicked.Subscribe(this, [this] { EquipClicked(); });
    _upgradeButton->Clicked.Subscribe(this, [this] { UpgradeClicked(); });
}

void WeaponMaterialsViewWireframe::ShowCards(const std::vector<WeaponMaterials>& materials,
                                             const std::string& currentWeaponId) {
    IWeaponRepository& weapons = WeaponRepositoryFactory::GetAllWeapons();
    while (_cards.size() < materials.size()) {
        const Ref<MaterialsWeaponCard> card =
            Instantiate(_cardTemplate, *_cardsParent)->GetComponent<MaterialsWeaponCard>();
        card->GetSceneObject().SetActive(true);
        card->Clicked.Subscribe(this, [this](const std::string& id) { AnyWeaponCardClicked(id); });
        _cards.push_back(card);
    }
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const bool used = i < materials.size();
        _cards[i]->GetSceneObject().SetActive(used);
        if (!used) continue;
        if (const Ref<WeaponData> weapon = weapons.GetById(materials[i].WeaponId()))
            _cards[i]->Show(*weapon, materials[i], materials[i].WeaponId() == currentWeaponId);
    }
}

void WeaponMaterialsViewWireframe::ShowWeapon(const WeaponData& weapon,
                                              const std::optional<WeaponMaterials>& materials) {
    _weaponName->SetText(ToUpper(weapon.Title()));
    _weaponTier->SetText(ToUpper(Localization::Format("WeaponTier", weapon.Tier())));
    if (!materials) {
        _overallRarity->SetText("");
        _parts->SetText("");
        return;
    }
    // Upper case for the words only: the rarity's colour tag must stay as it is.
    _overallRarity->SetText(Format(ToUpper(Localization::Get("OverallRarity")),
                                   RarityUtils::ToColoredString(materials->GetWeaponRarity())));
    std::vector<std::string> lines;
    for (const MaterialPart part : EnumValues<MaterialPart>()) {
        const Material material = materials->GetMaterialForPart(part);
        const std::string rarity = material.rarity == Rarity::None ? Localization::Get("NotAvailableShort")
                                                                   : RarityUtils::ToColoredString(material.rarity);
        lines.push_back(Format("{0}: {1}", Localization::Get(PartKey(part)), rarity));
    }
    _parts->SetText(Join(lines, "\n"));
}

void WeaponMaterialsViewWireframe::ShowParameters(const WeaponData& weapon,
                                                  const std::optional<ModifierParams>& modified) {
    const Params& upgraded = weapon.UpgradedParams();
    const auto line = [](const std::string& key, double base, std::optional<double> with) {
        if (!with || std::abs(*with - base) < 0.005) return Format("{0}: {1:0.##}", Localization::Get(key), base);
        const double delta = *with - base;
        return Format("{0}: {1:0.##} <color=#6FD25C>{2}{3:0.##}</color>", Localization::Get(key), base,
                      delta > 0 ? "+" : "", delta);
    };
    std::vector<std::string> lines{
        line("Damage", upgraded.Damage(), modified ? std::optional<double>(modified->damage) : std::nullopt),
        line("FireRate", upgraded.FireRate(), modified ? std::optional<double>(modified->fireRate) : std::nullopt),
        line("WeaponClipSize", upgraded.ClipSize(),
             modified ? std::optional<double>(modified->clipSize) : std::nullopt),
        line("WeaponReload", upgraded.ReloadTime(),
             modified ? std::optional<double>(modified->reloadTime) : std::nullopt),
    };
    _parameters->SetText(Join(lines, "\n"));
}

void WeaponMaterialsViewWireframe::ShowButtons(bool owned, bool equipped, bool canAssemble, bool canBuy) {
    _equipButton->GetSceneObject().SetActive(owned && !equipped);
    _upgradeButton->GetSceneObject().SetActive(owned && equipped);
    _assembleButton->GetSceneObject().SetActive(canAssemble);
    _buyButton->GetSceneObject().SetActive(canBuy);
}

void WeaponMaterialsViewWireframe::ShowAssemblePrice(const std::string& price, const std::string& currencyName) {
    _assemblePrice->SetText(price);
    if (_assembleCurrency && !currencyName.empty())
        _assembleCurrency->SetSprite(economy::CurrencyBundleProvider::GetIconSprite(currencyName));
}

void WeaponMaterialsViewWireframe::SetLoading(bool loading) {
    if (_loading) _loading->SetActive(loading);
}

bool WeaponMaterialsViewWireframe::IsAssembleShown() const {
    return _assembleButton->GetSceneObject().ActiveSelf();
}

WeaponMaterialsScreenViewController::WeaponMaterialsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::WeaponMaterials, input) {
    _currentWeaponId = GetValidSelectedWeapon();
    AddWindow<RifleViewWindow>();
    _wireframe = AddWindow<WeaponMaterialsViewWireframe>();
    AddTopBar(app::GameMode::PVP);
    _modifiersRepository = WeaponModifiersRepositoryFactory::Get();
}

Ref<WeaponData> WeaponMaterialsScreenViewController::CurrentWeapon() const {
    return WeaponRepositoryFactory::GetAllWeapons().GetById(_currentWeaponId);
}

std::vector<Ref<WeaponData>> WeaponMaterialsScreenViewController::AvailableDezives() const {
    return WeaponRepositoryFactory::GetAllWeapons().GetAllAvailableDezivesOrderedByTier();
}

std::string WeaponMaterialsScreenViewController::GetValidSelectedWeapon() const {
    const std::vector<Ref<WeaponData>> list = AvailableDezives();
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    if (selected && std::ranges::find(list, selected) != list.end()) return selected->UniqueId();
    const Ref<WeaponData> best = WeaponData::GetHighestDamageOwnedWeaponOrFirst(list);
    return best ? best->UniqueId() : std::string();
}

void WeaponMaterialsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    Tracked* owner = _lifeline.get();
    _wireframe->AssembleClicked.Subscribe(owner, [this] { OnAssembleClick(); });
    _wireframe->AnyWeaponCardClicked.Subscribe(owner, [this](const std::string& id) {
        if (id != _currentWeaponId) TriggerWeaponChange(id);
    });
    _wireframe->EquipClicked.Subscribe(owner, [this] {
        if (const Ref<WeaponData> weapon = CurrentWeapon(); weapon && weapon->Owned())
            App::User().SetSelectedWeapon(weapon);
        UpdateButtons(std::nullopt);
    });
    _wireframe->UpgradeClicked.Subscribe(owner, [this] { Present(menus::MenusScreen::Upgrades); });
    _wireframe->BuyClicked.Subscribe(owner, [this] { Present(menus::MenusScreen::Arsenal); });
    App::User().SelectedWeaponChanged.Subscribe(
        owner, [this](Ref<WeaponData>, Ref<WeaponData>) { TriggerWeaponChange(GetValidSelectedWeapon()); });
    UpdateParametersView();
    SetupScreenElements();
}

void WeaponMaterialsScreenViewController::OnDismiss() {
    Tracked* owner = _lifeline.get();
    _wireframe->AssembleClicked.UnsubscribeAll(owner);
    _wireframe->AnyWeaponCardClicked.UnsubscribeAll(owner);
    _wireframe->EquipClicked.UnsubscribeAll(owner);
    _wireframe->UpgradeClicked.UnsubscribeAll(owner);
    _wireframe->BuyClicked.UnsubscribeAll(owner);
    if (App::IsValid()) App::User().SelectedWeaponChanged.UnsubscribeAll(owner);
    MenuScreenViewController::OnDismiss();
}

void WeaponMaterialsScreenViewController::SetupScreenElements() {
    _wireframe->SetLoading(true);
    std::vector<std::string> ids;
    for (const Ref<WeaponData>& weapon : AvailableDezives()) ids.push_back(weapon->UniqueId());
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().GetMaterialsForWeapons(
        ids,
        [this, alive](const WeaponsMaterialsResponse& response) {
            if (alive.expired()) return;
            _wireframe->SetLoading(false);
            _wireframe->ShowCards(response.weaponsMaterials, _currentWeaponId);
            const auto current =
                std::ranges::find(response.weaponsMaterials, _currentWeaponId, &WeaponMaterials::WeaponId);
            const std::optional<WeaponMaterials> materials =
                current == response.weaponsMaterials.end() ? std::nullopt : std::optional(*current);
            if (const Ref<WeaponData> weapon = CurrentWeapon()) _wireframe->ShowWeapon(*weapon, materials);
            UpdateButtons(materials);
        },
        [this, alive](const std::vector<std::string>&) {
            if (alive.expired()) return;
            _wireframe->SetLoading(false);
            ShowNoConnectionPopup();
        });
    if (const Ref<WeaponData> weapon = CurrentWeapon()) Input().WindowRepository->Get<RifleViewWindow>()->Show(weapon);
}

void WeaponMaterialsScreenViewController::UpdateParametersView() {
    const Ref<WeaponData> weapon = CurrentWeapon();
    if (!weapon) return;
    _wireframe->ShowParameters(*weapon, std::nullopt);
    const std::weak_ptr<Tracked> alive = _lifeline;
    const std::string id = _currentWeaponId;
    MaterialUseCasesFactory::Get().GetMaterialsForWeapon(
        id,
        [this, alive, id](const WeaponMaterialsResponse& response) {
            if (alive.expired() || id != _currentWeaponId) return;
            _modifiersRepository->GetModifiers(
                response.weaponMaterials,
                [this, alive, id](std::shared_ptr<const IWeaponParamModifier> modifier) {
                    if (alive.expired() || id != _currentWeaponId) return;
                    const auto* server = dynamic_cast<const UpgradesAndPartsModifier*>(modifier.get());
                    if (const Ref<WeaponData> weapon = CurrentWeapon())
                        _wireframe->ShowParameters(*weapon,
                                                   server ? std::optional(server->ModifiedInput()) : std::nullopt);
                },
                {});
        },
        {});
}

void WeaponMaterialsScreenViewController::UpdateButtons(const std::optional<WeaponMaterials>& materials) {
    const Ref<WeaponData> weapon = CurrentWeapon();
    if (!weapon) return;
    const bool owned = weapon->Owned();
    const bool equipped = App::User().SelectedWeapon() == weapon;
    const bool complete = materials && materials->HasPartsForAllMaterials();
    const bool subscriberOnly = weapon->IsSubscriberOnly();
    const bool canAssemble = !owned && complete && !subscriberOnly;
    _wireframe->ShowButtons(owned, equipped, canAssemble, !owned && (!complete || subscriberOnly));
    if (!canAssemble) return;
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().GetAssemblyCost(
        weapon->UniqueId(),
        [this, alive](const metagame::Cost& cost) {
            if (alive.expired()) return;
            if (cost.gems >= 1) {
                _wireframe->ShowAssemblePrice(
                    std::to_string(store::UiHardCurrencyMultiplier::GetDisplayValue(cost.gems)), "HardCurrency");
            } else if (cost.tokens >= 1) {
                _wireframe->ShowAssemblePrice(std::to_string(cost.tokens), "PvpCurrency");
            } else {
                _wireframe->ShowAssemblePrice(std::to_string(cost.gold), "SoftCurrency");
            }
        },
        {});
}

void WeaponMaterialsScreenViewController::TriggerWeaponChange(const std::string& weaponId) {
    _currentWeaponId = weaponId;
    UpdateParametersView();
    SetupScreenElements();
}

void WeaponMaterialsScreenViewController::OnAssembleClick() {
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().AssembleWeapon({_currentWeaponId, Input().PopupRepository},
                                                  [this, alive] {
                                                      if (alive.expired()) return;
                                                      TriggerWeaponChange(_currentWeaponId);
                                                  },
                                                  {});
}

void WeaponMaterialsScreenViewController::ShowNoConnectionPopup() {
    if (Input().ViewPresenter) Input().ViewPresenter->DismissCurrentScreenViewController();
    if (!Input().PopupRepository) return;
    Input()
        .PopupRepository->GetPreloaded<menus::DialogPopup>()
        ->SetInfo("ErrorConnectionTitle", "ErrorConnectionText")
        .Show();
}

}  // namespace karvex::weapons
