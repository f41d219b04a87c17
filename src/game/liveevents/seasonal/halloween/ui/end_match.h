#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::liveevents::halloween {

class HalloweenLiveEventMatchFinishPopup;
class HalloweenLiveEventPrizeCardView;
class LiveEventKeepStreakPopupView;

/// Fills the end-of-match popup from the match's result and handles its buttons.
class HalloweenLiveEventEndMatchPresenter : public Tracked {
public:
    HalloweenLiveEventEndMatchPresenter(HalloweenLiveEventHub& eventHub,
                                        Ref<HalloweenLiveEventMatchFinishPopup> matchFinishPopup);

    void Start();
    void Dispose();
    void OnMatchResultReported(const MatchResultData& result);
    /// The figures stay as they are; the error says that the server may not have counted them.
    void OnMatchResultReceivedError(const std::string& errorCode);
    void ShowLoading();
    void HideLoading();
    void UpdateMatchFinishPopup(const MatchResultData& result);
    static void SetPopupReward(HalloweenLiveEventPrizeCardView& card,
                               const EventHubRewardsViewDataBuilder::RewardViewInfo& reward);
    void GoToMenusUI();
    void GoToGearsMenu();
    void GoToArsenal();
    static void ClearGameplayStaticData();

private:
    HalloweenLiveEventHub& _eventHub;
    Ref<HalloweenLiveEventMatchFinishPopup> _matchFinishPopup;
};

/// Builds the end screen's views, starts the report, and offers to keep a lost win streak.
class HalloweenLiveEventEndMatchComposer final : public ui::Composer {
public:
    HalloweenLiveEventEndMatchComposer(ui::PopupFactory& popupFactory, HalloweenLiveEventHub& eventHub);
    ~HalloweenLiveEventEndMatchComposer() override;

    void ShowEndMatchPresenter();
    void ShowKeepWinStreakPopup();
    void CheckEnoughCurrency(int price, int displayPrice);
    void KeepWinStreak(int price, int displayPrice);
    void OnKeepWinStreakResult(const std::string& code);
    Ref<ui::ILoadingAndErrorPopup> LoadingAndErrorPopup() const;
    const Ref<HalloweenLiveEventMatchFinishPopup>& MatchFinishPopup() const { return _matchFinishPopup; }

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    std::unique_ptr<HalloweenLiveEventEndMatchPresenter> _endMatchPresenter;
    Ref<HalloweenLiveEventMatchFinishPopup> _matchFinishPopup;
    Ref<LiveEventKeepStreakPopupView> _keepStreakPopupView;
    Ref<ui::PopupFactory> _popupFactory;
    int _keepWinStreakPrice = 0;
};

/// The end of a Halloween match: its result over the scene, then back to the menus.
class HalloweenLiveEventEndMatchScreenViewController : public ui::ScreenViewController,
                                                       public ui::IBackButtonController {
public:
    explicit HalloweenLiveEventEndMatchScreenViewController(const ui::ScreenViewControllerInput& input);
    ~HalloweenLiveEventEndMatchScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// The popup's own back key continues.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}

private:
    Ref<ui::PopupFactory> _popupFactory;
    std::unique_ptr<HalloweenLiveEventHub> _eventHub;
    std::shared_ptr<HalloweenLiveEventEndMatchComposer> _endMatchComposer;
};

}  // namespace karvex::liveevents::halloween
