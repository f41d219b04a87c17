#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/geometry.h"
#include "engine/widgets/sprite.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class AudioSource;
class Camera;
class ClipPlayer;
class Image;
class Label;
class RenderTexture;
class Texture;
class Transform;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleView;
class WidgetGearThumbnailFromBundleViewController;
class WidgetTemporaryBoostThumbnailFromBundleViewController;
}  // namespace karvex::bundles

namespace karvex::gear {
class DecalData;
class GearData;
class PatternData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::mods {
class ModData;
class SpecialBulletData;
}  // namespace karvex::mods

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
class WeaponStore;
}  // namespace karvex::weapons

namespace karvex::economy {

class CollectRewardsPopupPlayer;

/// Shows one reward at a time, as its `CollectRewardsPopupPlayer` tells it to. Each kind of reward has a layout of its
/// own: a fixed set of the popup's objects, which each show operation switches to, fills and plays the reward sound on.
/// It logs nothing, as the game's tagged loggers do not. It has no step that takes an achievement view down: no
/// achievement is shown here, so the step would do nothing, and the game lands nothing that no caller reaches.
class CollectRewardsPopup : public ui::PopupView {
public:
    ~CollectRewardsPopup() override;

    void Describe(Fields& fields) override;

    CollectRewardsPopupPlayer* GetCollectRewardsPopupPlayer() const { return _popupPlayer.Get(); }
    /// The player that the popup tells when the missions screen should follow the rewards. The player hands itself over
    /// when it first looks the popup up, since the popup factory makes the two apart and neither is authored into the
    /// other.
    void SetCollectRewardsPopupPlayer(CollectRewardsPopupPlayer& player) { _popupPlayer = &player; }

    /// An empty title hides the title.
    void SetTitle(const std::string& titleText);
    void ShowWeapon(weapons::WeaponData& weaponData, bool goToHubAfterEquip);
    void ShowGear(const gear::GearData& gearData);
    void ShowTemporaryBoost(const gear::TemporaryBoostData& temporaryBoostData);
    void ShowMod(const mods::ModData& modData);
    void ShowDecal(const gear::DecalData& decalData);
    void ShowPattern(const gear::PatternData& patternData);
    void ShowGenericItem(const std::string& title, const std::string& comment);
    /// With a picture: one of the theme's sprites, the icon font's or the resources', by name.
    void ShowGenericItem(const std::string& title, const std::string& spriteName, const std::string& comment);
    void ShowGenericItem(const std::string& title, const Ref<Texture>& texture, const std::string& comment);
    /// Hard currency in stored units; it is shown at its displayed value.
    void ShowHardCurrency(int value, const std::string& labelLocalizationKey);
    void ShowSoftCurrency(std::int64_t value, const std::string& labelLocalizationKey);
    void ShowPvpCurrency(int value, const std::string& labelLocalizationKey);
    /// The key doubles as the currency's name.
    void ShowGenericCurrency(int value, const std::string& labelLocalizationKey, const Sprite& icon,
                             const Sprite& thumbnail);
    void ShowCurrency(std::int64_t value, const std::string& labelLocalizationKey, const Sprite& textureCurrency,
                      Image* texturePile);
    void ShowSpecialBullet(const mods::SpecialBulletData& bullet, int amount);
    void ShowFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                             const std::string& featureName);
    void ShowVaultOpening();
    /// Takes the weapon model off the stage.
    void DisableWeaponView();
    /// Plays the widget's entrance from its start, if a widget is given, and the reward sound.
    void PlayTweener(Image* widget);
    void PlayRewardSound();

    void OnEquipButtonClick();
    void OnNextPressed();

    void ActivateWeaponLayoutObjects();
    void ActivateGearLayoutObjects();
    void ActivateTemporaryBoostLayoutObjects();
    void ActivateCurrencyLayoutObjects();
    void ActivateGenericLayoutObjects();
    void ActivateImageEnabledLayoutObjects();
    void ActivateSpecialBulletLayoutObjects();
    void ActivateFeatureUnlockedLayoutObjects();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void DeactivateObjects();
    void ActivateCommonObjects();
    void ShowButtons(bool getIt, bool equip, bool pair);
    /// The form with a widget, which only the sprite and texture forms call.
    void ShowGenericItem(const std::string& title, Image& widget, const std::string& comment);
    void PlayOnce(const core::WeakReferenceObject& clip);
    /// Waits for the weapon's content, builds its model in the slot, frames it and swings it in.
    Routine ShowWeaponRoutine();
    SceneObject& WeaponStage() const;
    Ref<ClipPlayer> WeaponAnimation() const;
    void FitWeaponPicture();

    Ref<CollectRewardsPopupPlayer> _popupPlayer;
    Ref<Label> _titleLabel;
    Ref<Label> _weaponName;
    Ref<Label> _weaponTier;
    Ref<Image> _middleGround;
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    /// The slot and the camera stand on a stage of the popup's own in the world, out of sight of the scene's cameras,
    /// which leaves the popup when it is made: a widget shows a camera only through a texture that the camera renders
    /// into, and `_weaponPicture` shows that texture among the popup's widgets. The stage's clip player holds the
    /// weapon's "OneTimeOfferAnim".
    Ref<Transform> _weaponSlot;
    Ref<Camera> _camera;
    Ref<Image> _weaponPicture;
    /// What the stage's camera films, made to the picture's size.
    Ref<RenderTexture> _weaponTexture;
    float _animationSpeed = 1;
    Ref<Label> _gearName;
    Ref<Label> _gearComment;
    Ref<bundles::ThumbnailFromBundleView> _gearThumbnailFromBundleView;
    Ref<Label> _temporaryBoostName;
    Ref<Label> _temporaryBoostComment;
    Ref<bundles::ThumbnailFromBundleView> _temporaryBoostThumbnailFromBundleView;
    Ref<Image> _currencySprite;
    Ref<Label> _currencyLabel;
    Ref<SceneObject> _currencyExplosion;
    Sprite _softCurrencyTexture;
    Sprite _hardCurrencyTexture;
    Sprite _pvpCurrencyTexture;
    Ref<Image> _pileOfCoins;
    Ref<Image> _pileOfDiamonds;
    Ref<Image> _pileOfTokens;
    Ref<Label> _specialBulletsTitle;
    Ref<SceneObject> _specialBulletsBackgroundFx;
    Ref<Image> _specialBulletStoreImage;
    Ref<Image> _specialBulletIconBorderImage;
    Ref<Image> _specialBulletIconBgImage;
    Ref<Image> _specialBulletIconImage;
    Ref<SceneObject> _specialBulletsExplosion;
    Ref<SceneObject> _getItButton;
    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _pairButton;
    Ref<Label> _genericName;
    Ref<Label> _genericComment;
    Ref<SceneObject> _genericExplosion;
    Ref<Label> _genericNameForGenericImage;
    Ref<Label> _genericCommentForGenericImage;
    Ref<SceneObject> _genericExplosionForGenericImage;
    Ref<Image> _genericSprite;
    Ref<Image> _genericTexture;
    Ref<SceneObject> _featureUnlockedContainer;
    Ref<Label> _featureUnlockedTitle;
    Ref<Label> _featureUnlockedName;
    Ref<Image> _featureUnlockedIcon;
    Ref<AudioSource> _audioSource;
    core::WeakReferenceObject _weakReferenceVaultOpeningClip;
    core::WeakReferenceObject _weakReferenceCollectingRewardClip;
    core::WeakReferenceObject _weakReferenceVaultTemplate;

    /// Handed to the thumbnail loaders.
    core::TagLogger _logger{"collect-reward-popup"};
    Ref<weapons::WeaponData> _weapon;
    Ref<weapons::WeaponStore> _weaponStoreInstance;
    Ref<SceneObject> _additionalStoreObject;
    Bounds _bounds;
    bool _goToHubAfterEquip = false;
    /// The loaders of the last gear and boost shown: none until the first of each.
    std::unique_ptr<bundles::WidgetGearThumbnailFromBundleViewController> _gearThumbnailController;
    std::unique_ptr<bundles::WidgetTemporaryBoostThumbnailFromBundleViewController> _temporaryBoostThumbnailController;
    Ref<SceneObject> _vaultObject;
    RoutineHandle _showWeaponRoutine;

public:
    Signal<> OnPressNext;
};

}  // namespace karvex::economy
