#pragma once

#include <functional>
#include <optional>

#include "base/ref.h"
#include "game/offers/offer.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::ads {

/// What the video bonus pays for a watched video.
struct VideoBonusGift {
    bool isHardCurrency = true;
    int amount = 0;
};

/// The bonus that a rewarded video adds on returning to the menus, proposed among the offers. The server says how
/// likely it is to be offered in a session.
class VideoBonus : public offers::IOffer {
public:
    static constexpr int HardCurrencyGift = 1;

    void OnStartSession() override;
    bool CanShowOffer() const override;
    /// Present only when the offer may show, a rewarded video is ready and the limiter allows one.
    std::optional<VideoBonusGift> GetGift() const;

private:
    bool _offeredThisSession = false;
    bool _fetched = false;
};

/// Offers the gift for a video, and pays it once the video is watched.
class VideoBonusPopup {
public:
    /// Shows the offer. What it returns answers true until the offer, the video it led to and the gift's thanks have
    /// all closed, so that no other popup opens in between.
    static std::function<bool()> Show(ui::PopupFactory& popups, const VideoBonusGift& gift);
};

}  // namespace karvex::ads
