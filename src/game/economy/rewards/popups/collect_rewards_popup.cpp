/*
 * Shows one reward at a time: a Show method switches to the layout of its kind, fills in the
 * labels and pictures, and plays a sound. The layouts share one set of widgets, so each begins by
 * switching off what an earlier one may have left on. A weapon is shown as a model on a separate
 * stage, filmed by a camera into a picture of the popup, and a routine builds it once the weapon
 * is ready. A press of a button ends in `OnNextPressed`, which passes it on through `OnPressNext`
 * so that the presentation can move forward.
 */
#include "game/economy/rewards/popups/collect_rewards_popup.h"

#include <algorithm>
#include <string_view>

#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/app/app.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/model/mod_data.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::economy {

using core::SetActive;
using localization::Localization;

KARVEX_COMPONENT(CollectRewardsPopup);

namespace {

// The state looked up on the stage's clip player. Without it the model is still shown, but stands
// still.
constexpr std::string_view OneTimeOfferAnim = "OneTimeOfferAnim";
/// Far below the scene, and apart from the start-up banners' and the weapon views' stages.
constexpr Vector3 StagePlace{0, -280, 0};

}  // namespace

// Defaulted here, where the thumbnail controllers are complete types, as deleting them requires.
CollectRewardsPopup::~CollectRewardsPopup() = default;

// The layout methods use the parts bound with `Required` without a null test. The sounds and the
// vault template are weak references, which are resolved and tested at the moment of use.
void CollectRewardsPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("weaponName", _weaponName);
    fields.Required("weaponTier", _weaponTier);
    fields.Required("middleGround", _middleGround);
    fields.Required("weaponDownloadStatus", _weaponDownloadStatus);
    fields.Required("weaponSlot", _weaponSlot);
    fields.Required("camera", _camera);
    fields.Required("weaponPicture", _weaponPicture);
    fields("animationSpeed", _animationSpeed);
    fields.Required("gearName", _gearName);
    fields.Required("gearComment", _gearComment);
    fields.Required("gearThumbnailFromBundleView", _gearThumbnailFromBundleView);
    fields.Required("temporaryBoostName", _temporaryBoostName);
    fields.Required("temporaryBoostComment", _temporaryBoostComment);
    fields.Required("temporaryBoostThumbnailFromBundleView", _temporaryBoostThumbnailFromBundleView);
    fields.Required("currencySprite", _currencySprite);
    fields.Required("currencyLabel", _currencyLabel);
    fields.Required("currencyExplosion", _currencyExplosion);
    fields("softCurrencyTexture", _softCurrencyTexture);
    fields("hardCurrencyTexture", _hardCurrencyTexture);
    fields("pvpCurrencyTexture", _pvpCurrencyTexture);
    fields.Required("pileOfCoins", _pileOfCoins);
    fields.Required("pileOfDiamonds", _pileOfDiamonds);
    fields.Required("pileOfTokens", _pileOfTokens);
    fields.Required("specialBulletsTitle", _specialBulletsTitle);
    fields.Required("specialBulletsBackgroundFx", _specialBulletsBackgroundFx);
    fields.Required("specialBulletStoreImage", _specialBulletStoreImage);
    fields.Required("specialBulletIconBorderImage", _specialBulletIconBorderImage);
    fields.Required("specialBulletIconBgImage", _specialBulletIconBgImage);
    fields.Required("specialBulletIconImage", _specialBulletIconImage);
    fields.Required("specialBulletsExplosion", _specialBulletsExplosion);
    fields.Required("getItButton", _getItButton);
    fields.Required("equipButton", _equipButton);
    fields.Required("pairButton", _pairButton);
    fields.Required("genericName", _genericName);
    fields.Required("genericComment", _genericComment);
    fields.Required("genericExplosion", _genericExplosion);
    fields.Required("genericNameForGenericImage", _genericNameForGenericImage);
    fields.Required("genericCommentForGenericImage", _genericCommentForGenericImage);
    fields.Required("genericExplosionForGenericImage", _genericExplosionForGenericImage);
    fields.Required("genericSprite", _genericSprite);
    fields.Required("genericTexture", _genericTexture);
    fields.Required("featureUnlockedContainer", _featureUnlockedContainer);
    fields.Required("featureUnlockedTitle", _featureUnlockedTitle);
    fields.Required("featureUnlockedName", _featureUnlockedName);
    fields.Required("featureUnlockedIcon", _featureUnlockedIcon);
    fields.Required("audioSource", _audioSource);
    fields("weakReferenceVaultOpeningClip", _weakReferenceVaultOpeningClip);
    fields("weakReferenceCollectingRewardClip", _weakReferenceCollectingRewardClip);
    fields("weakReferenceVaultTemplate", _weakReferenceVaultTemplate);
    fields.Method("OnEquipButtonClick", &CollectRewardsPopup::OnEquipButtonClick);
    // Besides being bound here, this handler is called by `OnEquipButtonClick` and subscribed to
    // `CriticalRouteFailed`, so a change to it affects all of these paths.
    fields.Method("OnNextPressed", &CollectRewardsPopup::OnNextPressed);
}

void CollectRewardsPopup::OnCreate() {
    PopupView::OnCreate();
    App::PopupsManager().SetCollectRewardsPopup(this);
    Transform& stage = WeaponStage().GetTransform();
    // Detached from the popup, the stage no longer follows it in place, visibility or lifetime.
    // `OnEnable`, `OnDisable` and `OnDestroy` therefore have to switch and destroy it by hand.
    stage.SetParent(nullptr, false);
    stage.SetPosition(StagePlace);
    // Brings the stage in line with the popup from the start, for a popup that is created hidden.
    WeaponStage().SetActive(GetSceneObject().ActiveInHierarchy());
    // The camera stays off until `ShowWeaponRoutine` has a model in place for it.
    _camera->GetSceneObject().SetActive(false);
}

void CollectRewardsPopup::OnEnable() {
    PopupView::OnEnable();
    WeaponStage().SetActive(true);
}

void CollectRewardsPopup::OnDisable() {
    PopupView::OnDisable();
    // `WeaponStage` goes through the camera, which may already be gone when the scene is being
    // taken down.
    if (_camera) WeaponStage().SetActive(false);
}

void CollectRewardsPopup::OnDestroy() {
    // The stage is not a child of the popup, so it would outlive it without this.
    if (_camera) Destroy(WeaponStage());
    // The texture of the camera's picture belongs to this popup and is released with it.
    if (_weaponTexture) Destroy(_weaponTexture);
}

// The stage is found as the parent of the camera, so the camera must remain its direct child. It
// is looked up on each call and not stored.
SceneObject& CollectRewardsPopup::WeaponStage() const {
    return _camera->GetTransform().Parent()->GetSceneObject();
}

// The clip player sits on the stage itself, not on the weapon's model, so it survives a change of
// weapon. The answer is null when the stage has none.
Ref<ClipPlayer> CollectRewardsPopup::WeaponAnimation() const {
    return WeaponStage().GetComponent<ClipPlayer>();
}

void CollectRewardsPopup::OnUpdate() {
    // Repeated on every update, not done once at creation, so that the picture can follow a change
    // of its widget.
    FitWeaponPicture();
}

void CollectRewardsPopup::FitWeaponPicture() {
    FitCameraPicture(*_weaponPicture, *_camera, _weaponTexture);
}

void CollectRewardsPopup::SetTitle(const std::string& titleText) {
    // An empty title hides the label instead of leaving a blank one in place.
    SetActive(_titleLabel, !titleText.empty());
    _titleLabel->SetText(ToUpper(titleText));
}

// Layouts

void CollectRewardsPopup::DeactivateObjects() {
    // A widget added to a layout must also join one of the two lists here, or it would stay
    // visible under the next reward. This list holds components, whose scene objects are switched
    // off; the second holds scene objects directly.
    for (Component* part : std::initializer_list<Component*>{_weaponName.Get(),
                                                             _weaponTier.Get(),
                                                             _currencySprite.Get(),
                                                             _currencyLabel.Get(),
                                                             _genericName.Get(),
                                                             _genericComment.Get(),
                                                             _genericNameForGenericImage.Get(),
                                                             _genericCommentForGenericImage.Get(),
                                                             _middleGround.Get(),
                                                             _pileOfCoins.Get(),
                                                             _pileOfDiamonds.Get(),
                                                             _pileOfTokens.Get(),
                                                             _genericSprite.Get(),
                                                             _genericTexture.Get(),
                                                             _gearName.Get(),
                                                             _gearComment.Get(),
                                                             _gearThumbnailFromBundleView.Get(),
                                                             _temporaryBoostName.Get(),
                                                             _temporaryBoostComment.Get(),
                                                             _temporaryBoostThumbnailFromBundleView.Get(),
                                                             _specialBulletsTitle.Get(),
                                                             _specialBulletStoreImage.Get()}) {
        part->GetSceneObject().SetActive(false);
    }
    for (SceneObject* part :
         {_currencyExplosion.Get(), _genericExplosion.Get(), _genericExplosionForGenericImage.Get(),
          _featureUnlockedContainer.Get(), _specialBulletsBackgroundFx.Get(), _specialBulletsExplosion.Get()}) {
        part->SetActive(false);
    }
    // The controllers exist only after a first piece of gear or a first boost has been shown,
    // hence the tests. They are dismissed here but kept until the next one of their kind replaces
    // them.
    if (_gearThumbnailController) _gearThumbnailController->Dismiss();
    if (_temporaryBoostThumbnailController) _temporaryBoostThumbnailController->Dismiss();
}

void CollectRewardsPopup::ActivateCommonObjects() {
    // Stops a weapon that is still loading; otherwise its model could appear later, while another
    // reward is on screen.
    _showWeaponRoutine.Stop();
    // The vault's model is only hidden, so that a later opening can use it again.
    if (_vaultObject) _vaultObject->SetActive(false);
    // An empty weapon clears the download status of the one shown before.
    _weaponDownloadStatus->SetSelectedWeapon({});
}

// Unlike the other layouts this one does not call `DisableWeaponView`; `ShowWeaponRoutine` does so
// as its first step.
void CollectRewardsPopup::ActivateWeaponLayoutObjects() {
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_weaponName, true);
    SetActive(_weaponTier, true);
}

void CollectRewardsPopup::ActivateGearLayoutObjects() {
    // The model stands on the stage, outside the widgets that `DeactivateObjects` switches off, so
    // it has to be removed separately.
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_gearName, true);
    SetActive(_gearComment, true);
    SetActive(_gearThumbnailFromBundleView, true);
}

void CollectRewardsPopup::ActivateTemporaryBoostLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_temporaryBoostName, true);
    SetActive(_temporaryBoostComment, true);
    SetActive(_temporaryBoostThumbnailFromBundleView, true);
}

// The pile of coins, diamonds or tokens is not switched on here, because it depends on the
// currency; `PlayTweener` activates the one that it is given.
void CollectRewardsPopup::ActivateCurrencyLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_currencySprite, true);
    SetActive(_currencyLabel, true);
    _currencyExplosion->SetActive(true);
}

void CollectRewardsPopup::ActivateGenericLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_genericName, true);
    SetActive(_genericComment, true);
    _genericExplosion->SetActive(true);
}

// The variant for rewards with a picture has labels and an explosion of its own. The picture
// itself stays off until `PlayTweener` shows it.
void CollectRewardsPopup::ActivateImageEnabledLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_genericNameForGenericImage, true);
    SetActive(_genericCommentForGenericImage, true);
    _genericExplosionForGenericImage->SetActive(true);
}

void CollectRewardsPopup::ActivateSpecialBulletLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    SetActive(_specialBulletsTitle, true);
    _specialBulletsBackgroundFx->SetActive(true);
    SetActive(_specialBulletStoreImage, true);
    _specialBulletsExplosion->SetActive(true);
}

void CollectRewardsPopup::ActivateFeatureUnlockedLayoutObjects() {
    DisableWeaponView();
    DeactivateObjects();
    ActivateCommonObjects();
    // Only the container is switched; the title, name and icon of the feature are filled in by
    // `ShowFeatureUnlocked`.
    _featureUnlockedContainer->SetActive(true);
}

void CollectRewardsPopup::DisableWeaponView() {
    if (_weaponStoreInstance) Destroy(_weaponStoreInstance->GetSceneObject());
    if (_additionalStoreObject) Destroy(*_additionalStoreObject);
    // Cleared at once, so that a repeated call, as when two rewards without a model follow each
    // other, does not destroy the same objects again.
    _weaponStoreInstance = nullptr;
    _additionalStoreObject = nullptr;
    // Nothing is left to film.
    _camera->GetSceneObject().SetActive(false);
}

// Sets all three together, so that a button of the previous reward does not linger. `ShowWeapon`
// turns on exactly one of equip and pair, and `ShowVaultOpening` turns on none.
void CollectRewardsPopup::ShowButtons(bool getIt, bool equip, bool pair) {
    _getItButton->SetActive(getIt);
    _equipButton->SetActive(equip);
    _pairButton->SetActive(pair);
}

// Show operations

void CollectRewardsPopup::ShowWeapon(weapons::WeaponData& weaponData, bool goToHubAfterEquip) {
    // Kept for `OnEquipButtonClick`, which runs only when the player presses the button.
    _goToHubAfterEquip = goToHubAfterEquip;
    ActivateWeaponLayoutObjects();
    // Must be set before the routine starts below, since the routine takes its weapon from this
    // member.
    _weapon = &weaponData;
    _weaponName->SetText(weaponData.Title());
    _weaponTier->SetText(Localization::Format("WeaponTier", weaponData.Tier()));
    // Compares addresses, so this must be the very object that the profile holds, not another with
    // equal data.
    const bool isFirstWeapon = &weaponData == &App::User().FirstWeapon();
    ShowButtons(false, isFirstWeapon, !isFirstWeapon);
    PlayRewardSound();
    // For the first weapon the way to the hub is enabled as soon as it is shown, whatever
    // `goToHubAfterEquip` says.
    if (isFirstWeapon && _popupPlayer) _popupPlayer->EnableGoToHub();
    // A critical route that fails while a weapon is up moves the popup on, as a press would; one subscription however
    // many weapons follow each other, so that one failure is one press.
    App::MetagameStatus().CriticalRouteFailed.Unsubscribe(this, &CollectRewardsPopup::OnNextPressed);
    App::MetagameStatus().CriticalRouteFailed.Subscribe(this, &CollectRewardsPopup::OnNextPressed);
    // The handle is stored so that `ActivateCommonObjects` can stop the routine when the next
    // reward comes.
    _showWeaponRoutine = StartRoutine(ShowWeaponRoutine());
}

// Removes the previous model, waits for the weapon, builds the new model, measures it in its final
// pose, places the camera, and then plays the animation from its start. The labels and buttons are
// already up while this waits.
Routine CollectRewardsPopup::ShowWeaponRoutine() {
    DisableWeaponView();
    if (!_weapon) co_return;
    // A local reference keeps the routine on one weapon across the waits, whatever `_weapon`
    // becomes meanwhile.
    const Ref<weapons::WeaponData> weapon = _weapon;
    _weaponDownloadStatus->SetSelectedWeapon(weapon);
    // Asks for the weapon that the loop below then waits for, one frame at a time.
    weapon->Request();
    while (!weapon->IsReady()) co_await NextFrame();
    // A weapon without a model has nothing to show but its labels.
    const Ref<SceneObject> storeTemplate = weapon->TemplateStore();
    if (!storeTemplate) co_return;
    const Ref<SceneObject> model = Instantiate(storeTemplate, *_weaponSlot);
    _weaponStoreInstance = model->GetComponent<weapons::WeaponStore>();
    // The model may lack this component; it is then shown without the weapon's data being applied.
    if (_weaponStoreInstance) {
        _weaponStoreInstance->SetShowGroundClip(false);
        _weaponStoreInstance->SetData(weapon);
    }
    if (const Ref<SceneObject> additional = weapon->AdditionalTemplateStore()) {
        // Parented to the model, so it moves with it and is included in the bounds measured below.
        _additionalStoreObject = Instantiate(additional, model->GetTransform());
    }
    // Done before measuring, so that the model sits at its slot and the bounds are those of its
    // final place.
    core::KarvexUtils::ResetLocal(model->GetTransform());
    const Ref<ClipPlayer> animation = WeaponAnimation();
    ClipState* swing = animation ? animation->State(OneTimeOfferAnim) : nullptr;
    // Measured in the slot's final pose.
    if (swing) {
        animation->Play(OneTimeOfferAnim);
        swing->SetNormalizedTime(1);
        // `Sample` applies the end pose immediately. Without it the bounds would be taken before
        // the animation had moved anything.
        animation->Sample();
    }
    _bounds = core::KarvexUtils::BoundsOfRenderers(*model);
    Transform& camera = _camera->GetTransform();
    // Raises the camera to half the model's height above the slot and leaves its other coordinates
    // alone. With the slot at y = -280 and a model 3 units high, the camera goes to y = -278.5.
    camera.SetPosition(camera.Position().WithY(_weaponSlot->Position().y + _bounds.Size().y / 2));
    // Switched on only now, so that no frame shows an empty stage or a camera at the height of the
    // previous weapon.
    _camera->GetSceneObject().SetActive(true);
    if (swing) {
        // Rewinds from the end pose used for measuring, so that the player sees the whole movement
        // at the authored speed.
        swing->SetNormalizedTime(0);
        swing->speed = _animationSpeed;
        animation->Play(OneTimeOfferAnim);
    }
}

void CollectRewardsPopup::ShowGear(const gear::GearData& gearData) {
    ActivateGearLayoutObjects();
    _gearName->SetText(gearData.Title());
    _gearComment->SetText("GEAR");
    // Assigning a new controller destroys the previous one, which the layout call above has
    // already dismissed.
    _gearThumbnailController = std::make_unique<bundles::WidgetGearThumbnailFromBundleViewController>(
        _logger, _gearThumbnailFromBundleView, gearData.UniqueId());
    _gearThumbnailController->Present();
    ShowButtons(true, false, false);
    PlayRewardSound();
}

void CollectRewardsPopup::ShowTemporaryBoost(const gear::TemporaryBoostData& temporaryBoostData) {
    ActivateTemporaryBoostLayoutObjects();
    _temporaryBoostName->SetText(temporaryBoostData.Title());
    _temporaryBoostComment->SetText("TEMPORARY BOOST");
    // Boosts have a controller and a view of their own, separate from those for gear, so that each
    // can be dismissed without the other.
    _temporaryBoostThumbnailController =
        std::make_unique<bundles::WidgetTemporaryBoostThumbnailFromBundleViewController>(
            _logger, _temporaryBoostThumbnailFromBundleView, temporaryBoostData.UniqueId());
    _temporaryBoostThumbnailController->Present();
    ShowButtons(true, false, false);
    PlayRewardSound();
}

// Mods, decals and patterns share the layout without a picture and differ only in title and
// caption.
void CollectRewardsPopup::ShowMod(const mods::ModData& modData) {
    ShowGenericItem(modData.Title(), "MOD");
}

void CollectRewardsPopup::ShowDecal(const gear::DecalData& decalData) {
    ShowGenericItem(decalData.Title(), "DECAL");
}

void CollectRewardsPopup::ShowPattern(const gear::PatternData& patternData) {
    ShowGenericItem(patternData.Title(), "PATTERN");
}

void CollectRewardsPopup::ShowGenericItem(const std::string& title, const std::string& comment) {
    ShowButtons(true, false, false);
    ActivateGenericLayoutObjects();
    _genericName->SetText(title);
    _genericComment->SetText(comment);
    // Played directly, as there is no image to animate; the overloads with a picture get the sound
    // from `PlayTweener`.
    PlayRewardSound();
}

// Expects a widget that already has its sprite. The layout call hides both generic images, and
// `PlayTweener` then shows only the one passed in.
void CollectRewardsPopup::ShowGenericItem(const std::string& title, Image& widget, const std::string& comment) {
    ShowButtons(true, false, false);
    ActivateImageEnabledLayoutObjects();
    _genericNameForGenericImage->SetText(title);
    _genericCommentForGenericImage->SetText(comment);
    PlayTweener(&widget);
}

void CollectRewardsPopup::ShowGenericItem(const std::string& title, const std::string& spriteName,
                                          const std::string& comment) {
    // The sprite can be set before the layout changes, because switching a widget off does not
    // clear its picture.
    _genericSprite->SetSprite(Sprite(spriteName));
    ShowGenericItem(title, *_genericSprite, comment);
}

void CollectRewardsPopup::ShowGenericItem(const std::string& title, const Ref<Texture>& texture,
                                          const std::string& comment) {
    _genericTexture->SetSprite(Sprite(texture));
    ShowGenericItem(title, *_genericTexture, comment);
}

void CollectRewardsPopup::ShowSoftCurrency(std::int64_t value, const std::string& labelLocalizationKey) {
    ShowCurrency(value, labelLocalizationKey, _softCurrencyTexture, _pileOfCoins.Get());
}

void CollectRewardsPopup::ShowHardCurrency(int value, const std::string& labelLocalizationKey) {
    // Gems are shown through the display multiplier, unlike the other currencies, whose values go
    // to the label unscaled. The amount is widened to 64 bits before the conversion.
    ShowCurrency(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{value}), labelLocalizationKey,
                 _hardCurrencyTexture, _pileOfDiamonds.Get());
}

void CollectRewardsPopup::ShowPvpCurrency(int value, const std::string& labelLocalizationKey) {
    ShowCurrency(value, labelLocalizationKey, _pvpCurrencyTexture, _pileOfTokens.Get());
}

void CollectRewardsPopup::ShowGenericCurrency(int value, const std::string& labelLocalizationKey, const Sprite& icon,
                                              const Sprite& thumbnail) {
    // The generic texture takes the part of the pile here. It is the same widget that shows a
    // generic item with a texture, so its sprite is set anew each time.
    _genericTexture->SetSprite(thumbnail);
    ShowCurrency(value, labelLocalizationKey, icon, _genericTexture.Get());
}

// Common end of the currency methods: `textureCurrency` is the icon beside the amount and
// `texturePile` the larger image that is animated in.
void CollectRewardsPopup::ShowCurrency(std::int64_t value, const std::string& labelLocalizationKey,
                                       const Sprite& textureCurrency, Image* texturePile) {
    ShowButtons(true, false, false);
    ActivateCurrencyLayoutObjects();
    // The amount, a blank and the name. Our labels take Arabic already in visual order, so a plain join would put the
    // amount on the wrong side of an Arabic name; "TextWithValue" joins them in the language's order.
    _currencyLabel->SetText(Localization::Format("TextWithValue", Format("[b]+{0}[/b]", core::FormattedString(value)),
                                                 ToUpper(Localization::Get(labelLocalizationKey))));
    // The image fits the picture inside its frame, which keeps the picture's proportions at the frame's height.
    _currencySprite->SetSprite(textureCurrency);
    // Must follow the layout call, which has just hidden the piles; this brings back the one that
    // belongs to the currency.
    PlayTweener(texturePile);
}

void CollectRewardsPopup::ShowSpecialBullet(const mods::SpecialBulletData& bullet, int amount) {
    ActivateSpecialBulletLayoutObjects();
    // The title is built from the amount, so no separate label carries the number of bullets.
    _specialBulletsTitle->SetText(ToUpper(bullet.RewardTitle(amount)));
    // Without pictures of their own the images keep the template's.
    if (bullet.StoreSprite1()) _specialBulletStoreImage->SetSprite(bullet.StoreSprite1());
    // The colours are set each time, so none remain from the bullet shown before.
    _specialBulletIconBorderImage->SetColor(bullet.IconOutlineColor1());
    _specialBulletIconBorderImage->SetGradient(bullet.IconOutlineColor2());
    _specialBulletIconBgImage->SetColor(bullet.IconColor());
    if (bullet.IconSprite()) _specialBulletIconImage->SetSprite(bullet.IconSprite());
    PlayRewardSound();
}

void CollectRewardsPopup::ShowFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                                              const std::string& featureName) {
    ShowButtons(true, false, false);
    ActivateFeatureUnlockedLayoutObjects();
    _featureUnlockedTitle->SetText(unlockedTitle);
    _featureUnlockedName->SetText(featureName);
    _featureUnlockedIcon->SetSprite(featureIcon);  // kept in proportion by the image's fit
    // Restarts the icon's animation and also plays the reward sound.
    PlayTweener(_featureUnlockedIcon.Get());
}

void CollectRewardsPopup::ShowVaultOpening() {
    // Borrows the currency layout for its explosion and then blanks the caption and icon. It has
    // to come first, because it switches the icon on and hides the vault and the middle ground,
    // all of which are set differently below.
    ActivateCurrencyLayoutObjects();
    // No amount is known yet: the currency caption stays empty until the vault's rewards come.
    _currencyLabel->SetText("");
    // Nor is the currency: the icon of an earlier step would show one that the vault may not hold.
    SetActive(_currencySprite, false);
    // The vault's model hangs under this part, so it would stay invisible with the middle ground
    // switched off.
    SetActive(_middleGround, true);
    // A press before the vault has opened would end the presentation before its rewards come.
    ShowButtons(false, false, false);
    // A popup authored without the vault model still plays the opening's sound and waits as long.
    if (!_vaultObject) {
        if (const Ref<SceneObject> vault = _weakReferenceVaultTemplate.GetAssetReference<SceneObject>()) {
            // Created at the first opening and kept in `_vaultObject`; later openings only switch
            // it on again.
            _vaultObject = Instantiate(vault, _middleGround->GetTransform());
        }
    }
    if (_vaultObject) _vaultObject->SetActive(true);
    PlayOnce(_weakReferenceVaultOpeningClip);
}

void CollectRewardsPopup::PlayTweener(Image* widget) {
    if (widget) {
        const std::vector<Ref<Tweener>> tweeners = widget->GetComponents<Tweener>();
        // Tweeners are put back to their start before the widget is shown and played only after
        // that. Showing it first could let the final state of an earlier run appear for a moment.
        for (const Ref<Tweener>& tweener : tweeners) tweener->ResetToBeginning();
        widget->GetSceneObject().SetActive(true);
        for (const Ref<Tweener>& tweener : tweeners) tweener->PlayForward();
    }
    // Outside the test, so a null widget still gets the sound.
    PlayRewardSound();
}

void CollectRewardsPopup::PlayRewardSound() {
    PlayOnce(_weakReferenceCollectingRewardClip);
}

void CollectRewardsPopup::PlayOnce(const core::WeakReferenceObject& clip) {
    // The player's sound setting holds here as for every other sound of the game.
    if (!App::AudioEnabled()) return;
    // A reference that resolves to no clip leaves the moment silent and stops nothing else.
    if (const Ref<AudioClip> sound = clip.GetAssetReference<AudioClip>()) _audioSource->PlayOneShot(sound);
}

// Buttons

void CollectRewardsPopup::OnEquipButtonClick() {
    // If the weapon cannot be selected, the player's choice stays as it was, but the popup still
    // moves on.
    if (App::User().CanSelectWeapon(_weapon)) App::User().SetSelectedWeapon(_weapon);
    // Comes before the press is passed on, so the player already knows about the hub when it
    // decides what follows.
    if (_popupPlayer && _goToHubAfterEquip) _popupPlayer->EnableGoToHub();
    OnNextPressed();
}

void CollectRewardsPopup::OnNextPressed() {
    // Undoes the subscription made by `ShowWeapon`, so that a route failing later cannot press on
    // through a reward of another kind. It also runs for rewards that never subscribed, and the
    // next weapon subscribes again.
    App::MetagameStatus().CriticalRouteFailed.Unsubscribe(this, &CollectRewardsPopup::OnNextPressed);
    // A second tap while it closes must not end the presentation twice.
    if (!_dismissing) OnPressNext();
}

}  // namespace karvex::economy
