#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/menu_links.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoRecommendedPopup);
KARVEX_COMPONENT(WeaponInfoEventRequiredPopup);

using analytics::Analytics;
using localization::Localization;

namespace {

/// The catalogue's weapons of one category; a special or unknown category has none.
WeaponList WeaponsOfCategory(Category category) {
    const IWeaponRepository& catalogue = WeaponRepositoryFactory::GetAllWeapons();
    switch (category) {
        case Category::DeziveRifle: return catalogue.GetAllDezives();
        case Category::AssaultRifle: return catalogue.GetAllRifles();
        case Category::Shotgun: return catalogue.GetAllShotguns();
        case Category::Pistol: return catalogue.GetAllPistols();
        default: return {};
    }
}

/// Weakest first, when fully upgraded.
WeaponList WeaponsOfTier(Category category, int tier) {
    WeaponList weapons = WeaponsOfCategory(category);
    std::erase_if(weapons,
                  [&](const Ref<WeaponData>& weapon) { return tier < weapon->MinTier() || tier > weapon->MaxTier(); });
    std::ranges::stable_sort(weapons, {}, [](const Ref<WeaponData>& weapon) { return weapon->MaxedParams().Damage(); });
    return weapons;
}

/// Of the first category that has one: the strongest that is owned, or else the weakest.
Ref<WeaponData> WeaponToShow(const std::vector<Category>& categories, int tier) {
    Ref<WeaponData> weakest;
    for (const Category category : categories) {
        const WeaponList weapons = WeaponsOfTier(category, tier);
        if (const WeaponList owned = core::OwnedItems(weapons); !owned.empty()) return owned.back();
        if (!weakest && !weapons.empty()) weakest = weapons.front();
    }
    return weakest;
}

bool WouldDo(const WeaponData& weapon, const campaign::LevelData& level) {
    return level.IsWeaponEnough(weapon.MaxedParams()) && !weapon.BlockedUseByTier();
}

/// The selected weapon is not short of anything: it is of a later city's tier than the mission's city takes.
bool IsSelectedForALaterCity() {
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    return selected && selected->BlockedUseByTier();
}

}  // namespace

void WeaponInfoRecommendedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_popupRoot", _popupRoot);
    fields.Required("_buttonsRoot", _buttonsRoot);
    fields("_recomendedScrollViewPanel", _recomendedScrollViewPanel);
    fields("_required", _required);
    fields("_isOneLine", _isOneLine);
    fields.Required("_titleLabel", _titleLabel);
    fields.Required("_labelDescription", _labelDescription);
    fields.Required("_spriteWarning", _spriteWarning);
    fields.Required("_spriteError", _spriteError);
    fields.Required("_upgradesButton", _upgradesButton);
    fields.Required("_arsenalButton", _arsenalButton);
    fields.Required("_arsenalButtonLeft", _arsenalButtonLeft);
    fields.Required("_equipButton", _equipButton);
    fields.Required("_equipButtonLabel", _equipButtonLabel);
    fields.Required("_startMissionButton", _startMissionButton);
    fields("_dialogPopupText", _dialogPopupText);
    fields("_tierDialogPopupText", _tierDialogPopupText);
    fields.Method("OnPressedUpgrade", &WeaponInfoRecommendedPopup::OnPressedUpgrade);
    fields.Method("OnPressedArsenal", &WeaponInfoRecommendedPopup::OnPressedArsenal);
    fields.Method("OnEquipWeapon", &WeaponInfoRecommendedPopup::OnEquipWeapon);
    fields.Method("OnPressedStartAnyway", &WeaponInfoRecommendedPopup::OnPressedStartAnyway);
    fields.Method("SendArsenalEvent", &WeaponInfoRecommendedPopup::SendArsenalEvent);
}

bool WeaponInfoRecommendedPopup::WeaponNotEnough() {
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    return App::SelectedLevel() && selected && !WouldDo(*selected, *App::SelectedLevel());
}

bool WeaponInfoRecommendedPopup::WeaponCategoryRequired() {
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    return App::SelectedLevel() && selected &&
           App::SelectedLevel()->HasRecommendedWeaponCategory(selected->WeaponCategory());
}

Ref<WeaponData> WeaponInfoRecommendedPopup::WeaponCategoryRequiredHasWeapon() {
    if (!WeaponCategoryRequired()) return nullptr;
    const campaign::LevelData& level = *App::SelectedLevel();
    WeaponList candidates = App::User().OwnedWeapons();
    std::erase_if(candidates, [&](const Ref<WeaponData>& weapon) {
        return level.HasRecommendedWeaponCategory(weapon->WeaponCategory()) || !WouldDo(*weapon, level);
    });
    if (candidates.empty()) return nullptr;
    return std::ranges::max(candidates, {},
                            [](const Ref<WeaponData>& weapon) { return weapon->UpgradedParams().Damage(); });
}

// Nothing undoes these at destruction: a signal drops a subscriber as it dies.
void WeaponInfoRecommendedPopup::OnCreate() {
    PopupView::OnCreate();
    OnPressedStartAnywayCallback.push_back([] { return true; });
    App::User().Regions().RegionSelectedLevelChanged.Subscribe(
        this, [this](campaign::RegionData&, std::optional<campaign::LevelType> type, const Ref<campaign::LevelData>&,
                     const Ref<campaign::LevelData>&) {
            if (type) UpdateUI();
        });
    App::User().SelectedWeaponChanged.Subscribe(this, &WeaponInfoRecommendedPopup::UpdateUI);
}

void WeaponInfoRecommendedPopup::OnEnable() {
    PopupView::OnEnable();
    _popupRoot->SetActive(true);
    UpdateUI();
    // The explanation's dialog is the factory's shared one; a popup given no text for it has no explanation to show.
    if (!_dialogPopupText.empty() && !App::User().BetterWeaponNeededNotify() && WeaponNotEnough()) {
        _popupRoot->SetActive(false);
        StartRoutine(ExplainBetterWeaponNeeded());
    }
}

Routine WeaponInfoRecommendedPopup::ExplainBetterWeaponNeeded() {
    // Once this popup has its place in the stack, so that the dialog comes above it.
    co_await NextFrame();
    const auto dialog = PresenterOf(*this).PopupFactory().GetPreloaded<menus::DialogPopup>();
    const bool isTier = IsSelectedForALaterCity() && !_tierDialogPopupText.empty();
    dialog->SetInfo(isTier ? _tierDialogPopupText : _dialogPopupText, true).Show();
    while (dialog->GetSceneObject().ActiveSelf()) co_await NextFrame();
    _popupRoot->SetActive(true);
    App::User().SetBetterWeaponNeededNotify(true);
}

void WeaponInfoRecommendedPopup::UpdateUI() {
    if (_recomendedScrollViewPanel) {
        if (const Ref<Panel> own = GetComponentInParent<Panel>(true))
            _recomendedScrollViewPanel->SetDepth(own->Depth() + 1);
    }
    if (_isOneLine) {
        UpdateOneLineButtons();
    } else {
        UpdateLegacyButtons();
    }
    for (const Ref<LayoutGroup>& layout : _buttonsRoot->GetComponentsInChildren<LayoutGroup>(true))
        layout->Reposition();
}

void WeaponInfoRecommendedPopup::UpdateOneLineButtons() {
    const bool required = App::User().IsUpgradeRequired();
    // A rifle of a later city's tier lacks nothing that an upgrade would bring, so the usual texts, which send the
    // player to the upgrades, would mislead: the popup says instead that this city's missions do not take it.
    const bool isForALaterCity = IsSelectedForALaterCity();
    _titleLabel->SetKey(isForALaterCity ? "WeaponNotForThisCity" : "WeaponOutgunned");
    if (isForALaterCity) {
        _labelDescription->SetText(
            Localization::Format("WeaponForALaterCityContent", App::User().SelectedWeapon()->Title(), PlayersTier()));
    } else {
        _labelDescription->SetKey(required ? "RequiredContent" : "RecomendedContent");
    }
    _spriteError->SetActive(required);
    _spriteWarning->SetActive(!required);

    _upgradesButton->SetActive(false);
    _arsenalButton->SetActive(false);
    _equipButton->SetActive(false);
    _arsenalButtonLeft->SetActive(false);
    _startMissionButton->SetActive(!required);

    _suggestedWeapon = WeaponCategoryRequiredHasWeapon();
    if (_suggestedWeapon) {
        _arsenalButtonLeft->SetActive(required);
        _equipButton->SetActive(true);
        _equipButtonLabel->SetText(Localization::Format("RequiredEquipButton", _suggestedWeapon->Title(),
                                                        _suggestedWeapon->WeaponCategoryText()));
        return;
    }
    const bool notEnough = WeaponNotEnough();
    if (WeaponCategoryRequired() || (required && notEnough)) {
        _arsenalButton->SetActive(true);
    } else if (required) {
        _arsenalButtonLeft->SetActive(true);
        _upgradesButton->SetActive(true);
    } else {
        _upgradesButton->SetActive(!notEnough);
        _arsenalButton->SetActive(notEnough);
    }
}

void WeaponInfoRecommendedPopup::UpdateLegacyButtons() {
    _upgradesButton->SetActive(false);
    _arsenalButton->SetActive(false);
    _equipButton->SetActive(false);
    _arsenalButtonLeft->SetActive(false);

    _suggestedWeapon = WeaponCategoryRequiredHasWeapon();
    if (_suggestedWeapon) {
        _equipButton->SetActive(true);
        _arsenalButtonLeft->SetActive(_required);
        _equipButtonLabel->SetText(Localization::Format("RequiredEquipButton", _suggestedWeapon->Title(),
                                                        _suggestedWeapon->WeaponCategoryText()));
        return;
    }
    if (WeaponCategoryRequired()) {
        _arsenalButton->SetActive(true);
        return;
    }
    const bool notEnough = WeaponNotEnough();
    _upgradesButton->SetActive(!notEnough);
    _arsenalButton->SetActive(notEnough || _required);
}

void WeaponInfoRecommendedPopup::OnPressedUpgrade() {
    PresenterOf(*this).PresentScreenViewController(menus::MenusScreen::Upgrades);
    Dismiss();
    Analytics::PressedUpgradesFromRecommmended();
}

void WeaponInfoRecommendedPopup::OnPressedArsenal() {
    const campaign::LevelData& level = *App::SelectedLevel();
    std::vector<Category> categories = level.AllowedWeaponCategories();
    // A level's categories are read as a list, empty when its data names none: such a level, with or without the
    // entry, looks through all four, rifles first.
    if (categories.empty()) {
        categories = {Category::DeziveRifle, Category::AssaultRifle, Category::Shotgun, Category::Pistol};
    }
    // The region's number plus one, which is its tier; without a region, the top region's, which is the player's tier.
    if (const Ref<WeaponData> weapon =
            WeaponToShow(categories, level.Region() ? level.Region()->Tier() : PlayersTier())) {
        Logger.Log("The arsenal opens on {weapon}", weapon->UniqueId());
        OpenArsenal(PresenterOf(*this), *weapon);
    } else {
        Logger.Log("The arsenal opens on no weapon of the mission's categories");
        OpenArsenal(PresenterOf(*this), categories.back(), false, nullptr);
    }
    SendArsenalEvent();
    Dismiss();
}

void WeaponInfoRecommendedPopup::SendArsenalEvent() {
    Analytics::PressedArsenalFromRecommended();
}

void WeaponInfoRecommendedPopup::OnEquipWeapon() {
    App::User().SetSelectedWeapon(Ref(_suggestedWeapon));
    // The change of weapon has drawn the popup again already: it stays open with the new buttons.
    if (App::User().IsUpgradeRequired()) {
        Logger.Log("{weapon} is equipped and the mission still requires more", _suggestedWeapon->UniqueId());
        return;
    }
    // First, since trying the mission may well show this popup again.
    const auto onEquipped = std::exchange(OnSuggestedWeaponEquipped, {});
    Dismiss();
    if (_startMissionOnDismiss && _missions) _missions->TryStartMission();
    if (onEquipped) onEquipped();
}

void WeaponInfoRecommendedPopup::OnPressedStartAnyway() {
    bool mayStart = true;
    for (const auto& callback : std::vector(OnPressedStartAnywayCallback)) mayStart = callback() && mayStart;
    if (mayStart && _missions) _missions->CheckStartMission();
}

void WeaponInfoEventRequiredPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_tierIcon", _tierIcon);
    fields.Required("_tierDescription", _tierDescription);
    fields.Method("OnPressedArsenal", &WeaponInfoEventRequiredPopup::OnPressedArsenal);
}

void WeaponInfoEventRequiredPopup::Setup(int requiredTier) {
    _requiredTier = requiredTier;
    _tierIcon->SetText(localization::Number(requiredTier));
    _tierDescription->SetText(Localization::Format("WeaponTier", requiredTier));
}

void WeaponInfoEventRequiredPopup::SendArsenalEvent() {
    Analytics::PressedArsenalFromRecommended();
}

void WeaponInfoEventRequiredPopup::OnPressedArsenal() {
    // The current event's requirement; an event that ended while the popup was open has none, and the tier shown is
    // taken then. The rifles are the player's, in the player's order, so the first of equally weak ones is chosen.
    // Without a rifle of that tier the arsenal opens on the rifles and chooses as it does when opened from the menu.
    const Ref<challenges::TimeLimitedEventData> event = App::TimeLimitedEventInteractor().CurrentEvent();
    const WeaponList rifles = WeaponsOfTier(Category::DeziveRifle, event ? event->TierRequirement() : _requiredTier);
    // The rifle is shown in its own list, the special ones or the others: in the other list the arsenal would put
    // that list's first rifle in its place, of whatever tier.
    if (rifles.empty()) {
        OpenArsenal(PresenterOf(*this), Category::DeziveRifle, false, nullptr);
    } else {
        OpenArsenal(PresenterOf(*this), *rifles.front());
    }
    SendArsenalEvent();
    Dismiss();
}

}  // namespace karvex::weapons
