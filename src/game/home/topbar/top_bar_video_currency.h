#pragma once

#include <memory>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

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

private:
    void OnEnable() override;

    Ref<Button> _watchButton;
    Ref<Label> _watchButtonLabel;
};

/// Shows the button on the home screen while a video is ready and the server allows one, and grants the diamond.
class TopBarVideoCurrencyViewController : public Tracked {
public:
    TopBarVideoCurrencyViewController(const ui::ScreenViewControllerInput& input,
                                      const Ref<TopBarVideoCurrencyView>& videoCurrencyView);
    ~TopBarVideoCurrencyViewController() override;

    void SubscribeToEvents();
    void OnDismiss();
    void UpdateUI();

private:
    void OnScreenChange(ui::ScreenViewController& screen);
    void OnClickShowVideo();
    void ShowVideo();
    void OnSuccessfulWatch();
    void OnFailShowVideo(bool hasWatchedVideo);
    void CheckShowCollectRewardsOnSuccessfulWatch();
    void ShowCollectRewardsOnSuccessfulWatch(bool skipVideoButtonEnabled);

    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    Ref<TopBarVideoCurrencyView> _videoCurrencyView;
    bool _subscribed = false;
};

}  // namespace karvex::home
