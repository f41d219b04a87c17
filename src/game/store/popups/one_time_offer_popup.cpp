#include "game/store/popups/one_time_offer_popup.h"
#include "game/store/popups/offer_leaving.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/weapon_comparison.h"
#include "game/store/popups/weapon_showcase.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"

namespace karvex::store {
namespace {

using analytics::Analytics;
using localization::Localization;

constexpr int FewestUnitsLeft = 3;
constexpr int MostUnitsLeft = 6;

constinit Global<Ref<OneTimeOfferPopup>> instance;

// The closing sound follows the player's sound switch as the opening one does: with the game's sound off, a sound
// heard all the same would ignore the player's choice.
void PlaySound(const core::AudioClipInfo& sound) {
    if (App::AudioEnabled() && sound.Clip()) AudioSource::PlayDetached(sound.Clip(), sound.Volume());
}

}  // namespace

KARVEX_COMPONENT(OneTimeOfferPopup);

Ref<OneTimeOfferPopup> OneTimeOfferPopup::Instance() {
    return *instance;
}

void OneTimeOfferPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_discount", _discount);
    fields.Required("_content", _content);
    fields.Required("_extraInfo", _extraInfo);
    fields("_currentCity", _currentCity);
    fields("_usableUntilCity", _usableUntilCity);
    fields("_thumbnailCityUsability", _thumbnailCityUsability);
    fields("_thumbnailSpecOpsUsability", _thumbnailSpecOpsUsability);
    fields("_unitsLeft", _unitsLeft);
    fields("_title", _title);
    fields("_minViewTime", _minViewTime);
    fields("_openSound", _openSound);
    fields("_okSound", _okSound);
    fields("_buyPanel", _buyPanel);
    fields.Required("_showcase", _showcase);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    fields("_currentWeaponDescription", _currentWeaponDescription);
    fields("_alwaysShowCity", _alwaysShowCity);
    fields("_showGlowingBorder", _showGlowingBorder);
    fields("_glowColor", _glowColor);
    fields("_lerpFactor", _lerpFactor);
    fields("_attributeImprovements", _attributeImprovements);
    fields.Method("OnClose", &OneTimeOfferPopup::OnClose);
    fields.Method("OnGoToArsenal", &OneTimeOfferPopup::OnGoToArsenal);
}

void OneTimeOfferPopup::SetInfo(weapons::WeaponData& weapon) {
    _weapon = &weapon;
}

void OneTimeOfferPopup::OnLateEnable() {
    *instance = this;
    // The popup is never dismissed by the window's own back-key handling: the back key and the close button lead to
    // the question instead, once the popup has been shown for `_minViewTime` seconds of real time, which
    // `_secondsShown` counts in place of a switch of dismissability that the timer would turn.
    SetCanDismiss(false);
    _secondsShown = 0;
    _isAsking = false;
    if (_tweeners.empty()) _tweeners = GetComponentsInChildren<Tweener>(true);
    for (const Ref<Tweener>& tweener : _tweeners) {
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
    PlaySound(_openSound);

    // Set afresh and forced rather than only handed the item: the same weapon may come back at another discount,
    // which a panel that already holds it would not show again.
    if (_buyPanel) _buyPanel->Set(_weapon, 1, BuyOptions::All, {}, 0, true);
    _discount->SetText(Localization::Format("DiscountPercentFormat", _weapon->Discount()));
    _content->SetText(Localization::Format("WeaponTier", _weapon->Tier()) + " " + _weapon->Title() + " " +
                      _weapon->WeaponCategoryText());
    FillExtraInfo();
    // Asked for only while it is missing: asking marks the weapon as viewed, which a weapon already there is not again.
    if (!_weapon->IsReady()) _weapon->Request();
    _showcase->Show(*_weapon,
                    _showGlowingBorder ? std::optional<WeaponShowcase::Glow>({_glowColor, _lerpFactor}) : std::nullopt);
    _weaponDownloadStatus->SetSelectedWeapon(_weapon);
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &OneTimeOfferPopup::OnItemAmountChanged);
}

void OneTimeOfferPopup::FillExtraInfo() {
    const profile::Profile& user = App::User();
    // The usability line ends with its line break, and the current-city line follows it.
    std::string text;
    // A campaign without spec ops has no last usable one to name.
    if (const Ref<campaign::LevelData> lastUsable = LastUsableSpecOps()) {
        const int region = lastUsable->Region()->Number();
        if (_alwaysShowCity) {
            FillCityLabels(region + 1, lastUsable->Number() + 1);
        } else if (ShouldShowUsability(*lastUsable)) {
            text = Localization::Format("OneTimeOfferWeaponUsability", region + 1, lastUsable->Number() + 1) + "\n";
        }
    }
    // With the city labels apart, the extra info keeps the template's own text.
    if (!_alwaysShowCity) {
        if (ShouldShowCurrentCity())
            text += Localization::Format("OneTimeOfferCurrentCity", user.CurrentProgressTier());
        _extraInfo->SetText(text);
    }
    _extraInfo->GetSceneObject().SetActive(true);
    if (_attributeImprovements) _attributeImprovements->Setup(*_weapon);
    if (_currentWeaponDescription) _currentWeaponDescription->Setup(*_weapon);

    const int unitsLeft = Random::Range(FewestUnitsLeft, MostUnitsLeft + 1);
    if (_unitsLeft) _unitsLeft->SetText(Localization::Format("OneTimeOfferAmountRemaning", unitsLeft));
}

Ref<campaign::LevelData> OneTimeOfferPopup::LastUsableSpecOps() const {
    return _weapon->LastUsableSpecOps();
}

bool OneTimeOfferPopup::ShouldShowUsability(const campaign::LevelData& lastUsableLevel) const {
    return _weapon->WeaponCategory() == weapons::Category::DeziveRifle &&
           lastUsableLevel.Region()->Number() > App::User().Regions().Top()->Number();
}

bool OneTimeOfferPopup::ShouldShowCurrentCity() const {
    return _weapon->MaxTier() >= App::User().CurrentProgressTier();
}

void OneTimeOfferPopup::FillCityLabels(int city, int specOps) {
    const auto fill = [](const Ref<Label>& label, const std::string& text) {
        if (label) label->SetText(text);
    };
    fill(_usableUntilCity, Localization::Format("OneTimeOfferWeaponUsability", city, specOps));
    fill(_currentCity, Localization::Format("OneTimeOfferCurrentCity", App::User().CurrentProgressTier()));
    fill(_thumbnailCityUsability, Format("City [b]{0}[/b]", city));
    fill(_thumbnailSpecOpsUsability, Format("Spec Ops [b]{0}[/b]", specOps));
}

void OneTimeOfferPopup::OnDisable() {
    *instance = nullptr;
    PopupView::OnDisable();
    // Disabled as the app shuts down, when the inventory has gone.
    if (!App::IsValid()) return;
    App::User().Inventory().ItemAmountChanged.Unsubscribe(this, &OneTimeOfferPopup::OnItemAmountChanged);
}

void OneTimeOfferPopup::OnUpdate() {
    _secondsShown += Time::UnscaledDeltaTime();
    // Only while on top: with another popup above it, one press would both close that popup and ask here.
    if (Input::KeyUp(Key::Escape) && IsShowingOnTop()) OnClose();
}

void OneTimeOfferPopup::OnClose() {
    if (_secondsShown >= _minViewTime && !_isAsking) StartRoutine(AskBeforeLeaving());
}

Routine OneTimeOfferPopup::AskBeforeLeaving() {
    return AskBeforeLeavingWeaponOffer(*GetComponentInParent<ui::PopupFactory>(), _weapon,
                                       Guard(this, [this](bool asking) { _isAsking = asking; }),
                                       Guard(this, [this] { EndOffer(); }), Guard(this, [this] { Dismiss(true); }));
}

// Whatever item changed, the offer ends once the player owns the weapon.
void OneTimeOfferPopup::OnItemAmountChanged() {
    if (!_weapon->Owned()) return;
    ClearOffer();
    Dismiss(true);
    Analytics::AcceptOffer(false);
    PlaySound(_okSound);
}

// After the question: the popup is hidden, the refusal counted and the discount gone by then.
void OneTimeOfferPopup::EndOffer() {
    PlaySound(_okSound);
    ClearOffer();
}

void OneTimeOfferPopup::ClearOffer() {
    if (App::IsValid()) {
        offers::Offers& offers = App::Offers();
        offers.OneTimeOffer().ClearOffer();
        // The arena's weapon offer is shown here too: left or bought, it is no longer an offer running elsewhere.
        offers::PvpWeaponOneTimeOffer& arena = offers.PvpWeaponOffer();
        if (_weapon && arena.CurrentOffer() == _weapon) arena.ClearOffer();
    }
}

void OneTimeOfferPopup::OnGoToArsenal() {
    Analytics::LogOfferMoreInfoClick();
    OnMoreInfoPressed();
    App::GotoMenus(menus::MenusScreen::Arsenal);
}

}  // namespace karvex::store
