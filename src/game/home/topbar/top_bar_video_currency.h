#pragma once

#include <memory>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/ads/ads_wrapper.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::core {
class ItemData;
}

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::menus {
class GiftConfirmationPopup;
}

namespace karvex::ui {
class ScreenViewController;
class ScreenViewPresenter;
struct ScreenViewControllerInput;
}  // namespace karvex::ui

namespace karvex::home {

/// The top bar's button that offers a diamond for a rewarded video.
class TopBarVideoCurrencyView : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<Button>& WatchButton() const { return _watchButton; }
    /// What a watched video pays one of: the player's diamonds.
    const Ref<core::ItemData>& CurrencyData() const { return _currencyData; }

private:
    void OnEnable() override;

    Ref<Button> _watchButton;
    Ref<Label> _watchButtonLabel;
    Ref<core::ItemData> _currencyData;
};

/// Shows the button on its screen while a video is ready and the server allows one, and grants the diamond.
class TopBarVideoCurrencyViewController : public Tracked {
public:
    /// Where a button offers its video: the top bar's on the home screen, the missions panel's beside the map.
    struct Placement {
        ads::VideoLocation location = ads::VideoLocation::FreeDiamondsHome;
        menus::MenusScreen screen = menus::MenusScreen::Home;
        /// The ads hold one listener for a video coming ready: the top bar's. Another button is refreshed by its
        /// owner.
        bool listensForVideos = true;
    };

    TopBarVideoCurrencyViewController(const ui::ScreenViewControllerInput& input,
                                      const Ref<TopBarVideoCurrencyView>& videoCurrencyView);
    TopBarVideoCurrencyViewController(const ui::ScreenViewControllerInput& input,
                                      const Ref<TopBarVideoCurrencyView>& videoCurrencyView, Placement placement);
    ~TopBarVideoCurrencyViewController() override;

    /// The top bar calls it at each presentation of its own; other hosts present the button through `OnPresent`.
    void SubscribeToEvents();
    void OnPresent();
    void OnDismiss();
    void UpdateUI();

private:
    void OnScreenChange(ui::ScreenViewController& screen);
    void OnClickShowVideo();
    void ShowVideo();
    void OnSuccessfulWatch();
    void OnFailShowVideo(bool hasWatchedVideo);
    bool IsHardCurrencyReward() const;
    void CheckShowCollectRewardsOnSuccessfulWatch();
    void ShowCollectRewardsOnSuccessfulWatch(bool skipVideoButtonEnabled);

    /// The presenter may be destroyed before this controller's dismissal as the scene closes; the button is an
    /// optional part of the window. So the dismissal checks both.
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    Ref<TopBarVideoCurrencyView> _videoCurrencyView;
    Ref<menus::GiftConfirmationPopup> _giftConfirmationPopup;
    /// The scene's collect-rewards sequence, a component of the popup factory's: it goes with the scene.
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopup;
    Placement _placement;
    bool _subscribed = false;
};

}  // namespace karvex::home
