/*
 * Picks the right Setup call and picture loader for one reward by its type, and owns that loader
 * until the end. A boost's loader is made in the constructor, those of weapons, gear and bullets
 * in Present, while a currency needs none because its sprite comes straight from the provider.
 * Present then adds the compensation and jackpot looks and starts the animation. Dismiss and the
 * destructor both end in Dispose, which stops the loaders and destroys the view.
 */
#include "game/economy/rewards/screen/reward_view_controller.h"

#include <utility>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/rewards/screen/reward_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

// Walks the list and returns the first boost with that id, or an empty reference if there is none.
Ref<gear::TemporaryBoostData> FindBoost(const std::string& id) {
    for (const Ref<gear::TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts()) {
        if (boost->UniqueId() == id) return boost;
    }
    return {};
}

}  // namespace

RewardViewController::RewardViewController(core::TagLogger logger, const Ref<RewardView>& rewardView,
                                           const CurrencyBundleProvider& currencyBundleProvider, ViewData viewData)
    : _logger(std::move(logger)),
      _rewardView(rewardView),
      _currencyBundleProvider(currencyBundleProvider),
      _viewData(std::move(viewData)) {
    // Reads the member and not the parameter, which has been moved from by now.
    if (_viewData.Type != RewardType::TemporaryBoost) return;
    // An unknown id leaves the controller empty, and Present checks for that before using it.
    if (const Ref<gear::TemporaryBoostData> boost = FindBoost(_viewData.ItemId)) {
        _temporaryBoostThumbnailFromBundleViewController =
            std::make_unique<bundles::TemporaryBoostThumbnailFromBundleViewController>(
                _logger, _rewardView->TemporaryBoostThumbnailFromBundleView(), boost);
    }
}

RewardViewController::~RewardViewController() {
    Dispose();
}

// The order matters after the switch. SetupJackpot looks at the bold label, which the type's Setup
// method may have turned on, and at the flag of SetupCompensation, so it comes after both. The
// animation reads all of it and comes last.
void RewardViewController::Present() {
    RewardView& view = *_rewardView;
    switch (_viewData.Type) {
        case RewardType::Weapon: {
            _thumbnailController = std::make_unique<bundles::WeaponThumbnailFromBundleViewController>(
                _logger, view.WeaponThumbnailFromBundleView(), _viewData.ItemId);
            _thumbnailController->Present();
            const Ref<weapons::WeaponData> weapon = bundles::GetItemData::GetWeaponFromId(_viewData.ItemId);
            // An id that is not found gives an empty name instead of a failure.
            view.SetupWeaponOrGear(weapon ? ToUpper(weapon->Title()) : std::string());
            break;
        }
        case RewardType::Gear: {
            _thumbnailController = std::make_unique<bundles::GearThumbnailFromBundleViewController>(
                _logger, view.GearThumbnailFromBundleView(), _viewData.ItemId);
            _thumbnailController->Present();
            const Ref<gear::GearData> gear = bundles::GetItemData::GetGearFromId(_viewData.ItemId);
            view.SetupWeaponOrGear(gear ? ToUpper(gear->Title()) : std::string());
            break;
        }
        case RewardType::Currency:
            view.SetupCurrency(_currencyBundleProvider.GetThumbnailSprite(_viewData.CurrencyName), _viewData.Text);
            break;
        case RewardType::TemporaryBoost:
            // The reference returned by FindBoost lives until this call is over, which is long
            // enough because the view does not keep the pointer.
            view.SetupTemporaryBoost(FindBoost(_viewData.ItemId).Get(), _viewData.Text);
            if (_temporaryBoostThumbnailFromBundleViewController) {
                _temporaryBoostThumbnailFromBundleViewController->Present();
            }
            break;
        case RewardType::SpecialBullet: {
            _thumbnailController = std::make_unique<bundles::SpecialBulletThumbnailFromBundleViewController>(
                _logger, view.SpecialBulletThumbnailFromBundleView(), _viewData.ItemId);
            _thumbnailController->Present();
            const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(_viewData.ItemId);
            // The title goes in as it is, since SetupSpecialBullet makes the capitals itself.
            view.SetupSpecialBullet(bullet ? bullet->Title() : std::string(), _viewData.Text);
            break;
        }
    }
    // The value alone decides whether there is a compensation; the currency name only selects its
    // two sprites.
    if (!_viewData.CompensationValue.empty()) {
        view.SetupCompensation(_viewData.CompensationValue,
                               _currencyBundleProvider.GetThumbnailSprite(_viewData.CompensationCurrencyName),
                               _currencyBundleProvider.GetIconSprite(_viewData.CompensationCurrencyName));
    }
    if (_viewData.IsJackpot) view.SetupJackpot();
    view.ShowAndPlayAnimation(_viewData.RewardAnimation, _viewData.Index);
}

void RewardViewController::Dismiss() {
    Dispose();
}

// Can run twice, by Dismiss and then by the destructor. The first run empties both controller
// pointers, so the loop finds nothing to dismiss in the second.
void RewardViewController::Dispose() {
    for (std::unique_ptr<bundles::ThumbnailFromBundleViewController>* controller :
         {&_temporaryBoostThumbnailFromBundleViewController, &_thumbnailController}) {
        // Dismissed before the view's object is destroyed below, while the picture each loader
        // works on still exists.
        if (*controller) (*controller)->Dismiss();
        controller->reset();
    }
    if (_rewardView) Destroy(_rewardView->GetSceneObject());
}

}  // namespace karvex::economy
