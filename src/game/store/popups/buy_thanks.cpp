#include "game/store/popups/buy_thanks.h"

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "game/app/app.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::store {
namespace {

std::string AmountsOf(const IapReward& reward) {
    std::vector<std::string> amounts;
    const auto add = [&](const std::string& icon, std::int64_t amount) {
        if (amount > 0) amounts.push_back("[icon=" + icon + "] +" + core::FormattedString(amount));
    };
    add("gold", reward.Gold);
    add("diamond", UiHardCurrencyMultiplier::GetDisplayValue(std::int64_t{reward.Gems}));
    add("token", reward.Tokens);
    return Join(amounts, "    ");
}

void ShowIfAny(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
    core::SetActive(label, !text.empty());
}

}  // namespace

KARVEX_COMPONENT(BuyThanks);
KARVEX_COMPONENT(SoftCurrencyExplanationPopUp);

void BuyThanks::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_popupTitleLabel", _popupTitleLabel);
    fields.Required("_itemTitleLabel", _itemTitleLabel);
    fields.Required("_itemNoteLabel", _itemNoteLabel);
    fields("_amountsLabel", _amountsLabel);
    fields("_defaultTitleKey", _defaultTitleKey);
}

void BuyThanks::Show(const std::string& content, const std::string& note, std::function<void()> dismissed,
                     const std::optional<std::string>& title) {
    PopupView::Show();
    const std::string titleKey = title.value_or(_defaultTitleKey);
    if (_popupTitleLabel && !titleKey.empty()) _popupTitleLabel->SetKey(titleKey);
    _itemTitleLabel->SetText(content);
    ShowIfAny(_itemNoteLabel, note);
    ShowIfAny(_amountsLabel, "");
    // A purchase that was still being thanked for goes on too.
    _dismissed = [earlier = std::move(_dismissed), dismissed = std::move(dismissed)] {
        if (earlier) earlier();
        if (dismissed) dismissed();
    };
}

void BuyThanks::ShowNew(const std::string& content, const std::string& note, std::function<void()> dismissed,
                        const std::optional<std::string>& title, const StoreItemPackData* data) {
    if (!data) return Show(content, note, std::move(dismissed), title);
    IapReward reward(*data);
    reward.Gold = data->TotalSoftCurrency();
    reward.Gems = static_cast<int>(data->TotalHardCurrency());
    reward.Tokens = static_cast<int>(data->TotalPvpCurrency());
    ShowReward(content, note, std::move(dismissed), title, reward);
}

void BuyThanks::ShowReward(const std::string& content, const std::string& note, std::function<void()> dismissed,
                           const std::optional<std::string>& title, const IapReward& reward) {
    // TODO(economy): have the collect-rewards player present the reward instead, and run `dismissed` at its end.
    Show(content, note, std::move(dismissed), title);
    ShowIfAny(_amountsLabel, AmountsOf(reward));
}

void BuyThanks::OnDisable() {
    const std::function<void()> dismissed = std::exchange(_dismissed, nullptr);
    PopupView::OnDisable();
    if (dismissed && App::IsValid()) dismissed();
}

void SoftCurrencyExplanationPopUp::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("OnShopClick", &SoftCurrencyExplanationPopUp::OnShopClick);
}

void SoftCurrencyExplanationPopUp::OnShopClick() {
    // TODO(store): tell the pack store's analytics that it is opened from the coin explanation.
    ShopClick();
}

}  // namespace karvex::store
