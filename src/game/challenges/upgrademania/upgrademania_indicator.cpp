/*
 * Shows small icons on weapon and gear buttons while a mania gives a discount or changes a
 * requirement. UpgrademaniaIndicator holds what the badge stands for and asks the service, the
 * selected weapon or the given item two questions; UpdateState turns the two answers into one of
 * four Show or Hide calls. The widget answers these by setting its icon slots, its border and the
 * look of its host button. Setters and events all end in UpdateState, so the icons are worked out
 * afresh from current data. The lazy widget creates the full badge from a template when first
 * enabled and passes its type on.
 */
#include "game/challenges/upgrademania/upgrademania_indicator.h"

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/gear/gear_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

KARVEX_COMPONENT(UpgrademaniaIndicatorWidget);
KARVEX_COMPONENT(UpgrademaniaIndicatorCanvas);
KARVEX_COMPONENT(LazyUpgrademaniaIndicatorWidget);

using Kind = UpgrademaniaIndicatorType;

// The badge.

void UpgrademaniaIndicator::Describe(Fields& fields) {
    fields("type", _type);
    fields("specificWeapon", _specificWeapon);
    fields("specificWeaponPart", _specificWeaponPart);
    fields("specificGear", _specificGear);
    fields.Method("UpdateState", &UpgrademaniaIndicator::UpdateState);
}

UpgrademaniaService* UpgrademaniaIndicator::Service() {
    // Taken on first use and kept. Badges on a scene loaded without a running App (tests, shutdown) have no service:
    // they show nothing. A service that the game's restart replaced leaves the reference empty, and the next use takes
    // the new one.
    if (!_upgrademaniaService && App::IsValid())
        _upgrademaniaService = &App::ServicesProvider().GetUpgrademaniaService();
    return _upgrademaniaService.Get();
}

// Like the other setters, this redraws at once. Setting the type and then the weapon draws twice,
// and the first pass still uses the old weapon.
void UpgrademaniaIndicator::SetType(UpgrademaniaIndicatorType type) {
    _type = type;
    UpdateState();
}

void UpgrademaniaIndicator::SetWeapon(const Ref<weapons::WeaponData>& weapon) {
    _specificWeapon = weapon;
    UpdateState();
}

void UpgrademaniaIndicator::SetWeaponPart(weapons::WeaponPart part) {
    _specificWeaponPart = part;
    UpdateState();
}

void UpgrademaniaIndicator::SetWeaponPartString(std::string_view partName) {
    // A name that matches no weapon part is ignored: the part and the icons stay as they were.
    if (const auto part = TryParseEnum<weapons::WeaponPart>(partName)) SetWeaponPart(*part);
}

void UpgrademaniaIndicator::SetGear(const Ref<gear::GearData>& gear) {
    _specificGear = gear;
    UpdateState();
}

// The subscriptions need the service, and _listening records that they were made, so that
// OnDisable removes only what exists. The redraw happens either way, so a badge without a service
// ends up hidden.
void UpgrademaniaIndicator::OnEnable() {
    if (UpgrademaniaService* service = Service()) {
        service->UpgrademaniaChanged.Subscribe(this, &UpgrademaniaIndicator::UpdateState);
        // The event's two arguments are dropped, since the selected weapon is read again in the
        // redraw. Every type subscribes, not just EquippedWeapon, because SetType may switch to it
        // while the badge is enabled.
        App::User().SelectedWeaponChanged.Subscribe(this, [this](auto, auto) { UpdateState(); });
        _listening = true;
    }
    UpdateState();
}

void UpgrademaniaIndicator::OnDisable() {
    // Without a subscription there is nothing to undo, and this return also avoids touching the
    // App on a badge that never had a service.
    if (!_listening) return;
    _listening = false;
    if (UpgrademaniaService* service = Service()) service->UpgrademaniaChanged.UnsubscribeAll(this);
    // A badge disabled while the game shuts down may outlive the App and its profile.
    if (App::IsValid() && app::Holdings::Find<profile::Profile>()) {
        App::User().SelectedWeaponChanged.UnsubscribeAll(this);
    }
}

// The Any types and weapon classes are answered by the service, while the Specific ones ask the
// item itself and give false when none has been set. The switch has no default, so a type without
// a case falls through to the final false.
bool UpgrademaniaIndicator::GetActiveStatusForDiscountManiaFromType() {
    UpgrademaniaService* service = Service();
    if (!service) return false;
    switch (_type) {
        case Kind::AnyWeapon: return service->HasManiaDiscountOnAnyWeapon();
        case Kind::SpecialWeapons: return service->HasManiaDiscountOnAnySpecialWeapon();
        case Kind::DeziveRifle: return service->HasManiaDiscountOnAnyNonSpecialDeziveRifle();
        case Kind::AssaultRifle: return service->HasManiaDiscountOnAnyNonSpecialAssaultRifle();
        case Kind::Shotgun: return service->HasManiaDiscountOnAnyNonSpecialShotgun();
        case Kind::Pistol: return service->HasManiaDiscountOnAnyNonSpecialPistol();
        // Only upgrade discounts count for the equipped weapon, so an acquisition discount on it
        // lights nothing. With no weapon selected the answer is false.
        case Kind::EquippedWeapon: {
            const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
            return selected && selected->HasManiaDiscountOnUpgrade();
        }
        // The next four types narrow the same weapon step by step: any discount, acquisition only,
        // upgrade only, and the upgrade of the one part held in _specificWeaponPart.
        case Kind::SpecificWeapon: return _specificWeapon && _specificWeapon->HasManiaDiscount();
        case Kind::SpecificWeaponAcquisition:
            return _specificWeapon && _specificWeapon->HasManiaDiscountOnAcquisition();
        case Kind::SpecificWeaponUpgrade: return _specificWeapon && _specificWeapon->HasManiaDiscountOnUpgrade();
        case Kind::SpecificWeaponPartUpgrade:
            return _specificWeapon && _specificWeapon->HasManiaDiscountOnUpgradeForPart(_specificWeaponPart);
        case Kind::AnyWeaponOrGear:
            return service->HasManiaDiscountOnAnyWeapon() || service->HasManiaDiscountOnAnyGear();
        case Kind::AnyGear: return service->HasManiaDiscountOnAnyGear();
        case Kind::SpecificGear: return _specificGear && _specificGear->HasManiaDiscount();
        case Kind::AnyFaceGear: return service->HasManiaDiscountOnAnyFaceGear();
        case Kind::AnyEyesGear: return service->HasManiaDiscountOnAnyEyesGear();
        case Kind::AnyJawGear: return service->HasManiaDiscountOnAnyJawGear();
        case Kind::AnyHeadTopGear: return service->HasManiaDiscountOnAnyHeadTopGear();
        case Kind::AnyBodyArmorGear: return service->HasManiaDiscountOnAnyBodyArmorGear();
        case Kind::AnyTorsoGear: return service->HasManiaDiscountOnAnyTorsoGear();
        case Kind::AnyHandsGear: return service->HasManiaDiscountOnAnyHandsGear();
        case Kind::AnyLegsGear: return service->HasManiaDiscountOnAnyLegsGear();
        case Kind::AnyShoesGear: return service->HasManiaDiscountOnAnyShoesGear();
    }
    return false;
}

// The counterpart of the discount switch over the same types. A new type needs a case in both, or
// one of its two icons will never light.
bool UpgrademaniaIndicator::GetActiveStatusForRequirementChangeManiaFromType() {
    UpgrademaniaService* service = Service();
    if (!service) return false;
    switch (_type) {
        case Kind::AnyWeapon: return service->HasManiaRequirementChangeOnAnyWeapon();
        case Kind::SpecialWeapons: return service->HasManiaRequirementChangeOnAnySpecialWeapon();
        case Kind::DeziveRifle: return service->HasManiaRequirementChangeOnAnyNonSpecialDeziveRifle();
        case Kind::AssaultRifle: return service->HasManiaRequirementChangeOnAnyNonSpecialAssaultRifle();
        case Kind::Shotgun: return service->HasManiaRequirementChangeOnAnyNonSpecialShotgun();
        case Kind::Pistol: return service->HasManiaRequirementChangeOnAnyNonSpecialPistol();
        // A mania's requirement change concerns acquiring an item, so the types that look only at
        // upgrades have none to show.
        case Kind::EquippedWeapon:
        case Kind::SpecificWeaponUpgrade:
        case Kind::SpecificWeaponPartUpgrade: return false;
        case Kind::SpecificWeapon:
        case Kind::SpecificWeaponAcquisition: return _specificWeapon && _specificWeapon->HasManiaRequirementChange();
        case Kind::AnyWeaponOrGear:
            return service->HasManiaRequirementChangeOnAnyWeapon() || service->HasManiaRequirementChangeOnAnyGear();
        case Kind::AnyGear: return service->HasManiaRequirementChangeOnAnyGear();
        case Kind::SpecificGear: return _specificGear && _specificGear->HasManiaRequirementChange();
        case Kind::AnyFaceGear: return service->HasManiaRequirementChangeOnAnyFaceGear();
        case Kind::AnyEyesGear: return service->HasManiaRequirementChangeOnAnyEyesGear();
        case Kind::AnyJawGear: return service->HasManiaRequirementChangeOnAnyJawGear();
        case Kind::AnyHeadTopGear: return service->HasManiaRequirementChangeOnAnyHeadTopGear();
        case Kind::AnyBodyArmorGear: return service->HasManiaRequirementChangeOnAnyBodyArmorGear();
        case Kind::AnyTorsoGear: return service->HasManiaRequirementChangeOnAnyTorsoGear();
        case Kind::AnyHandsGear: return service->HasManiaRequirementChangeOnAnyHandsGear();
        case Kind::AnyLegsGear: return service->HasManiaRequirementChangeOnAnyLegsGear();
        case Kind::AnyShoesGear: return service->HasManiaRequirementChangeOnAnyShoesGear();
    }
    return false;
}

// Both answers are taken before anything is drawn, and exactly one of the four branches runs. A
// SpecificWeaponUpgrade badge, whose change answer is always false, can therefore only show the
// discount alone or hide.
void UpgrademaniaIndicator::UpdateState() {
    const bool discount = GetActiveStatusForDiscountManiaFromType();
    const bool change = GetActiveStatusForRequirementChangeManiaFromType();
    if (discount && change) {
        ShowAllIndicators();
    } else if (discount) {
        ShowOnlyDiscountIndicators();
    } else if (change) {
        ShowOnlyRequirementIndicators();
    } else {
        HideAllIndicators();
    }
}

// The icon slots.

void IndicatorSlots::HideAll() {
    // The first slot is used without a check, which is why the widgets declare it Required; the
    // second may be absent and is tested each time.
    first->GetSceneObject().SetActive(false);
    if (second) second->GetSceneObject().SetActive(false);
}

void IndicatorSlots::ShowAll() {
    // A badge authored with one slot has nowhere to show both icons; it keeps what it shows.
    if (!second) return;
    first->GetSceneObject().SetActive(true);
    second->GetSceneObject().SetActive(true);
    // Without inversion the first slot shows the requirement change and the second the discount;
    // with it they swap.
    first->SetSprite(invertWhenShowingBoth ? discountIcon : requirementChangeIcon);
    second->SetSprite(invertWhenShowingBoth ? requirementChangeIcon : discountIcon);
}

// A single icon goes into the first slot whatever the inversion flag says, and the second slot is
// switched off so that an icon from an earlier state does not linger.
void IndicatorSlots::ShowOnly(const Sprite& icon) {
    first->GetSceneObject().SetActive(true);
    first->SetSprite(icon);
    if (second) second->GetSceneObject().SetActive(false);
}

bool IndicatorSlots::ShowsNone() const {
    return !first->GetSceneObject().ActiveSelf() && (!second || !second->GetSceneObject().ActiveSelf());
}

// Both the active state and the sprite are compared, because the first slot serves either icon:
// being active alone does not tell which one is shown.
bool IndicatorSlots::ShowsOnly(const Sprite& icon) const {
    return first->GetSceneObject().ActiveSelf() && first->GetSprite() == icon &&
           (!second || !second->GetSceneObject().ActiveSelf());
}

bool IndicatorSlots::ShowsBoth() const {
    return second && first->GetSceneObject().ActiveSelf() && second->GetSceneObject().ActiveSelf() &&
           first->GetSprite() == requirementChangeIcon && second->GetSprite() == discountIcon;
}

// The badge over a button.

void UpgrademaniaIndicatorWidget::Describe(Fields& fields) {
    // The base class's fields come first, and the ones below add to them; without this call the
    // type and the specific items would not be described.
    UpgrademaniaIndicator::Describe(fields);
    fields("depth", _depth);
    fields("widgetsToSetDepth", _widgetsToSetDepth);
    fields("discountIcon", _slots.discountIcon);
    fields("requirementChangeIcon", _slots.requirementChangeIcon);
    fields("discountBorderColor", _discountBorderColor);
    fields("requirementChangeBorderColor", _requirementChangeBorderColor);
    fields("requirementChangeBackgroundSpriteName", _requirementChangeBackgroundSpriteName);
    fields("requirementChangeBackgroundTint", _requirementChangeBackgroundTint);
    fields("requirementChangeTextColor", _requirementChangeTextColor);
    fields("hasBackground", _hasBackground);
    fields("applyRequirementChangeColorToAllLabels", _applyRequirementChangeColorToAllLabels);
    fields("originalBackgroundSpriteName", _originalBackgroundSpriteName);
    fields("originalBackgroundTint", _originalBackgroundTint);
    // Required because the slots use the first icon without a null check.
    fields.Required("firstIconSlotUI", _slots.first);
    fields("secondIconSlotUI", _slots.second);
    fields("invertIconSlotsWhenShowingBoth", _slots.invertWhenShowingBoth);
    fields("borderUI", _borderUI);
    fields("labelsToChangeColorOnRequirementChange", _labelsToChangeColorOnRequirementChange);
    fields("objectsToDeactivateIfHasRequirementChange", _objectsToDeactivateIfHasRequirementChange);
}

// Finds the host's parts through the parent, so the badge must already sit under its button when
// it is created. Without a parent no background is found, and labels are limited to those
// authored.
void UpgrademaniaIndicatorWidget::OnCreate() {
    const Ref<Transform> parent = GetTransform().Parent();
    if (_hasBackground && parent) _backgroundUISprite = parent->GetSceneObject().GetComponent<Image>();
    if (_applyRequirementChangeColorToAllLabels && parent) {
        // This replaces any list authored in the field above rather than adding to it.
        _labelsToChangeColorOnRequirementChange = parent->GetSceneObject().GetComponentsInChildren<Label>(true);
    }
    // One colour stands for all the labels: that of the first, or white when the list is empty or
    // its first entry is missing. The emptiness test must come first, as front() on an empty
    // vector is undefined.
    _originalTextColor =
        _labelsToChangeColorOnRequirementChange.empty() || !_labelsToChangeColorOnRequirementChange.front()
            ? Color::White
            : _labelsToChangeColorOnRequirementChange.front()->GetColor();
}

void UpgrademaniaIndicatorWidget::OnEnable() {
    UpgrademaniaIndicator::OnEnable();
    for (std::size_t index = 0; index < _widgetsToSetDepth.size(); ++index) {
        // Depths follow the place in the list. With _depth 10 and three widgets they are 10, 11
        // and 12; if the second is missing, the others still get 10 and 12.
        if (_widgetsToSetDepth[index]) _widgetsToSetDepth[index]->SetDepth(_depth + static_cast<int>(index));
    }
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->Fill();
}

// The colour is applied only when the border is shown, so the one passed along with false has no
// effect.
void UpgrademaniaIndicatorWidget::ShowBorder(bool shown, Color color) {
    if (!_borderUI) return;
    _borderUI->GetSceneObject().SetActive(shown);
    if (shown) _borderUI->SetBorderColor(color);
}

// True stands for the requirement-only look and false for the original one. Each call sets one
// complete look, so the states can follow each other in any order without remembering the previous
// one.
void UpgrademaniaIndicatorWidget::RestyleHost(bool requirementOnly) {
    // A button here has no picture or colour of its own to restyle: it draws with the host's image, whose sprite and
    // tint change below, and its state colours multiply that tint.
    if (_hasBackground && _backgroundUISprite) {
        const Sprite& sprite = requirementOnly ? _requirementChangeBackgroundSpriteName : _originalBackgroundSpriteName;
        // A state authored without a sprite name keeps the host's picture and changes only its tint.
        if (sprite) _backgroundUISprite->SetSprite(sprite);
        // The original tint is an authored field, not read from the host, so it must match the
        // host's real tint or the first redraw will change it. The original text colour, by
        // contrast, is taken from a label in OnCreate.
        _backgroundUISprite->SetColor(requirementOnly ? _requirementChangeBackgroundTint : _originalBackgroundTint);
    }
    // The host's labels are found once, when the badge is made; the host may have replaced some of them since.
    for (const Ref<Label>& label : _labelsToChangeColorOnRequirementChange) {
        if (label) label->SetColor(requirementOnly ? _requirementChangeTextColor : _originalTextColor);
    }
    for (const Ref<SceneObject>& object : _objectsToDeactivateIfHasRequirementChange) {
        // The objects are switched on in every other state, including when no mania applies, so
        // one that the host hid itself reappears at the next redraw.
        if (object) object->SetActive(!requirementOnly);
    }
}

void UpgrademaniaIndicatorWidget::HideAllIndicators() {
    _slots.HideAll();
    ShowBorder(false, _discountBorderColor);
    RestyleHost(false);
}

// With both kinds present the border takes the requirement change's colour, while the host keeps
// its original background, labels and objects.
void UpgrademaniaIndicatorWidget::ShowAllIndicators() {
    _slots.ShowAll();
    ShowBorder(true, _requirementChangeBorderColor);
    RestyleHost(false);
}

void UpgrademaniaIndicatorWidget::ShowOnlyDiscountIndicators() {
    _slots.ShowOnly(_slots.discountIcon);
    ShowBorder(true, _discountBorderColor);
    RestyleHost(false);
}

// The only state that passes true to RestyleHost; the other three put the host back.
void UpgrademaniaIndicatorWidget::ShowOnlyRequirementIndicators() {
    _slots.ShowOnly(_slots.requirementChangeIcon);
    ShowBorder(true, _requirementChangeBorderColor);
    RestyleHost(true);
}

// The plain badge.

void UpgrademaniaIndicatorCanvas::Describe(Fields& fields) {
    // The slots use the same field names as in the button's badge, but there is no border and no
    // host to restyle.
    UpgrademaniaIndicator::Describe(fields);
    fields("discountIcon", _slots.discountIcon);
    fields("requirementChangeIcon", _slots.requirementChangeIcon);
    fields.Required("firstIconSlotUI", _slots.first);
    fields("secondIconSlotUI", _slots.second);
    fields("invertIconSlotsWhenShowingBoth", _slots.invertWhenShowingBoth);
}

// The badge made on first use.

void LazyUpgrademaniaIndicatorWidget::Describe(Fields& fields) {
    fields("type", _type);
}

void LazyUpgrademaniaIndicatorWidget::SetType(UpgrademaniaIndicatorType type) {
    // The type is stored even while no badge exists, and OnEnable hands it over once the badge is
    // made.
    _type = type;
    if (_view) _view->SetType(type);
}

void LazyUpgrademaniaIndicatorWidget::OnEnable() {
    // Enabling again keeps the badge already made, so turning the host off and on does not stack
    // up copies.
    if (_view) return;
    const Ref<SceneObject> badge =
        Instantiate(Resources::Load<SceneObject>(TemplatePath), Ref<Transform>(&GetTransform()));
    // The result is used unchecked below, so the template must carry an
    // UpgrademaniaIndicatorWidget on its root object.
    _view = badge->GetComponent<UpgrademaniaIndicatorWidget>();
    badge->SetActive(true);
    // Comes last and redraws, so the type stored here replaces whatever type the template was
    // authored with.
    _view->SetType(_type);
}

}  // namespace karvex::challenges
