#pragma once

#include <memory>
#include <string>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/base_view_controller.h"
#include "game/economy/rewards/screen/reward_visual_selector.h"

namespace karvex::bundles {
class ThumbnailFromBundleViewController;
}

namespace karvex::economy {

class RewardView;

// Over int, as every enumeration of ours is: it is neither stored nor sent, so its width is moot.
KARVEX_ENUM(RewardType, Weapon, Gear, Currency, TemporaryBoost, SpecialBullet);

/// Fills one reward view of the rewards screen and starts its animation; its end destroys the view. The currency
/// pictures come from the currency bundle provider, which needs no instance.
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

    RewardViewController(core::TagLogger logger, const Ref<RewardView>& rewardView, ViewData viewData);
    ~RewardViewController() override;

    void Present() override;
    void Dismiss() override;
    void Dispose();

    const ViewData& Data() const { return _viewData; }
    const Ref<RewardView>& View() const { return _rewardView; }

private:
    core::TagLogger _logger;
    Ref<RewardView> _rewardView;
    ViewData _viewData;
    /// Only a reward whose picture comes with a bundle (a boost, weapon, gear or bullet) has one: not the boost's
    /// alone, since every bundled picture waits for its bundle the same way.
    std::unique_ptr<bundles::ThumbnailFromBundleViewController> _thumbnailController;
};

}  // namespace karvex::economy
