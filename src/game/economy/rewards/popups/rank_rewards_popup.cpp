#include "game/economy/rewards/popups/rank_rewards_popup.h"

#include <utility>

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/store/multipliers.h"

namespace karvex::economy {

using localization::Localization;

KARVEX_COMPONENT(RewardsPopup);
KARVEX_COMPONENT(RankRewardsPopup);

void RewardsPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("OnCollect", &RewardsPopup::OnCollect);
}

void RewardsPopup::Show(std::function<void()> onCollect) {
    Show();
    OnCollectAction.Clear();
    if (onCollect) OnCollectAction.Subscribe(this, std::move(onCollect));
}

void RewardsPopup::OnCollect() {
    Dismiss(false);
    OnCollectAction();
}

void RankRewardsPopup::Describe(Fields& fields) {
    RewardsPopup::Describe(fields);
    fields("_labelInfo", _labelInfo);
    fields.Required("_labelDiamonds", _labelDiamonds);
    fields.Required("_labelCoins", _labelCoins);
}

void RankRewardsPopup::Show(int diamonds, std::int64_t coins, int position, std::function<void()> onCollect) {
    RewardsPopup::Show(std::move(onCollect));
    // Grouped in thousands as the language writes them, like every amount that a screen shows, and never shortened
    // to a big-number suffix.
    _labelCoins->SetText(Localization::Format("SoftCurrency", localization::Number(coins)));
    _labelDiamonds->SetText(Localization::Format(
        "HardCurrency", localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{diamonds}))));
    // A position past 999 is grouped too, as the game writes every number on screen.
    if (_labelInfo) _labelInfo->SetText(Localization::Format("TournamentPosition", localization::Number(position)));
}

}  // namespace karvex::economy
