#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/enum_over.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/base_view_controller.h"
#include "game/economy/rewards/screen/reward_visual_selector.h"

namespace karvex::bundles {
class ThumbnailFromBundleViewController;
}

namespace karvex::economy {

class CurrencyBundleProvider;
class RewardView;

KARVEX_ENUM_OVER(RewardType, std::uint8_t, Weapon, Gear, Currency, TemporaryBoost, SpecialBullet);

/// Fills one reward view of the rewards screen and starts its animation; its end destroys the view.
class RewardViewController : public ui::IViewController {
public:
    struct ViewData {
        int Index = 0;
        std::string ItemId;
        /// "hardCurrency", "pvpCurrency", "softCurrency" or a generic currency's name.
        std::string CurrencyName;
        std::string Text;
        RewardType Type = RewardType::Weapon;
        RewardVisualSelector::RewardAnimation RewardAnimation;
        bool IsJackpot = false;
        /// "PvpCurrency", "SoftCurrency" or "HardCurrency" for an item that came with a compensation.
        std::string CompensationCurrencyName;
        std::string CompensationValue;
    };

    /// The provider must outlive it.
    RewardViewController(core::TagLogger logger, const Ref<RewardView>& rewardView,
                         const CurrencyBundleProvider& currencyBundleProvider, ViewData viewData);
    ~RewardViewController() override;

    void Present() override;
    void Dismiss() override;
    void Dispose();

    const ViewData& Data() const { return _viewData; }
    const Ref<RewardView>& View() const { return _rewardView; }

private:
    core::TagLogger _logger;
    Ref<RewardView> _rewardView;
    const CurrencyBundleProvider& _currencyBundleProvider;
    /// Only for a boost that the game knows.
    std::unique_ptr<bundles::ThumbnailFromBundleViewController> _temporaryBoostThumbnailFromBundleViewController;
    ViewData _viewData;
    /// The loader of a weapon's, gear's or bullet's picture, kept so that its end stops it: left to run, a download
    /// that finishes after the view is gone would draw into a destroyed view.
    std::unique_ptr<bundles::ThumbnailFromBundleViewController> _thumbnailController;
};

}  // namespace karvex::economy
