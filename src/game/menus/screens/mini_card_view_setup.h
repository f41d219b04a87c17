#pragma once

#include <vector>

#include "base/ref.h"
#include "base/signal.h"

namespace karvex::ui {
class WindowView;
}

namespace karvex::menus {

/// A small side card of a screen, which may have nothing to show.
class MiniCardView {
public:
    virtual ~MiniCardView() = default;

    /// The card raises it when `ShouldShowMiniCardUi` may have changed. A signal rather than a settable callback:
    /// whoever listens adds its handler beside those already there, as appending to the callback would, and takes out
    /// only its own.
    Signal<> VisibilityChange;

    virtual bool ShouldShowMiniCardUi() const = 0;
    /// `height` is the vertical position of its centre.
    virtual void SetupMiniCard(float height, bool keepShowingWhenFull) = 0;
    virtual void UpdateVisibility() = 0;
    virtual int GetMiniCardHeight() const = 0;
};

/// Stacks the visible mini cards among a screen's windows, while that screen is presented.
class MiniCardViewSetup : public Tracked {
public:
    enum class MiniCardPosition { Top = -2, TopMid, Middle, BottomMid, Bottom };

    /// The gap between two stacked cards.
    static constexpr float miniCardPadding = 8;

    MiniCardViewSetup(const std::vector<Ref<ui::WindowView>>& windows, MiniCardPosition position,
                      bool keepShowingWhenFull);

    static float GetStartPosition(MiniCardPosition position);
    /// Down from the top positions, up from the bottom ones.
    static float MiniCardDirection(MiniCardPosition position) { return position <= MiniCardPosition::Middle ? -1 : 1; }
    /// Where the next card's centre goes, against the previous card, in the direction of this setup's position.
    float GetCurrentPosition(float currentPosition, int previousMiniCardHeight, int currentMiniCardHeight) const;

    void OnPresent();
    void OnDismiss() { _enabled = false; }
    void UpdateMiniCards();
    void UpdateMiniCardsPosition() const;
    void UpdateMiniCardsVisibility() const;

private:
    std::vector<Ref<MiniCardView>> _miniCards;
    MiniCardPosition _position;
    bool _keepShowingWhenFull;
    bool _enabled = false;
};

/// The screens name the positions as `MiniCardPosition::Top`, without the class.
using MiniCardPosition = MiniCardViewSetup::MiniCardPosition;

}  // namespace karvex::menus
