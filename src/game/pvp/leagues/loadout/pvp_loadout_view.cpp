/*
 * Fills the loadout panel from the gear manager, the user's selected weapon and the special-bullet
 * loadout, and reports taps through signals instead of acting on them. When the panel is enabled
 * it draws everything once and then subscribes, so later changes arrive through signals, while a
 * repeating timer refreshes the boosts' time left. Each bullet slot listens for itself, to its
 * loadout slot and to the amount of the bullet it shows, and drops both when disabled. The variant
 * with bullets adds overlays that fade over the other areas and block their taps. Without a
 * running app, enabling leaves the widgets as authored.
 */
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/scene/scene_extensions.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/store/packstore/views/card_views.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(FadingOverlay);
KARVEX_COMPONENT(PvpLoadoutBulletSlot);
KARVEX_COMPONENT(PvpLoadoutView);
KARVEX_COMPONENT(PvpLoadoutWithSpecialBulletsView);

namespace {

// Used both as the delay before the first tick and as the gap between ticks. The refresh in
// OnEnable has already filled the labels by then, so the first delay leaves no blank.
constexpr float BoostTimerInterval = 1;

// A panel opened without a running game (a preview) has no menu music to play.
void PlayButtonPress() {
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
}

}  // namespace

// ---- FadingOverlay

void FadingOverlay::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("image", _image);
    fields.Required("button", _button);
    fields("opacity", _opacity);
    fields("duration", _duration);
}

// Kills the running fade first, so that two tweens never write the same alpha. The new one reads
// the image's present alpha: a fade-out interrupted at 0.15 climbs from 0.15 to the overlay's
// opacity instead of jumping.
void FadingOverlay::FadeTo(float alpha) {
    _tweenerID.Kill();
    Image& image = *_image;
    _tweenerID = tween::To(
        this, [&image] { return image.Alpha(); }, [&image](float value) { image.SetAlpha(value); }, alpha, _duration);
}

void FadingOverlay::ShowAndEnableButton() {
    // The panel's template keeps each overlay switched off until it is first shown.
    _image->GetSceneObject().SetActive(true);
    FadeTo(_opacity);
    // Taps are caught from the first frame of the fade, not from its end.
    _image->SetRaycastTarget(true);
    _button->SetEnabled(true);
}

// Stops catching taps at once, even though the dimming is still fading. The image object stays
// active at alpha 0, so turning off its raycast target is what lets touches reach the area below.
void FadingOverlay::HideAndDisableButton() {
    if (_image->GetSceneObject().ActiveInHierarchy()) {
        FadeTo(0);
    } else {
        // An overlay that is not drawn has nothing to fade.
        _tweenerID.Kill();
        // Set directly, so that the overlay does not appear half dimmed when its parent is next
        // switched on.
        _image->SetAlpha(0);
    }
    _image->SetRaycastTarget(false);
    _button->SetEnabled(false);
}

// ---- PvpLoadoutBulletSlot

void PvpLoadoutBulletSlot::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("slotIndex", _slotIndex);
    fields.Required("bulletSlot", _bulletSlot);
    fields.Required("lockedSlot", _lockedSlot);
    fields.Required("emptySlot", _emptySlot);
    fields.Required("bulletSlotCircle", _bulletSlotCircle);
    fields.Required("emptySlotCircle", _emptySlotCircle);
    fields.Required("image", _image);
    fields.Required("nameText", _nameText);
    fields.Required("amountBg", _amountBg);
    fields.Required("amountText", _amountText);
    fields.Required("bulletIconDisplay", _bulletIconDisplay);
}

// The three look queries read the object's own switch and not its parents', so they answer the
// same while the whole panel is hidden.
bool PvpLoadoutBulletSlot::ShowsLocked() const {
    return _lockedSlot->ActiveSelf();
}

bool PvpLoadoutBulletSlot::ShowsEmpty() const {
    return _emptySlot->ActiveSelf();
}

bool PvpLoadoutBulletSlot::ShowsBullet() const {
    return _bulletSlot->ActiveSelf();
}

// Has two sources. With the inventory on, the slot mirrors one loadout slot and follows its
// changes; without it, the bullet is looked up once per enable and only its amount is followed.
void PvpLoadoutBulletSlot::OnEnable() {
    // A template opened without a running game (a preview) keeps its authored look.
    if (!App::IsValid()) return;
    mods::SpecialBulletManager& manager = App::SpecialBulletManager();
    if (weapons::SpecialBulletsConfig::Get().InventoryEnabled()) {
        // A template whose slot index lies outside the loadout shows its authored look rather than read past it.
        if (_slotIndex < 0 || _slotIndex >= mods::SpecialBulletLoadout::UNLOCKED_SLOTS_COUNT) return;
        // Must be set before ShowSlot, which indexes the loadout with it, and it also tells
        // StopListeningToSlot that there is something to unsubscribe from.
        _slotInstance = _slotIndex;
        mods::SpecialBulletLoadout::Slot& slot = manager.Loadout().Slots()[_slotInstance];
        ShowSlot();
        slot.EquippedBulletChanged.Subscribe(this, [this](const Ref<mods::SpecialBulletData>&) { ShowSlot(); });
        slot.UnlockedChanged.Subscribe(this, [this](bool) { ShowSlot(); });
        return;
    }
    // Without the inventory the slot shows the slot-index-th bullet that is not hidden.
    const Ref<mods::SpecialBulletData> bullet = manager.GetEquippedBullet(_slotIndex);
    // A hidden bullet still shows if the player owns it. No bullet, or a hidden one not owned,
    // gives the locked look; this path never uses the empty look.
    if (!bullet || (bullet->Hidden() && !bullet->Owned())) {
        StopListeningToBullet();
        _bullet = nullptr;
        ShowLook(true, false);
        return;
    }
    ShowBullet(bullet);
}

void PvpLoadoutBulletSlot::OnDisable() {
    StopListeningToSlot();
    StopListeningToBullet();
}

// Runs the same release as a disable. If OnDisable has already run, _slotInstance is -1 and the
// slot part returns at once.
void PvpLoadoutBulletSlot::OnDestroy() {
    OnDisable();
    Component::OnDestroy();
}

void PvpLoadoutBulletSlot::StopListeningToSlot() {
    // -1 while it mirrors no slot; destroyed as the game shuts down, the slot may outlive the app.
    if (_slotInstance < 0) return;
    if (App::IsValid()) {
        mods::SpecialBulletLoadout::Slot& slot = App::SpecialBulletManager().Loadout().Slots()[_slotInstance];
        slot.EquippedBulletChanged.UnsubscribeAll(this);
        slot.UnlockedChanged.UnsubscribeAll(this);
    }
    // Reset even when the app is gone, so that a later call does not look for the slot again.
    _slotInstance = -1;
}

void PvpLoadoutBulletSlot::StopListeningToBullet() {
    if (_bullet) _bullet->LongAmountChanged.UnsubscribeAll(this);
}

// Redraws from the slot's present state, whichever of its two signals fired. A slot that is not
// unlocked shows as locked even if it holds a bullet.
void PvpLoadoutBulletSlot::ShowSlot() {
    const mods::SpecialBulletLoadout::Slot& slot = App::SpecialBulletManager().Loadout().Slots()[_slotInstance];
    if (!slot.Unlocked() || !slot.EquippedBullet()) {
        StopListeningToBullet();
        _bullet = nullptr;
        // An unlocked slot without a bullet passes (false, true) and looks empty; a locked one
        // passes (true, false).
        ShowLook(!slot.Unlocked(), slot.Unlocked());
        return;
    }
    ShowBullet(slot.EquippedBullet());
}

// Exactly one of the three objects ends up active. Locked wins over empty, and (false, false)
// means the bullet look.
void PvpLoadoutBulletSlot::ShowLook(bool locked, bool empty) {
    _lockedSlot->SetActive(locked);
    _emptySlot->SetActive(!locked && empty);
    _bulletSlot->SetActive(!locked && !empty);
}

void PvpLoadoutBulletSlot::ShowBullet(const Ref<mods::SpecialBulletData>& bullet) {
    ShowLook(false, false);
    // Has to come before _bullet is replaced, because it unsubscribes from whatever _bullet holds.
    // Otherwise, after a swap from one bullet to another, the old one would keep calling SetAmount
    // here. It also keeps a redraw of the same bullet from subscribing twice.
    StopListeningToBullet();
    _bullet = bullet;
    _image->SetSprite(bullet->IconSprite());
    _bulletIconDisplay->SetIcon(*bullet);
    // Reads _bullet, so it can only follow the assignment above.
    SetAmount();
    bullet->LongAmountChanged.Subscribe(this, [this](std::int64_t, std::int64_t) { SetAmount(); });
    _nameText->SetText(ToUpper(bullet->ShortTitle()));
}

// Reads the amount from _bullet afresh; the values carried by LongAmountChanged are ignored. Needs
// a bullet to be set.
void PvpLoadoutBulletSlot::SetAmount() {
    const int amount = _bullet->Amount();
    // Grouped by the language's rule, as every amount on screen.
    _amountText->SetText(localization::Number(amount));
    // Opaque red marks a bullet that has run out; any other amount takes the bullet's own colour.
    _amountBg->SetColor(amount == 0 ? Color(1, 0, 0, 1) : _bullet->AmountColor());
}

// Restarts a shake that is already running, so one slot never has two wiggles on it. The circle is
// chosen here once: a look that changes during the shake does not move the wiggle to the other
// circle.
void PvpLoadoutBulletSlot::StartShaking() {
    if (ShowsLocked()) return;
    StopShaking();
    const Ref<Transform>& circle = _bullet && ShowsBullet() ? _bulletSlotCircle : _emptySlotCircle;
    _cancelWiggle = core::TransformExtensions::WiggleLocalPosition(*circle, WiggleFrequency, WiggleRange);
}

void PvpLoadoutBulletSlot::StopShaking() {
    if (!_cancelWiggle) return;
    // The callback is moved out and the member cleared before the call, so IsShaking is already
    // false while it runs and a nested StopShaking returns at once.
    const std::function<void()> cancel = std::move(_cancelWiggle);
    _cancelWiggle = nullptr;
    cancel();
}

// ---- PvpLoadoutView

PvpLoadoutView::PvpLoadoutView() = default;
// Defined here and not in the header, because the header only forward-declares the types held by
// the unique_ptr members, and deleting them needs the complete types.
PvpLoadoutView::~PvpLoadoutView() = default;

void PvpLoadoutView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("patternButton", _patternButton);
    fields.Required("patternBoostIcon", _patternBoostIcon);
    fields.Required("patternUnequippedContainer", _patternUnequippedContainer);
    fields.Required("patternEquippedContainer", _patternEquippedContainer);
    fields.Required("patternEquippedName", _patternEquippedName);
    fields.Required("patternEquippedIcon", _patternEquippedIcon);
    fields.Required("patternEquippedBonus", _patternEquippedBonus);
    fields.Required("patternEquippedRemainingTime", _patternEquippedRemainingTime);
    fields.Required("decalButton", _decalButton);
    fields.Required("decalBoostIcon", _decalBoostIcon);
    fields.Required("decalUnequippedContainer", _decalUnequippedContainer);
    fields.Required("decalEquippedContainer", _decalEquippedContainer);
    fields.Required("decalEquippedName", _decalEquippedName);
    fields.Required("decalEquippedIcon", _decalEquippedIcon);
    fields.Required("decalEquippedBonus", _decalEquippedBonus);
    fields.Required("decalEquippedRemainingTime", _decalEquippedRemainingTime);
    fields.Required("decalEquippedIconTransformPresetSwitcher", _decalEquippedIconTransformPresetSwitcher);
    fields.Required("weaponButton", _weaponButton);
    fields.Required("weaponNameText", _weaponNameText);
    fields.Required("weaponThumbnail", _weaponThumbnail);
    fields.Required("weaponTierText", _weaponTierText);
    fields.Required("changeGearButton", _changeGearButton);
    fields.Method("GoToGearsScreen", &PvpLoadoutView::GoToGearsScreen);
    fields.Method("GoToDecal", &PvpLoadoutView::GoToDecal);
    fields.Method("GoToPattern", &PvpLoadoutView::GoToPattern);
    fields.Method("GoToArsenal", &PvpLoadoutView::GoToArsenal);
    // OnEnable and OnDisable start and stop the timer by this string, so all three must change
    // together.
    fields.Method("UpdateBoostTimer", &PvpLoadoutView::UpdateBoostTimer);
}

// Like the three methods after it, plays the press sound and then raises its signal; where the tap
// leads is up to the listener.
void PvpLoadoutView::GoToGearsScreen() {
    PlayButtonPress();
    GoToGearsClicked();
}

void PvpLoadoutView::GoToDecal() {
    PlayButtonPress();
    GoToDecalClicked();
}

void PvpLoadoutView::GoToPattern() {
    PlayButtonPress();
    GoToPatternClicked();
}

void PvpLoadoutView::GoToArsenal() {
    PlayButtonPress();
    GoToArsenalClicked();
}

const Ref<Button>& PvpLoadoutView::DecalButton() const {
    return _decalButton;
}

const Ref<Button>& PvpLoadoutView::PatternButton() const {
    return _patternButton;
}

// Follows the container that RefreshArea switches, so it tells what is drawn and not what the gear
// manager holds.
bool PvpLoadoutView::PatternShownEquipped() const {
    return _patternEquippedContainer->ActiveSelf();
}

bool PvpLoadoutView::DecalShownEquipped() const {
    return _decalEquippedContainer->ActiveSelf();
}

void PvpLoadoutView::OnEnable() {
    ComponentView::OnEnable();
    // A template opened without a running game (a preview) keeps its authored look.
    if (!App::IsValid()) return;
    gear::GearManager& gearManager = App::GearManager();
    // Both providers must exist before RefreshBoosts, since RefreshArea dereferences them for the
    // bonus text.
    _patternInformationProvider = std::make_unique<PatternInformationProvider>(gearManager);
    _decalInformationProvider = std::make_unique<DecalInformationProvider>(gearManager);
    RefreshBoosts(gearManager.CurrentAppliedPattern(), gearManager.CurrentAppliedDecal());
    RefreshWeapon();
    InvokeRepeating("UpdateBoostTimer", BoostTimerInterval, BoostTimerInterval);
    gearManager.OnBoostChanged.Subscribe(this, &PvpLoadoutView::RefreshBoosts);
    App::User().SelectedWeaponChanged.Subscribe(this, &PvpLoadoutView::OnSelectedWeaponChanged);
    // The derived class's hook runs last, with the areas filled and the signals connected.
    OnLateEnable();
}

// Undoes OnEnable. The timer and the thumbnail belong to the view and are stopped in any case; the
// manager and the user are reached only while the app is still there.
void PvpLoadoutView::OnDisable() {
    CancelInvoke("UpdateBoostTimer");
    if (_weaponThumbnailFromBundleViewController) _weaponThumbnailFromBundleViewController->Dismiss();
    if (App::IsValid()) {
        App::GearManager().OnBoostChanged.UnsubscribeAll(this);
        App::User().SelectedWeaponChanged.UnsubscribeAll(this);
    }
    OnLateDisable();
    ComponentView::OnDisable();
}

void PvpLoadoutView::RefreshBoosts(const Ref<gear::PatternData>& pattern, const Ref<gear::DecalData>& decal) {
    // The fields are bound by position, and the first three share one type. Swapping the two
    // containers would compile and show the wrong one, so keep the order of BoostArea.
    RefreshArea({_patternBoostIcon, _patternUnequippedContainer, _patternEquippedContainer, _patternEquippedName,
                 _patternEquippedIcon, _patternEquippedBonus},
                pattern, true);
    RefreshArea({_decalBoostIcon, _decalUnequippedContainer, _decalEquippedContainer, _decalEquippedName,
                 _decalEquippedIcon, _decalEquippedBonus},
                decal, false);
    // Fills the time labels now instead of leaving the previous boost's time on screen until the
    // next tick.
    UpdateBoostTimer();
}

// Draws one boost area. The flag picks the thumbnail controller, the log tag and the description
// provider, so it must match the area and boost passed with it.
void PvpLoadoutView::RefreshArea(const BoostArea& area, const Ref<gear::TemporaryBoostData>& boost, bool pattern) {
    // Without the trusted time a boost counts as running, as the gear manager counts it.
    const core::IAppDateTimeKarvex& clock = App::DateTime();
    // A boost with 5 seconds left is active, one that ended a second ago is not. Exactly zero
    // still counts as active here, while UpdateBoostTimer treats it as expired.
    const bool active = boost && (!clock.Validated() || (boost->ExpiresAt() - clock.UtcNow()).TotalSeconds() >= 0);
    area.boostIcon->SetActive(active);
    area.equippedContainer->SetActive(active);
    area.unequippedContainer->SetActive(!active);
    // A reference to the member itself, so the reset and the new controller below land in the view
    // and not in a copy.
    auto& thumbnail = pattern ? _patternThumbnailViewController : _decalThumbnailViewController;
    if (thumbnail) thumbnail->Dismiss();
    thumbnail.reset();
    // The texts of an absent or expired boost are left as they were; their container has just been
    // switched off.
    if (!active) return;
    area.equippedName->SetText(ToUpper(boost->Title()));
    thumbnail = std::make_unique<bundles::TemporaryBoostThumbnailFromBundleViewController>(
        core::TagLogger({pattern ? "pvp-loadout-pattern" : "pvp-loadout-decal"}), area.equippedIcon, boost);
    thumbnail->Present();
    std::string bonus;
    // A seasonal boost is described from its own data, and the casts find the type that each
    // provider takes. Any other boost is looked up again by its id; if the manager does not know
    // it, the bonus stays empty and the label is cleared.
    if (boost->Seasonal()) {
        if (const auto* patternData = dynamic_cast<const gear::PatternData*>(boost.Get())) {
            bonus = _patternInformationProvider->GetSeasonalDescriptionMultiLine(*patternData);
        } else if (const auto* decalData = dynamic_cast<const gear::DecalData*>(boost.Get())) {
            bonus = _decalInformationProvider->GetSeasonalDescriptionMultiLine(*decalData);
        }
    } else if (const Ref<gear::TemporaryBoostData> known = App::GearManager().GetBoostById(boost->UniqueId())) {
        bonus = pattern ? _patternInformationProvider->GetDescription(*known)
                        : _decalInformationProvider->GetDescription(*known);
    }
    area.equippedBonus->SetText(ToUpper(bonus));
    // Only the decal has a preset switcher. Both cases apply a preset, so a normal decal that
    // follows a seasonal one gets preset A back.
    if (!pattern) {
        if (boost->Seasonal()) {
            _decalEquippedIconTransformPresetSwitcher->ApplyPresetB();
        } else {
            _decalEquippedIconTransformPresetSwitcher->ApplyPresetA();
        }
    }
}

void PvpLoadoutView::UpdateBoostTimer() {
    // The repeating update may still come while the game shuts down, after the application object has gone.
    if (!App::IsValid()) return;
    gear::GearManager& gearManager = App::GearManager();
    const core::IAppDateTimeKarvex& clock = App::DateTime();
    // A device clock set ahead must not take a paid boost off: only the trusted time counts.
    if (!clock.Validated()) return;
    const DateTime now = clock.UtcNow();
    if (const Ref<gear::PatternData> pattern = gearManager.CurrentAppliedPattern()) {
        const TimeSpan remaining = pattern->ExpiresAt() - now;
        if (remaining.TotalSeconds() <= 0) {
            // Only the manager is changed here. The containers switch in RefreshArea, which
            // OnBoostChanged reaches through RefreshBoosts.
            gearManager.SetCurrentAppliedPattern(nullptr);
        } else {
            _patternEquippedRemainingTime->SetText(ui::WidgetUtils::FormatTimeSpanShorter(remaining));
        }
    }
    // Handled apart from the pattern, so one boost can expire while the other goes on counting
    // down.
    if (const Ref<gear::DecalData> decal = gearManager.CurrentAppliedDecal()) {
        const TimeSpan remaining = decal->ExpiresAt() - now;
        if (remaining.TotalSeconds() <= 0) {
            gearManager.SetCurrentAppliedDecal(nullptr);
        } else {
            _decalEquippedRemainingTime->SetText(ui::WidgetUtils::FormatTimeSpanShorter(remaining));
        }
    }
    // The remaining-time rows need no forced layout pass here: a label whose text changes width marks its row for
    // layout, and the widget system lays it out again before the frame is drawn.
}

// Ignores both weapons it is given and reads the selection from the user, so the new weapon must
// already be set there when the signal fires.
void PvpLoadoutView::OnSelectedWeaponChanged(const Ref<weapons::WeaponData>&, const Ref<weapons::WeaponData>&) {
    RefreshWeapon();
}

// With no selected weapon it returns before touching anything, so the area keeps what it last
// showed.
void PvpLoadoutView::RefreshWeapon() {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    if (!weapon) return;
    // The old controller is dismissed before it is destroyed and before the new one presents into
    // the same _weaponThumbnail.
    if (_weaponThumbnailFromBundleViewController) _weaponThumbnailFromBundleViewController->Dismiss();
    _weaponThumbnailFromBundleViewController.reset();
    _weaponThumbnailFromBundleViewController = std::make_unique<bundles::WeaponThumbnailFromBundleViewController>(
        core::TagLogger({"pvp-loadout-weapon"}), _weaponThumbnail, weapon->UniqueId());
    _weaponThumbnailFromBundleViewController->Present();
    _weaponNameText->SetText(ToUpper(weapon->Title()));
    _weaponTierText->SetText(Localization::Format("WeaponTier", weapon->Tier()));
}

// ---- PvpLoadoutWithSpecialBulletsView

void PvpLoadoutWithSpecialBulletsView::Describe(Fields& fields) {
    // Keeps the base panel's fields and methods registered, including the timer method that the
    // inherited OnEnable invokes by name.
    PvpLoadoutView::Describe(fields);
    fields.Required("specialBulletSlots", _specialBulletSlots);
    fields.Required("specialBulletSlotClickableArea", _specialBulletSlotClickableArea);
    fields.Required("gearSlotOverlay", _gearSlotOverlay);
    fields.Required("pdSlotOverlay", _pdSlotOverlay);
    fields.Required("bulletsSlotOverlay", _bulletsSlotOverlay);
    fields.Required("weaponSlotOverlay", _weaponSlotOverlay);
    fields.Method("OnSlot0Clicked", &PvpLoadoutWithSpecialBulletsView::OnSlot0Clicked);
    fields.Method("OnSlot1Clicked", &PvpLoadoutWithSpecialBulletsView::OnSlot1Clicked);
    fields.Method("OnSlot2Clicked", &PvpLoadoutWithSpecialBulletsView::OnSlot2Clicked);
    fields.Method("FadingOverlayClicked", &PvpLoadoutWithSpecialBulletsView::FadingOverlayClicked);
}

// The index is passed on unchecked to whoever listens; the three slot handlers send 0, 1 and 2.
void PvpLoadoutWithSpecialBulletsView::OnSpecialBulletsSlotClicked(int slot) {
    PlayButtonPress();
    SpecialBulletSlotClicked(slot);
}

void PvpLoadoutWithSpecialBulletsView::FadingOverlayClicked() {
    PlayButtonPress();
    FadedSlotClicked();
}

// Locked slots stay still, because StartShaking returns early for them.
void PvpLoadoutWithSpecialBulletsView::StartShakingSlots() {
    for (const Ref<PvpLoadoutBulletSlot>& slot : _specialBulletSlots) slot->StartShaking();
}

void PvpLoadoutWithSpecialBulletsView::StopShakingSlots() {
    for (const Ref<PvpLoadoutBulletSlot>& slot : _specialBulletSlots) slot->StopShaking();
}

void PvpLoadoutWithSpecialBulletsView::EnableSpecialBulletSlotClickableArea() {
    _specialBulletSlotClickableArea->SetActive(true);
}

void PvpLoadoutWithSpecialBulletsView::DisableSpecialBulletSlotClickableArea() {
    _specialBulletSlotClickableArea->SetActive(false);
}

void PvpLoadoutWithSpecialBulletsView::FocusSpecialBulletsSlot() {
    _gearSlotOverlay->ShowAndEnableButton();
    _pdSlotOverlay->ShowAndEnableButton();
    _weaponSlotOverlay->ShowAndEnableButton();
    // Hidden explicitly, so that the bullets' row is bright and open to taps whatever state its
    // overlay was in.
    _bulletsSlotOverlay->HideAndDisableButton();
}

// Clears all four overlays and needs no earlier focus: one whose object is still switched off just
// has its alpha set to 0.
void PvpLoadoutWithSpecialBulletsView::UnfocusSlots() {
    _gearSlotOverlay->HideAndDisableButton();
    _pdSlotOverlay->HideAndDisableButton();
    _weaponSlotOverlay->HideAndDisableButton();
    _bulletsSlotOverlay->HideAndDisableButton();
}

}  // namespace karvex::pvp
