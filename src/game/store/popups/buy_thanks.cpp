/*
 * Thanks the player for a purchase and runs the caller's callback once the thanks are over. A
 * plain thank-you appears in this popup and finishes in OnDisable; a pack's goes through the popup
 * factory's rewards player and finishes in CollectRewardsFinished. Both routes take the callback
 * out of `_dismissed` before running it, so whichever comes first leaves nothing for the other. A
 * second, smaller popup explains soft currency and can lead to the shop.
 */
#include "game/store/popups/buy_thanks.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::store {
namespace {

// An empty text hides the label's whole object, so that the layout pass in Show need not leave
// room for it.
void ShowIfAny(const Ref<Label>& label, const std::string& text) {
    label->SetText(text);
    label->GetSceneObject().SetActive(!text.empty());
}

}  // namespace

KARVEX_COMPONENT(BuyThanks);
KARVEX_COMPONENT(SoftCurrencyExplanationPopUp);

void BuyThanks::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_popupTitleLabel", _popupTitleLabel);
    fields.Required("_itemTitleLabel", _itemTitleLabel);
    fields.Required("_itemNoteLabel", _itemNoteLabel);
    fields("_defaultTitleKey", _defaultTitleKey);
}

// `title` is a localization key, while `content` and `note` are shown as given. Without a title
// the default key applies; if the resulting key is empty, the title label keeps its text.
void BuyThanks::Show(const std::string& content, const std::string& note, std::function<void()> dismissed,
                     const std::optional<std::string>& title) {
    PopupView::Show();
    const std::string titleKey = title.value_or(_defaultTitleKey);
    if (_popupTitleLabel && !titleKey.empty()) _popupTitleLabel->SetKey(titleKey);
    _itemTitleLabel->SetText(content);
    ShowIfAny(_itemNoteLabel, note);
    // Comes after the note is shown or hidden, since that changes what there is to lay out.
    if (const Ref<ui::UIDistribute> layout = GetComponentInChildren<ui::UIDistribute>(true)) layout->Reposition();
    KeepUntilDismissed(std::move(dismissed));
}

// Chains callbacks instead of replacing them: if A is still waiting when B is thanked, closing
// runs A, then B.
void BuyThanks::KeepUntilDismissed(std::function<void()> dismissed) {
    // A purchase that was still being thanked for goes on too.
    _dismissed = [earlier = std::move(_dismissed), dismissed = std::move(dismissed)] {
        if (earlier) earlier();
        if (dismissed) dismissed();
    };
}

void BuyThanks::ShowNew(const std::string& content, const std::string& note, std::function<void()> dismissed,
                        const std::optional<std::string>& title, const StoreItemPackData* data) {
    if (!data) return Show(content, note, std::move(dismissed), title);
    // A pack's thanks name its currencies and weapons; its other items are not listed.
    IapReward reward(*data);
    reward.Gears.clear();
    reward.Gold = data->TotalSoftCurrency();
    reward.Gems = static_cast<int>(data->TotalHardCurrency());
    reward.Tokens = static_cast<int>(data->TotalPvpCurrency());
    ShowReward(content, note, std::move(dismissed), title, reward);
}

// Without a popup factory above it, this falls back to the plain thanks, the only case that uses
// `content` and `note`. Otherwise PopupView::Show is not called here, and the end is heard from
// the rewards player.
void BuyThanks::ShowReward(const std::string& content, const std::string& note, std::function<void()> dismissed,
                           const std::optional<std::string>& title, const IapReward& reward) {
    const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>(true);
    if (!popups) return Show(content, note, std::move(dismissed), title);

    KeepUntilDismissed(std::move(dismissed));
    auto& player = economy::CollectRewardsPopupPlayer::Of(*popups);
    // Dropping an earlier subscription first keeps a repeated call from being notified twice.
    player.OnDoneDisplayingRewards.Unsubscribe(this, &BuyThanks::CollectRewardsFinished);
    player.OnDoneDisplayingRewards.Subscribe(this, &BuyThanks::CollectRewardsFinished);
    _isPresentingRewards = true;
    const std::string titleKey = title.value_or(_defaultTitleKey);
    // The player is handed finished text, so the key is translated here. The callback,
    // subscription and flag are already in place should it finish during this call.
    player.CollectRewards(titleKey.empty() ? "" : localization::Localization::Get(titleKey),
                          {.weaponIds = reward.Weapons,
                           .gearIds = reward.Gears,
                           .temporaryBoosts = reward.TemporaryBoosts,
                           .hardCurrency = reward.Gems,
                           .pvpCurrency = reward.Tokens,
                           .softCurrency = reward.Gold});
}

void BuyThanks::CollectRewardsFinished() {
    if (const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>(true)) {
        economy::CollectRewardsPopupPlayer::Of(*popups).OnDoneDisplayingRewards.Unsubscribe(
            this, &BuyThanks::CollectRewardsFinished);
    }
    // Cleared once run: the player is shared, and a later presentation for another caller must not thank here again.
    if (!std::exchange(_isPresentingRewards, false)) return;
    // Emptied before the call, so a callback that starts new thanks can store its own without
    // losing it.
    if (const std::function<void()> dismissed = std::exchange(_dismissed, nullptr)) dismissed();
}

void BuyThanks::OnDisable() {
    // Taken before the base class closes the popup and run after it.
    const std::function<void()> dismissed = std::exchange(_dismissed, nullptr);
    PopupView::OnDisable();
    // Closed as the game shuts down, there is no purchase left to go on with.
    if (dismissed && App::IsValid()) dismissed();
}

void SoftCurrencyExplanationPopUp::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("shopRow", _shopRow);
    fields.Method("OnShopClick", &SoftCurrencyExplanationPopUp::OnShopClick);
}

void SoftCurrencyExplanationPopUp::SetShopShown(bool shown) {
    _shopRow->SetActive(shown);
}

void SoftCurrencyExplanationPopUp::OnShopClick() {
    analytics::PackStoreOpened(analytics::StoreOpenOption::CoinExplanationPopup);
    ShopClick();
}

}  // namespace karvex::store
