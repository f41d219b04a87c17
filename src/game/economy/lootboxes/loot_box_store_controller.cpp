/*
 * Turns the loot box service's signals into what the player sees during a purchase: loading when
 * the request goes out, an error when the buy or the claim fails, and the rewards screen when the
 * claim succeeds. Construction subscribes and destruction dismisses, with a flag that stops a
 * second subscription in between. Pending boxes take a path of their own: a change in the
 * service's waiting receipts starts the rewards player, and the player's done signal ends that run
 * and lets the next one start.
 */
#include "game/economy/lootboxes/loot_box_store_controller.h"

#include "engine/sdk/monitoring.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"

namespace karvex::economy {
namespace {

void ReportError(const std::string& message) {
    sdk::Get<sdk::Monitoring>().LogMessage(message, sdk::Severity::Error);
}

}  // namespace

LootBoxStoreController::LootBoxStoreController(LootBoxService& lootBoxService, ui::WindowFactory& windowFactory,
                                               ui::PopupFactory& popupFactory)
    : _lootBoxService(&lootBoxService),
      _popupFactory(&popupFactory),
      _applyAndDeliverClaimableReceiptRewards(
          LootBoxUtils::CreateApplyAndDeliverClaimableReceiptRewards(windowFactory, popupFactory)),
      _collectRewardsPopupPlayer(&CollectRewardsPopupPlayer::Of(popupFactory)) {
    SubscribeEvents();
}

// The store screen keeps the controller while it lives; a screen torn down without its dismissal leaves no handler on
// the service behind.
LootBoxStoreController::~LootBoxStoreController() {
    Dismiss();
}

void LootBoxStoreController::SubscribeEvents() {
    // Subscribed twice, each purchase would open its popups twice; the service is gone only when the game shuts down.
    if (_isSubscribedToEvents || !_lootBoxService) return;
    _lootBoxService->OnLootBoxRequestSent.Subscribe(this, &LootBoxStoreController::OnLootBoxRequestSent);
    _lootBoxService->OnLootBoxBuyFail.Subscribe(this, &LootBoxStoreController::OnLootBoxBuyFail);
    _lootBoxService->OnLootBoxSuccessfulClaimed.Subscribe(this, &LootBoxStoreController::OnLootBoxSuccessfulClaimed);
    _lootBoxService->OnLootBoxClaimFail.Subscribe(this, &LootBoxStoreController::OnLootBoxClaimFail);
    _lootBoxService->OnLootBoxPendingReceiveReceiptsChange.Subscribe(this,
                                                                     &LootBoxStoreController::CollectPendingLootBoxes);
    _isSubscribedToEvents = true;
}

// The destructor runs this again after an explicit dismissal. The flag is cleared before the
// service is checked, so IsSubscribedToEvents is false even when the service has gone first, and
// SubscribeEvents can be called again afterwards.
void LootBoxStoreController::Dismiss() {
    _isSubscribedToEvents = false;
    if (!_lootBoxService) return;
    _lootBoxService->OnLootBoxRequestSent.UnsubscribeAll(this);
    _lootBoxService->OnLootBoxBuyFail.UnsubscribeAll(this);
    _lootBoxService->OnLootBoxSuccessfulClaimed.UnsubscribeAll(this);
    _lootBoxService->OnLootBoxClaimFail.UnsubscribeAll(this);
    _lootBoxService->OnLootBoxPendingReceiveReceiptsChange.UnsubscribeAll(this);
}

Ref<ui::ILoadingAndErrorPopup> LootBoxStoreController::LoadingErrorPopup() const {
    if (!_popupFactory) return {};
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(*_popupFactory);
}

void LootBoxStoreController::OnLootBoxRequestSent() {
    if (const auto popup = LoadingErrorPopup()) popup->ShowLoading(false);
}

void LootBoxStoreController::OnLootBoxBuyFail(const std::string& code) {
    if (const auto popup = LoadingErrorPopup()) popup->ShowError(code);
    // Outside the popup check, so a failure that comes after the popup factory has gone still
    // reaches monitoring.
    ReportError("Error in loot box buy: " + code);
}

void LootBoxStoreController::OnLootBoxClaimFail(const std::string& message) {
    if (const auto popup = LoadingErrorPopup()) popup->ShowError(message);
    ReportError("Error in loot box claim: " + message);
}

void LootBoxStoreController::OnLootBoxSuccessfulClaimed(const std::string&, const ClaimableReceipt& receipt,
                                                        const std::string& lootBoxID, const std::string&) {
    // Takes down the loading that OnLootBoxRequestSent put up before the rewards are presented.
    if (const auto popup = LoadingErrorPopup()) popup->Dismiss(true);
    // An unknown id falls back to the first box; with no box at all (definitions never came) the rewards show on the
    // screen's own background.
    const LootBoxData* data = _lootBoxService->GetLootBoxDataById(lootBoxID);
    // The look is checked apart from the box, because a box made while the asset table was empty
    // has data but no look.
    _applyAndDeliverClaimableReceiptRewards->ApplyAndPresentReward(
        receipt,
        data && data->lootBoxItemData ? data->lootBoxItemData->LootBoxRewardScreenBackgroundName : std::string(),
        LootBoxBundleProvider::LootBoxBundleName, {}, true);
}

void LootBoxStoreController::CollectPendingLootBoxes() {
    // A change raised during a run is dropped here, not queued: the flag stays set until
    // OnDoneDisplayLootBox.
    if (_isCollectingPendingRewards || !_collectRewardsPopupPlayer) return;
    _collectRewardsPopupPlayer->CollectPendingLootBoxes();
    // Handler and flag are both in place before Play. Should a run end inside Play, a flag set
    // after it would stay true and block each later collection.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Subscribe(this, &LootBoxStoreController::OnDoneDisplayLootBox);
    _isCollectingPendingRewards = true;
    _collectRewardsPopupPlayer->Play("");
}

// Each run subscribes anew, so the handler goes at the end of the run; left in place, it would be
// called twice after the second one.
void LootBoxStoreController::OnDoneDisplayLootBox() {
    // Raised by the player itself, which is therefore there.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
    _isCollectingPendingRewards = false;
}

}  // namespace karvex::economy
