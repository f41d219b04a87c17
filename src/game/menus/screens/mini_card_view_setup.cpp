/*
 * Collects the mini cards among a screen's windows and stacks those with something to show in one
 * column. A change of the remote configuration or of a card's visibility leads to the same update,
 * which does nothing before the screen is presented or after it is dismissed. Each update lays the
 * column out afresh in window order, so a hidden card leaves no gap.
 */
#include "game/menus/screens/mini_card_view_setup.h"

#include <optional>

#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::menus {

MiniCardViewSetup::MiniCardViewSetup(const std::vector<Ref<ui::WindowView>>& windows, MiniCardPosition position,
                                     bool keepShowingWhenFull)
    : _position(position), _keepShowingWhenFull(keepShowingWhenFull) {
    // Both subscriptions name the setup as their owner, so they end with it: nothing is taken out by hand.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &MiniCardViewSetup::UpdateMiniCards);
    for (const Ref<ui::WindowView>& window : windows) {
        if (const Ref<MiniCardView> card = window->GetComponent<MiniCardView>()) {
            _miniCards.push_back(card);
            card->VisibilityChange.Subscribe(this, &MiniCardViewSetup::UpdateMiniCards);
        }
    }
}

float MiniCardViewSetup::GetStartPosition(MiniCardPosition position) {
    switch (position) {
        case MiniCardPosition::Top: return 200;
        case MiniCardPosition::TopMid: return 130;
        case MiniCardPosition::BottomMid: return -30;
        case MiniCardPosition::Bottom: return -135;
        default: return 0;
    }
}

float MiniCardViewSetup::GetCurrentPosition(float currentPosition, int previousMiniCardHeight,
                                            int currentMiniCardHeight) const {
    // Two centres lie half of each height plus the padding apart: heights 100 and 60 give 50 + 30
    // + 8 = 88, so the next centre goes from 200 down to 112 at the top, or from -135 up to -47 at
    // the bottom.
    const float halves = static_cast<float>(currentMiniCardHeight) / 2 + static_cast<float>(previousMiniCardHeight) / 2;
    return currentPosition + MiniCardDirection(_position) * (halves + miniCardPadding);
}

void MiniCardViewSetup::OnPresent() {
    _enabled = true;
    UpdateMiniCards();
}

void MiniCardViewSetup::UpdateMiniCards() {
    if (!_enabled) return;
    // Positions go first, so that a card has its place before it updates its visibility.
    UpdateMiniCardsPosition();
    UpdateMiniCardsVisibility();
}

void MiniCardViewSetup::UpdateMiniCardsPosition() const {
    float y = GetStartPosition(_position);
    std::optional<int> previousHeight;
    for (const Ref<MiniCardView>& card : _miniCards) {
        if (!card->ShouldShowMiniCardUi()) continue;
        const int height = card->GetMiniCardHeight();
        if (previousHeight) y = GetCurrentPosition(y, *previousHeight, height);
        card->SetupMiniCard(y, _keepShowingWhenFull);
        previousHeight = height;
    }
}

void MiniCardViewSetup::UpdateMiniCardsVisibility() const {
    for (const Ref<MiniCardView>& card : _miniCards) card->UpdateVisibility();
}

}  // namespace karvex::menus
