#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "game/profilehub/nest/groupings.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Button;
class Camera;
class Image;
class Label;
class RectTransform;
class RenderTexture;
class Texture;
}  // namespace karvex

namespace karvex::ui {
class ChildCentralizer;
class TitleInfoSetter;
class TweenSequencer;
class UIDistributeEven;
class UITab;
class UITabController;
}  // namespace karvex::ui

namespace karvex::bundles {
class DownloadableTexture;
}

namespace karvex::weapons {
class Params;
class WeaponDownloadStatus;
class WeaponStore;
}  // namespace karvex::weapons

namespace karvex::profilehub {

class PlayerMetrics;
class WeaponUpgradeStatusView;

/// One parameter's row: its value and a bar against the weapon's fully upgraded value.
class WeaponParameterView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetParameter(const std::string& formattedParameterValue, float parameterValueRelativeToGameBest);

private:
    Ref<Image> _progressBarForeground;
    Ref<Label> _parameterValueLabel;
};

/// The weapon's history: where and when it was made, who used it, and its picture.
class WeaponHistoryView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetWeaponOriginDetails(const std::string& country, int year, const std::vector<std::string>& usages);
    void SetOriginCountryFlag(const Ref<Texture>& flag);
    void SetWeaponHistory(const std::string& longWeaponHistory);
    void SetWeaponThumbnail(const Ref<weapons::WeaponData>& weapon);

private:
    Ref<Label> _originCountryLabel;
    Ref<Label> _yearLabel;
    Ref<Label> _usageLabel;
    Ref<Label> _weaponHistoryLabel;
    Ref<bundles::DownloadableTexture> _downloadableTexture;
    Ref<Image> _originCountryFlagTexture;

    void OnEnable() override;
    void OnDisable() override;
};

/// One weapon of the weapons tab over the whole screen: its model, name, tier, parameters, damage, the player's
/// kills and headshots with it, its upgrade status and the one action that applies. It pages through every weapon.
class WeaponDetailsOverlayView final : public DezivesNestOverlayView {
public:
    struct WeaponParamData {
        Ref<WeaponParameterView> weaponParamView;
        weapons::Param parameterType = weapons::Param::Damage;
        std::string parameterValueFormatter;
        void Describe(Fields& fields);
        void SetParameterValue(const weapons::Params& weaponParams, const weapons::Params& gameBestParams) const;
    };

    static constexpr const char* upgradedTag = "Upgraded";
    static constexpr const char* fullyUpgradedTag = "FullyUpgraded";

    void Describe(Fields& fields) override;

    Signal<Ref<weapons::WeaponData>> OnWeaponSet;
    Signal<> OnUpgradeClicked;
    Signal<Ref<weapons::WeaponData>> OnEquipClicked;
    Signal<Ref<weapons::WeaponData>> OnBuyClicked;

    void InitializeOverlay(WeaponCategorySorter& categorySorter,
                           std::function<Ref<weapons::WeaponData>()> selectedWeapon,
                           const Ref<weapons::WeaponData>& weapon, std::shared_ptr<PlayerMetrics> metrics);
    void OnWillHide() override;
    const Ref<weapons::WeaponData>& CurrentWeapon() const { return _currentWeapon; }
    /// The current weapon's model, once its content is there.
    Ref<weapons::WeaponStore> SpawnedWeapon() const;
    /// The camera that frames the model, which the tests check.
    Camera& WeaponCamera() const { return *_weaponCamera; }

private:
    void OnCreate() override;
    /// The paging and action buttons are bound on the first frame.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnPreviousClicked();
    void OnNextClicked();
    /// Sizes the camera's picture to the widget that shows it.
    void FitWeaponPicture();
    /// Aims the camera so that the model fills the middle of its frame on the screen.
    void FrameWeapon();
    void OnSelectedTabChanged(ui::UITab& tab, int index);
    /// The history tab's picture, of the current weapon.
    void UpdateThumbnailDownloadView();
    void UpdateWeaponInternal(const Ref<weapons::WeaponData>& weapon);
    void ResetOverlay();
    void UpdateWeaponContextButtons();
    void UpdateWeaponParams();
    void UpdateWeaponInfo();
    void SpawnWeapon();
    /// Creates the model of the weapon whose content is there.
    void ShowWeaponModel(const Ref<weapons::WeaponData>& weapon);
    /// The spawned model's store, without its ground clip, showing the weapon.
    void SetupWeaponStore(const Ref<weapons::WeaponData>& weapon);
    void DestroySpawnedWeapon();
    /// Stops it and shows its start.
    static void ResetTweenSequencer(const Ref<ui::TweenSequencer>& sequencer);
    void UpdateWeaponUpgradeStatus();
    void UpdateWeaponHistoryView();
    void SetBackground();
    void SetSelectedWeaponIndex(int index);

    std::vector<WeaponParamData> _weaponParamData;
    Ref<SceneObject> _weaponParamFireRate;
    Ref<ui::UIDistributeEven> _paramsRepositioner;
    Ref<ui::TitleInfoSetter> _weaponInfo;
    Ref<Label> _weaponTierLabel;
    Ref<ui::TitleInfoSetter> _damageInfo;
    Ref<ui::TitleInfoSetter> _headshotsInfo;
    Ref<ui::TitleInfoSetter> _killsInfo;
    Ref<Button> _previousWeaponButton;
    Ref<Button> _nextWeaponButton;
    Ref<Button> _upgradeButton;
    Ref<Button> _equipButton;
    Ref<Button> _buyButton;
    Ref<Button> _notAvailableButton;
    Ref<Button> _limitedEventButton;
    /// The parent of the model, which keeps it centred.
    Ref<ui::ChildCentralizer> _weaponCentralizer;
    /// The model's stage: its camera, light and centralizer, placed out of sight of every other camera.
    Ref<SceneObject> _weaponStage;
    Ref<Camera> _weaponCamera;
    /// Shows the camera's picture over the whole overlay.
    Ref<Image> _weaponPicture;
    /// Where on the screen the model stands.
    Ref<RectTransform> _weaponFrame;
    Ref<RenderTexture> _weaponTexture;
    Ref<weapons::WeaponDownloadStatus> _weaponModelDownloadStatus;
    Ref<ui::TweenSequencer> _overlayDisplayAnimation;
    Ref<SceneObject> _currentWeaponSpawned;
    RoutineHandle _bundleWeaponRequester;
    Ref<WeaponUpgradeStatusView> _upgradeStatusView;
    Ref<Label> _upgradeStatusLabel;
    Ref<WeaponHistoryView> _weaponHistory;
    /// The details tabs; the second is the history.
    Ref<ui::UITabController> _detailsTabController;
    /// From the details to the history.
    Ref<ui::TweenSequencer> _detailsHistoryFader;
    Ref<bundles::DownloadableTexture> _weaponThumbnail;
    Ref<weapons::WeaponData> _currentWeapon;
    std::function<Ref<weapons::WeaponData>()> _playerEquippedWeapon;
    std::vector<Ref<weapons::WeaponData>> _allWeaponsSorted;
    /// Whether the list has been built: a tab with no weapons builds an empty one, and builds it only once.
    bool _sorted = false;
    int _selectedWeaponIndex = -1;
    std::shared_ptr<PlayerMetrics> _metrics;
};

}  // namespace karvex::profilehub
