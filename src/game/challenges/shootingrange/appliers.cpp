#include "game/challenges/shootingrange/appliers.h"

#include <algorithm>

#include "base/guard.h"
#include "base/numbers.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/save/save_collected.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shootingrange {

ui::LazyViewReference<home::TopBarView> TopBarReference() {
    return ui::LazyViewReference<home::TopBarView>([] {
        const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>(true);
        // No presenter stands before the menus are made (the client on its own has none); the appliers then leave
        // the bar alone.
        if (!presenter) return Ref<home::TopBarView>();
        return presenter->WindowFactory().Get<home::TopBarView>();
    });
}

CostApplyer::CostApplyer(Component& routineHost, ui::LazyViewReference<home::TopBarView> topBarView,
                         bool hideTopBarAtEnd)
    : _topBarView(std::move(topBarView)), _routineHost(&routineHost), _hideTopBarAtEnd(hideTopBarAtEnd) {}

void CostApplyer::Apply(const CostData& costData, std::function<void()> onFinish) {
    _onFinish = std::move(onFinish);
    const Ref<home::TopBarView> topBar = _topBarView.Value();
    // A scene whose presenter has no top bar (a level loaded on its own) still takes the charge.
    if (topBar) topBar->Show();
    profile::Profile& user = App::User();
    // The server has charged already; the local balance only follows. It stops at nothing: a device whose balance
    // lags the server's (a purchase not yet synced) would otherwise hold and show a negative gem count.
    user.SetHardCurrency(std::max(0, user.HardCurrency() - costData.HardCurrencyCost));
    const bool locked = home::TopBarView::Locked();
    home::TopBarView::SetLocked(false);
    home::TopBarView::SetLocked(locked);
    // With its host gone (the scene is being left) no routine could run, so the caller is told at once.
    if (!_hideTopBarAtEnd || !_routineHost) {
        if (auto finish = std::exchange(_onFinish, {})) finish();
        return;
    }
    _routineHost->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(timeToHideTopBar, Guard(this, [this, topBar] {
                                                                           if (topBar) topBar->Dismiss(false);
                                                                           if (auto finish =
                                                                                   std::exchange(_onFinish, {}))
                                                                               finish();
                                                                       })));
}

Reward RewardCreator::CreateReward(const ShootingRangeChallenge& challenge) const {
    const PrizesToCollect& collect = challenge.PrizesToCollect;
    const AccumulatedPrizes& accumulated = challenge.AccumulatedPrizes;
    Reward reward;
    // Truncated toward zero; a product past the 64-bit range stays at its end rather than wrapping into a loss.
    reward.Gold = SaturatingCast<std::int64_t>(static_cast<float>(collect.Gold) *
                                               App::IapSoftCurrencyMultiplier().GetMultiplier());
    reward.Gems = accumulated.Gems;
    reward.CashBackGems = collect.Gems - accumulated.Gems;
    reward.PvpTokens = collect.PvpTokens;
    for (const WeaponPrize& prize : collect.WeaponPrizes) reward.WeaponIds.push_back(prize.WeaponId);
    reward.SkinIds = collect.SkinIds;
    return reward;
}

void RewardApplyer::ApplyReward(const Reward& reward) {
    profile::Profile& user = App::User();
    // Each id is looked up in the inventory, which reaches the same items as walking the inventory for those ids.
    // A negative amount from the server takes no balance below nothing.
    user.SetSoftCurrency(std::max<std::int64_t>(0, user.SoftCurrency() + reward.Gold));
    user.SetHardCurrency(std::max(0, user.HardCurrency() + reward.Gems + reward.CashBackGems));
    user.SetPVPCurrency(std::max(0, user.PVPCurrency() + reward.PvpTokens));
    for (const std::string& id : reward.WeaponIds) {
        const Ref<core::ItemData> item = user.Inventory().FindUniqueId(id);
        auto* weapon = dynamic_cast<weapons::WeaponData*>(item.Get());
        if (weapon && weapon->Amount() == 0) weapon->SetAmount(1);
    }
    // The server has paid out already, and may never again: a kill later in the run must not lose it.
    app::SaveCollected();
}

}  // namespace karvex::shootingrange
