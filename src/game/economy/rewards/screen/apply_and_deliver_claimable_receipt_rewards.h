#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/screen/reward_view_controller.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::liveevents {
class AsyncBundleDownloaderViewController;
}

namespace karvex::home {
class TopBarView;
}

namespace karvex::ui {
class WindowView;
}

namespace karvex::economy {

class RewardsScreenPopupView;

/// Grants a receipt that the server has already granted, and shows all of it at once on the rewards screen, in at
/// most two rows over a picture from a content bundle. The currencies fly into the top bar once it closes.
///     rewards.ApplyAndPresentReward(receipt, "lootbox-background-1", "loot-box", onClose, true);
class ApplyAndDeliverClaimableReceiptRewards : public Tracked {
public:
    ApplyAndDeliverClaimableReceiptRewards(ui::LazyViewReference<RewardsScreenPopupView> rewardScreenLazyViewReference,
                                           ui::LazyViewReference<home::TopBarView> topBarLazyViewReference,
                                           const store::ProfileRewardApplier& profileRewardApplier,
                                           bundles::DownloaderHandle bundleDownloader);
    ~ApplyAndDeliverClaimableReceiptRewards() override;

    /// Run after the screen is dismissed: each presentation replaces it with its own top-bar feedback and `onClose`.
    Signal<> OnPlayCurrencyRewardsAnimation;

    /// `onClose` may be empty. `showCurrenciesFeedback` has the top bar count the receipt's currencies up afterwards.
    void ApplyAndPresentReward(const ClaimableReceipt& receipt, const std::string& backgroundAssetName,
                               const std::string& bundleName, std::function<void()> onClose,
                               bool showCurrenciesFeedback);
    /// As a dismissal.
    void Dispose();

    /// The rows and views made, for the rewards screen's tests.
    int MaxRewardsPerRow() const { return _maxRewardsPerRow; }
    const std::vector<std::unique_ptr<RewardViewController>>& RewardViewControllers() const {
        return _rewardsViewController;
    }
    const std::vector<Ref<SceneObject>>& RewardsRows() const { return _rewardsRows; }

    /// How many views the receipt makes, its unknown boosts dropped.
    static int CountRewards(const ClaimableReceipt& receipt, int patterns, int decals);
    /// The row of the view of that index: the second once the first holds half.
    static int RowOf(int index, int rewardCount, int maxRewardsPerRow);

private:
    void AddView(RewardViewController::ViewData data, const char* jackpotKey);
    void AddItemView(RewardType type, const std::string& id,
                     const std::optional<ClaimableReceipt::CompensationReceipt>& compensation, const char* jackpotKey);
    void OnScreenDismissed();
    void OnWillDismiss(ui::WindowView& window);
    void CleanUp();
    void LoadBackground(const std::string& backgroundAssetName, const std::string& bundleName);

    ui::LazyViewReference<RewardsScreenPopupView> _rewardScreenLazyViewReference;
    ui::LazyViewReference<home::TopBarView> _topBarLazyViewReference;
    bundles::DownloaderHandle _bundleDownloader;
    store::ProfileRewardApplier _profileRewardApplier;
    CurrencyBundleProvider _currencyBundleProvider;
    std::vector<std::unique_ptr<RewardViewController>> _rewardsViewController;
    core::TagLogger _logger{"rewards-screen", "view controller"};
    int _currentRewardIndex = 0;
    int _maxRewardsPerRow = 1;
    int _rewardCount = 0;
    std::vector<Ref<SceneObject>> _rewardsRows;
    OrderedMap<std::string, bool> _jackpots;
    RewardVisualSelector::RewardAnimation _defaultAnimation;
    /// None unless a background is waiting for its bundle to arrive.
    std::unique_ptr<liveevents::AsyncBundleDownloaderViewController> _backgroundDownload;
    bool _presenting = false;
};

}  // namespace karvex::economy
