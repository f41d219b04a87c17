#pragma once

#include <memory>
#include <string>

#include "base/ref.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::economy {

class ApplyAndDeliverClaimableReceiptRewards;
class CollectRewardsPopupPlayer;
class LootBoxService;
struct ClaimableReceipt;

/// While the store is open, shows what a box purchase comes to: loading, an error, or the rewards screen.
class LootBoxStoreController : public Tracked {
public:
    LootBoxStoreController(LootBoxService& lootBoxService, ui::WindowFactory& windowFactory,
                           ui::PopupFactory& popupFactory);
    ~LootBoxStoreController() override;

    bool IsSubscribedToEvents() const { return _isSubscribedToEvents; }
    void SubscribeEvents();
    /// Stops following the purchases.
    void Dismiss();

    void OnLootBoxRequestSent();
    void OnLootBoxBuyFail(const std::string& code);
    void OnLootBoxClaimFail(const std::string& message);
    void OnLootBoxSuccessfulClaimed(const std::string& claimableID, const ClaimableReceipt& receipt,
                                    const std::string& lootBoxID, const std::string& lootBoxVisualID);
    /// One collection at a time.
    void CollectPendingLootBoxes();
    void OnDoneDisplayLootBox();

private:
    /// Asked of the factory at each use, since the popup goes with the menus scene; none once the factory is gone.
    Ref<ui::ILoadingAndErrorPopup> LoadingErrorPopup() const;

    // The service may be gone first, when the whole game shuts down; the popup factory and the player go with the
    // menus scene, and an answer that arrives after them shows nothing.
    Ref<LootBoxService> _lootBoxService;
    Ref<ui::PopupFactory> _popupFactory;
    std::unique_ptr<ApplyAndDeliverClaimableReceiptRewards> _applyAndDeliverClaimableReceiptRewards;
    Ref<CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    bool _isCollectingPendingRewards = false;
    bool _isSubscribedToEvents = false;
};

}  // namespace karvex::economy
