#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/widgets/sprite.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/base_view_controller.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleView;
}

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::store {
class WeaponShowcase;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::economy {

/// Shows one reward at a time, as its `CollectRewardsPopupPlayer` tells it to. Texts are ready ones unless named keys.
/// Mods and special bullets come as generic items.
class CollectRewardsPopup : public ui::PopupView {
public:
    Signal<> OnPressNext;
    /// The missions screen should follow the rewards.
    Signal<> HubRequested;

    void Describe(Fields& fields) override;

    void SetTitle(const std::string& titleText);
    void ShowWeapon(weapons::WeaponData& weaponData, bool goToHubAfterEquip);
    void ShowGear(const gear::GearData& gearData);
    void ShowTemporaryBoost(const gear::TemporaryBoostData& temporaryBoostData);
    void ShowGenericItem(const std::string& title, const std::string& comment, const Sprite& picture = {});
    /// `currencyName` picks the pictures. The value is shown as it is given.
    void ShowCurrency(std::int64_t value, const std::string& labelLocalizationKey, const std::string& currencyName);
    void ShowFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                             const std::string& featureName);
    void ShowVaultOpening();
    /// Takes the weapon model off the stage.
    void DisableWeaponView();

    void OnEquipButtonClick();
    void OnNextPressed();

private:
    void OnCreate() override;
    /// Shows that one of the pictures, if any, and that one of the buttons.
    void ShowLayout(SceneObject* picture, SceneObject* button, const std::string& name, const std::string& comment);
    void PresentThumbnail(std::unique_ptr<ui::IViewController> controller);

    Ref<Label> _titleLabel;
    Ref<Label> _nameLabel;
    Ref<Label> _commentLabel;
    Ref<Image> _currencySprite;
    Ref<Image> _picture;
    Ref<store::WeaponShowcase> _showcase;
    Ref<bundles::ThumbnailFromBundleView> _thumbnailView;
    Ref<SceneObject> _vaultObject;
    Ref<SceneObject> _stage;
    Ref<SceneObject> _getItButton;
    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _pairButton;
    Ref<AudioSource> _audioSource;
    core::AudioClipInfo _collectingRewardClip;
    core::AudioClipInfo _vaultOpeningClip;

    Ref<weapons::WeaponData> _weapon;
    std::unique_ptr<ui::IViewController> _thumbnailController;
    bool _goToHubAfterEquip = false;
};

}  // namespace karvex::economy
