#pragma once

#include <cstdint>
#include <functional>

#include "base/signal.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::economy {

/// A reward with one collect button, which closes it and then runs the collect action. `Show` makes the action the
/// one it is given, replacing every earlier one; others may add to it or remove from it in between.
/// The cross-promotion's rewards do not come in a popup of this kind: they are granted as claimed rewards and shown
/// in the collect-rewards popup, as every other claimed reward is, so only the ranked popups derive from it here.
class RewardsPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// Replaces the earlier action. An empty `onCollect` leaves none.
    void Show(std::function<void()> onCollect);
    void OnCollect();

    /// None at the start.
    Signal<> OnCollectAction;
};

/// A ranked reward: its coins, its diamonds and, where the popup has the label, the player's position.
class RankRewardsPopup : public RewardsPopup {
public:
    using RewardsPopup::Show;

    void Describe(Fields& fields) override;

    /// `diamonds` in stored units; they are shown ten times as large.
    void Show(int diamonds, std::int64_t coins, int position, std::function<void()> onCollect);

private:
    Ref<Label> _labelInfo;
    Ref<Label> _labelDiamonds;
    Ref<Label> _labelCoins;
};

}  // namespace karvex::economy
