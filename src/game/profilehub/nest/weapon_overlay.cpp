#include "game/profilehub/nest/weapon_overlay.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/tasks/routine_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/layout/scene_fitters.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/profilehub/nest/weapons_tab.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_metrics.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(WeaponParameterView);
KARVEX_COMPONENT(WeaponHistoryView);
KARVEX_COMPONENT(WeaponDetailsOverlayView);

void WeaponParameterView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("progressBarForeground", _progressBarForeground);
    fields.Required("parameterValueLabel", _parameterValueLabel);
}

void WeaponParameterView::SetParameter(const std::string& formattedParameterValue,
                                       float parameterValueRelativeToGameBest) {
    _parameterValueLabel->SetText(formattedParameterValue);
    // A value and a maximum that are both 0 give no share at all: the bar is left empty.
    _progressBarForeground->SetFillAmount(
        std::isnan(parameterValueRelativeToGameBest) ? 0.F : parameterValueRelativeToGameBest);
}

void WeaponHistoryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("originCountryLabel", _originCountryLabel);
    fields.Required("yearLabel", _yearLabel);
    fields.Required("usageLabel", _usageLabel);
    fields.Required("weaponHistoryLabel", _weaponHistoryLabel);
    fields.Required("downloadableTexture", _downloadableTexture);
    fields.Required("originCountryFlagTexture", _originCountryFlagTexture);
}

void WeaponHistoryView::SetWeaponOriginDetails(const std::string& country, int year,
                                               const std::vector<std::string>& usages) {
    _originCountryLabel->SetText(ToUpper(country));
    _yearLabel->SetText(std::to_string(year));
    std::string joined;
    for (const std::string& usage : usages) joined += (joined.empty() ? "" : ", ") + usage;
    _usageLabel->SetText(ToUpper(joined));
}

void WeaponHistoryView::SetOriginCountryFlag(const Ref<Texture>& flag) {
    // An unset flag is hidden rather than drawn as an empty frame.
    _originCountryFlagTexture->GetSceneObject().SetActive(static_cast<bool>(flag));
    if (flag) _originCountryFlagTexture->SetTexture(flag);
}

void WeaponHistoryView::SetWeaponHistory(const std::string& longWeaponHistory) {
    _weaponHistoryLabel->SetText(longWeaponHistory);
}

void WeaponHistoryView::SetWeaponThumbnail(const Ref<weapons::WeaponData>& weapon) {
    _downloadableTexture->SetWeaponData(weapon);
}

void WeaponHistoryView::OnEnable() {
    _downloadableTexture->SetEnabled(true);
}

void WeaponHistoryView::OnDisable() {
    // Disabled as its scene is torn down, the view may have lost its picture first.
    if (_downloadableTexture) _downloadableTexture->SetEnabled(false);
}

void WeaponDetailsOverlayView::WeaponParamData::Describe(Fields& fields) {
    fields("weaponParamView", weaponParamView);
    fields("parameterType", parameterType);
    fields("parameterValueFormatter", parameterValueFormatter);
}

void WeaponDetailsOverlayView::WeaponParamData::SetParameterValue(const weapons::Params& weaponParams,
                                                                  const weapons::Params& gameBestParams) const {
    // A row authored without its view has nothing to fill; a parameter the weapon does not carry reads 0.
    if (!weaponParamView) return;
    const float value = weaponParams.GetParamValue(parameterType).value_or(0);
    const float best = gameBestParams.GetParamValue(parameterType).value_or(0);
    weaponParamView->SetParameter(Localization::Format(parameterValueFormatter, value),
                                  std::min(value, best) / std::max(value, best));
}

void WeaponDetailsOverlayView::Describe(Fields& fields) {
    DezivesNestOverlayView::Describe(fields);
    fields("weaponParamData", _weaponParamData);
    fields.Required("weaponParamFireRate", _weaponParamFireRate);
    fields.Required("paramsRepositioner", _paramsRepositioner);
    fields.Required("weaponInfo", _weaponInfo);
    fields.Required("weaponTierLabel", _weaponTierLabel);
    fields.Required("damageInfo", _damageInfo);
    fields.Required("headshotsInfo", _headshotsInfo);
    fields.Required("killsInfo", _killsInfo);
    fields.Required("previousWeaponButton", _previousWeaponButton);
    fields.Required("nextWeaponButton", _nextWeaponButton);
    fields.Required("upgradeButton", _upgradeButton);
    fields.Required("equipButton", _equipButton);
    fields.Required("buyButton", _buyButton);
    fields.Required("notAvailableButton", _notAvailableButton);
    fields.Required("limitedEventButton", _limitedEventButton);
    fields.Required("weaponCentralizer", _weaponCentralizer);
    fields.Required("weaponStage", _weaponStage);
    fields.Required("weaponCamera", _weaponCamera);
    fields.Required("weaponPicture", _weaponPicture);
    fields.Required("weaponFrame", _weaponFrame);
    fields.Required("weaponModelDownloadStatus", _weaponModelDownloadStatus);
    fields.Required("overlayDisplayAnimation", _overlayDisplayAnimation);
    fields.Required("upgradeStatusView", _upgradeStatusView);
    fields.Required("upgradeStatusLabel", _upgradeStatusLabel);
    fields.Required("weaponHistory", _weaponHistory);
    fields.Required("detailsTabController", _detailsTabController);
    fields.Required("detailsHistoryFader", _detailsHistoryFader);
    fields.Required("weaponThumbnail", _weaponThumbnail);
}

namespace {

/// Far below the scene and every other stage, so that no other camera sees the model or its background.
constexpr Vector3 StagePlace{0, -160, 0};
/// The share of its frame that the model fills, so that it never touches the frame's edges.
constexpr float FrameFill = 0.85F;

}  // namespace

void WeaponDetailsOverlayView::OnCreate() {
    // The stage leaves the interface, whose space is the screen's pixels, for a place of its own in the world.
    _weaponStage->GetTransform().SetParent(nullptr, false);
    _weaponStage->GetTransform().SetPosition(StagePlace);
    _weaponStage->SetActive(GetSceneObject().ActiveInHierarchy());
}

void WeaponDetailsOverlayView::OnStart() {
    _previousWeaponButton->Clicked.Subscribe(this, &WeaponDetailsOverlayView::OnPreviousClicked);
    _nextWeaponButton->Clicked.Subscribe(this, &WeaponDetailsOverlayView::OnNextClicked);
    _upgradeButton->Clicked.Subscribe(this, [this] {
        if (OnUpgradeClicked.HasSubscribers()) OnUpgradeClicked();
    });
    const auto buy = [this] {
        if (OnBuyClicked.HasSubscribers()) OnBuyClicked(_currentWeapon);
    };
    _buyButton->Clicked.Subscribe(this, buy);
    _limitedEventButton->Clicked.Subscribe(this, buy);
    _equipButton->Clicked.Subscribe(this, [this] {
        if (OnEquipClicked.HasSubscribers()) OnEquipClicked(_currentWeapon);
    });
}

void WeaponDetailsOverlayView::OnDestroy() {
    if (_weaponStage) Destroy(*_weaponStage);
    if (_weaponTexture) Destroy(_weaponTexture);
}

void WeaponDetailsOverlayView::OnEnable() {
    _weaponStage->SetActive(true);
    _detailsTabController->OnSelectedTabChanged.Subscribe(this, &WeaponDetailsOverlayView::OnSelectedTabChanged);
    if (_currentWeapon) UpdateWeaponInternal(_currentWeapon);
}

void WeaponDetailsOverlayView::OnDisable() {
    // Disabled as its scene is torn down, the overlay may have lost these first.
    if (_weaponStage) _weaponStage->SetActive(false);
    if (_detailsTabController) _detailsTabController->OnSelectedTabChanged.UnsubscribeAll(this);
}

void WeaponDetailsOverlayView::OnSelectedTabChanged(ui::UITab& tab, int index) {
    // The tab controller only reports the tap; its listener makes the tapped tab the current one.
    _detailsTabController->SetCurrentSelectedTab(&tab);
    if (index == 1) {
        _detailsHistoryFader->PlayForward();
        UpdateThumbnailDownloadView();
    } else {
        _detailsHistoryFader->PlayReverse();
    }
}

void WeaponDetailsOverlayView::UpdateThumbnailDownloadView() {
    _weaponThumbnail->SetEnabled(false);
    _weaponThumbnail->SetWeaponData(_currentWeapon);
    _weaponThumbnail->SetEnabled(true);
}

void WeaponDetailsOverlayView::InitializeOverlay(WeaponCategorySorter& categorySorter,
                                                 std::function<Ref<weapons::WeaponData>()> selectedWeapon,
                                                 const Ref<weapons::WeaponData>& weapon,
                                                 std::shared_ptr<PlayerMetrics> metrics) {
    _detailsTabController->GetSceneObject().SetActive(DezivesNestConfig::Get().WeaponHistoryEnabled);
    if (!_sorted) {
        _allWeaponsSorted = categorySorter.GetWeaponsOrderedByTierAndCategory();
        _sorted = true;
    }
    _playerEquippedWeapon = std::move(selectedWeapon);
    _metrics = std::move(metrics);
    const auto found = std::ranges::find(_allWeaponsSorted, weapon);
    _selectedWeaponIndex = found == _allWeaponsSorted.end() ? -1 : static_cast<int>(found - _allWeaponsSorted.begin());
    _overlayDisplayAnimation->PlayForward();
    UpdateWeaponInternal(weapon);
    SetBackground();
}

void WeaponDetailsOverlayView::SetBackground() {
    const Ref<SceneObject> background = ToggleBackground(false);
    if (!background) return;
    if (const Ref<ui::FullScreen3dBackgroundSetter> setter =
            background->GetComponent<ui::FullScreen3dBackgroundSetter>()) {
        // The plane lies in its own x-z plane. Held under the camera with its face turned to it, it turns with the
        // camera as that aims at each weapon, and the setter only places and sizes it.
        Transform& plane = background->GetTransform();
        if (plane.Parent().Get() != &_weaponCamera->GetTransform()) {
            plane.SetParent(_weaponCamera->GetTransform(), false);
            plane.SetLocalRotation(Quaternion::Euler(-90, 0, 0));
        }
        setter->SetCam(_weaponCamera);
        setter->SetAspect();
    }
}

void WeaponDetailsOverlayView::OnUpdate() {
    FitWeaponPicture();
    FrameWeapon();
}

void WeaponDetailsOverlayView::FitWeaponPicture() {
    FitCameraPicture(*_weaponPicture, *_weaponCamera, _weaponTexture);
}

void WeaponDetailsOverlayView::FrameWeapon() {
    // The centralizer keeps the model's middle at its own place, so the camera looks at that place; the view is as
    // wide as the model's length and height need to fill the frame's share of the picture.
    Transform& eye = _weaponCamera->GetTransform();
    const Vector3 target = _weaponCentralizer->GetTransform().Position();
    const Vector3 size = _currentWeaponSpawned
                             ? _weaponCentralizer->GetEncapsulatingBounds(_currentWeaponSpawned->GetTransform()).Size()
                             : Vector3{1, 0.3F, 1};
    const Rect screen = _weaponPicture->GetComponent<RectTransform>()->ScreenRect();
    const Rect frame = _weaponFrame->ScreenRect();
    // Before the first layout pass the picture and its frame have no size yet: the camera waits for the next pass.
    if (screen.width <= 0 || screen.height <= 0 || frame.width <= 0 || frame.height <= 0) return;
    const float distance = std::max(Vector3::Distance(eye.Position(), target), 0.01F);
    const float aspect = screen.width / screen.height;
    const float halfLength = std::max({size.x, size.z, 0.01F}) / 2;
    const float halfHeight = std::max(size.y, 0.01F) / 2;
    const float shareX = FrameFill * frame.width / screen.width;
    const float shareY = FrameFill * frame.height / screen.height;
    const float tanHalfView = std::max(halfLength / (shareX * distance) / aspect, halfHeight / (shareY * distance));
    _weaponCamera->fieldOfView = 2 * std::atan(tanHalfView) * RadiansToDegrees;
    // The camera turns away from the model by as much as the frame's middle lies from the picture's.
    const Vector2 middle{(frame.Center().x - screen.x) / screen.width * 2 - 1,
                         (frame.Center().y - screen.y) / screen.height * 2 - 1};
    const Vector3 look{middle.x * tanHalfView * aspect, middle.y * tanHalfView, 1};
    eye.SetRotation(Quaternion::LookRotation(target - eye.Position()) * Quaternion::LookRotation(look).Inverse());
}

void WeaponDetailsOverlayView::UpdateWeaponInternal(const Ref<weapons::WeaponData>& weapon) {
    _currentWeapon = weapon;
    _weaponModelDownloadStatus->SetSelectedWeapon(weapon);
    ResetOverlay();
    // Given no weapon (one no longer in the profile), the overlay stays reset: no buttons, no model, no texts.
    if (!_currentWeapon) return;
    UpdateWeaponContextButtons();
    UpdateWeaponParams();
    UpdateWeaponInfo();
    SpawnWeapon();
    UpdateWeaponUpgradeStatus();
    UpdateWeaponHistoryView();
    OnWeaponSet(_currentWeapon);
}

void WeaponDetailsOverlayView::ResetOverlay() {
    _bundleWeaponRequester.Stop();
    for (const Ref<Button>& button :
         {_upgradeButton, _equipButton, _buyButton, _limitedEventButton, _notAvailableButton}) {
        button->GetSceneObject().SetActive(false);
    }
    // The details tab again, and the details in view: selecting the default tab reports no change of tab, so the
    // fader that the history tab played is put back to the details here.
    _detailsTabController->SelectDefaultTab();
    ResetTweenSequencer(_detailsHistoryFader);
    DestroySpawnedWeapon();
}

void WeaponDetailsOverlayView::UpdateWeaponContextButtons() {
    const weapons::WeaponData& weapon = *_currentWeapon;
    const Ref<weapons::WeaponData> equipped = _playerEquippedWeapon();
    const bool limited = weapon.IsCurrentLimitedTimeEventWeapon();
    if (weapon.Owned()) {
        if (equipped.Get() == &weapon) {
            _upgradeButton->GetSceneObject().SetActive(!weapon.Upgrades().IsAllMaxedOut());
        } else {
            _equipButton->GetSceneObject().SetActive(true);
        }
    } else if (weapon.Available()) {
        (limited ? _limitedEventButton : _buyButton)->GetSceneObject().SetActive(true);
    } else if (!limited) {
        _notAvailableButton->GetSceneObject().SetActive(true);
    }
}

void WeaponDetailsOverlayView::UpdateWeaponParams() {
    const weapons::Params upgraded = _currentWeapon->UpgradedParams();
    const weapons::Params maxed = _currentWeapon->AbsoluteMaxedParams();
    for (const WeaponParamData& row : _weaponParamData) row.SetParameterValue(upgraded, maxed);
    _weaponParamFireRate->SetActive(weapons::ArsenalScreenConfig::Get().ShowFireRate());
    _paramsRepositioner->RepositionNow();
}

void WeaponDetailsOverlayView::UpdateWeaponInfo() {
    _weaponInfo->SetTitle(_currentWeapon->Title());
    _weaponTierLabel->SetText("/ " + Localization::Format("WeaponTier", _currentWeapon->Tier()));
    _weaponInfo->SetInfo(DezivesNestConfig::Get().WeaponHistoryEnabled ? Localization::Get("NestWeaponDescription")
                                                                       : std::string());
    // Each float's own text, written with the language's decimal mark.
    _damageInfo->SetInfo(Format(App::GetCurrentCulture(), "{0}/{1}", _currentWeapon->UpgradedParams().Damage(),
                                _currentWeapon->AbsoluteMaxedParams().Damage()));
    // Shown before any initialization gave it metrics, the counts keep their authored text.
    if (!_metrics) return;
    const Ref<ui::TitleInfoSetter> kills = _killsInfo;
    const Ref<ui::TitleInfoSetter> headshots = _headshotsInfo;
    const std::string& id = _currentWeapon->UniqueId();
    // Both counts grouped by the language's rule, as every number the game shows. The answers may come after the
    // overlay has closed and its rows gone.
    _metrics->Get({std::make_shared<KillsByWeaponRequest>(id,
                                                          [kills](int count) {
                                                              if (kills) kills->SetInfo(localization::Number(count));
                                                          }),
                   std::make_shared<HeadShotsByWeaponRequest>(id, [headshots](int count) {
                       if (headshots) headshots->SetInfo(localization::Number(count));
                   })});
}

void WeaponDetailsOverlayView::SpawnWeapon() {
    _bundleWeaponRequester.Stop();
    DestroySpawnedWeapon();
    const Ref<weapons::WeaponData> weapon = _currentWeapon;
    // Ready content may still lack the model's template here, so the wait holds for both.
    _bundleWeaponRequester = StartRoutine(core::RoutineUtils::RunWhenConditionIsMet(
        [weapon] { return !weapon || (weapon->Request() && weapon->TemplateStore()); },
        [this, weapon] {
            if (weapon) ShowWeaponModel(weapon);
        }));
}

// The parts the arsenal adds to the model (its additional template) come with it, as they do on the weapon's stand.
void WeaponDetailsOverlayView::ShowWeaponModel(const Ref<weapons::WeaponData>& weapon) {
    _currentWeaponSpawned = Instantiate(weapon->TemplateStore(), _weaponCentralizer->GetTransform());
    SetupWeaponStore(weapon);
    if (const Ref<SceneObject> additional = weapon->AdditionalTemplateStore())
        Instantiate(additional, _currentWeaponSpawned->GetTransform());
    // Centred and framed in this frame already, not a frame later where it first stands.
    _weaponCentralizer->CacheMeshRenderers();
    _weaponCentralizer->Centralize(_currentWeaponSpawned->GetTransform());
    FrameWeapon();
}

void WeaponDetailsOverlayView::SetupWeaponStore(const Ref<weapons::WeaponData>& weapon) {
    const Ref<weapons::WeaponStore> store = _currentWeaponSpawned->GetComponent<weapons::WeaponStore>();
    // A model without a weapon stand is shown as it is.
    if (!store) return;
    store->SetShowGroundClip(false);
    store->SetData(weapon);
}

Ref<weapons::WeaponStore> WeaponDetailsOverlayView::SpawnedWeapon() const {
    return _currentWeaponSpawned ? _currentWeaponSpawned->GetComponent<weapons::WeaponStore>() : nullptr;
}

void WeaponDetailsOverlayView::DestroySpawnedWeapon() {
    if (_currentWeaponSpawned) DestroyImmediate(*_currentWeaponSpawned);
    _currentWeaponSpawned = nullptr;
    _weaponCentralizer->CacheMeshRenderers();
}

void WeaponDetailsOverlayView::ResetTweenSequencer(const Ref<ui::TweenSequencer>& sequencer) {
    sequencer->SetEnabled(false);
    sequencer->ResetToStart();
}

void WeaponDetailsOverlayView::UpdateWeaponUpgradeStatus() {
    const bool owned = _currentWeapon->Owned();
    _upgradeStatusLabel->GetSceneObject().SetActive(owned);
    _upgradeStatusView->GetSceneObject().SetActive(owned);
    if (!owned) return;
    const auto statistics = WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(*_currentWeapon);
    _upgradeStatusView->SetUpgradeStatus(statistics.SoftCurrencyUpgradesCompleted, statistics.PvpUpgradesCompleted);
    _upgradeStatusLabel->SetText(
        ToUpper(Localization::Get(_currentWeapon->Upgrades().IsAllMaxedOut() ? fullyUpgradedTag : upgradedTag)));
}

void WeaponDetailsOverlayView::UpdateWeaponHistoryView() {
    _weaponHistory->SetWeaponThumbnail(_currentWeapon);
    _weaponHistory->SetWeaponOriginDetails("USA", 1946, {"US Marines", "Irish Army"});
}

void WeaponDetailsOverlayView::SetSelectedWeaponIndex(int index) {
    const int count = static_cast<int>(_allWeaponsSorted.size());
    // With no weapon to page through, the buttons leave the weapon shown as it is.
    if (count == 0) return;
    if (index < 0) index = count - 1;
    if (index > count - 1) index = 0;
    _selectedWeaponIndex = index;
    UpdateWeaponInternal(_allWeaponsSorted[static_cast<std::size_t>(index)]);
}

void WeaponDetailsOverlayView::OnPreviousClicked() {
    SetSelectedWeaponIndex(_selectedWeaponIndex - 1);
}

void WeaponDetailsOverlayView::OnNextClicked() {
    SetSelectedWeaponIndex(_selectedWeaponIndex + 1);
}

void WeaponDetailsOverlayView::OnWillHide() {
    _weaponThumbnail->SetEnabled(false);
    _weaponModelDownloadStatus->SetSelectedWeapon(nullptr);
    ResetTweenSequencer(_overlayDisplayAnimation);
    ResetTweenSequencer(_detailsHistoryFader);
}

}  // namespace karvex::profilehub
