#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::liveevents::christmas {

class ChristmasLiveEventMatchFinishPopup;
class ChristmasLiveEventKeepStreakPopupView;

/// Fills the end-of-match popup: its title at once from the client's result, the rest from the server's points.
class ChristmasLiveEventEndMatchPresenter : public Tracked {
public:
    ChristmasLiveEventEndMatchPresenter(ChristmasLiveEventHub& eventHub,
                                        Ref<ChristmasLiveEventMatchFinishPopup> matchFinishPopup);

    void Start();
    void Dispose();
    void OnMatchResultReported(const MatchResultData& result);
    void OnMatchResultReceived(const MatchResultData& result);
    /// The client's figures are shown, with the error that says the server may not have counted them.
    void OnMatchResultReceivedError(const std::string& errorCode);
    void ShowLoading(bool show);
    void UpdateMatchFinishPopup(const MatchResultData& result);
    void UpdateTitleAndDescription(const MatchResultData& result);
    void SetWinStreakData(const WinStreakConfig& winStreakConfig);
    void GoToMenusUI();
    void GoToGearsMenu();
    void GoToUpgrades();
    static void ClearGameplayStaticData();

private:
    ChristmasLiveEventHub& _eventHub;
    Ref<ChristmasLiveEventMatchFinishPopup> _matchFinishPopup;
    std::optional<MatchResultData> _reported;
};

/// Builds the end screen's views, starts the report, and once the server has answered offers to keep a lost win
/// streak.
class ChristmasLiveEventEndMatchComposer final : public ui::Composer {
public:
    ChristmasLiveEventEndMatchComposer(ui::PopupFactory& popupFactory, ChristmasLiveEventHub& eventHub);
    ~ChristmasLiveEventEndMatchComposer() override;

    void ShowEndMatchPresenter();
    void ShowKeepWinStreakPopup(const MatchResultData& resultData);
    void ShowKeepWinStreakPopup();
    void CheckEnoughCurrency(int price, int displayPrice);
    void KeepWinStreak(int price, int displayPrice);
    void OnKeepWinStreakResult(const std::string& code);
    Ref<ui::ILoadingAndErrorPopup> LoadingAndErrorPopup() const;
    const Ref<ChristmasLiveEventMatchFinishPopup>& MatchFinishPopup() const { return _matchFinishPopup; }

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    std::unique_ptr<ChristmasLiveEventEndMatchPresenter> _endMatchPresenter;
    Ref<ChristmasLiveEventMatchFinishPopup> _matchFinishPopup;
    Ref<ChristmasLiveEventKeepStreakPopupView> _keepStreakPopupView;
    Ref<ui::PopupFactory> _popupFactory;
    ChristmasLiveEventHub& _eventHub;
    int _keepWinStreakPrice = 0;
};

/// The end of a Christmas match: its result over the scene, then back to the menus.
class ChristmasLiveEventEndMatchScreenViewController : public ui::ScreenViewController,
                                                       public ui::IBackButtonController {
public:
    explicit ChristmasLiveEventEndMatchScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ChristmasLiveEventEndMatchScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// The popup's own back key continues.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}

private:
    Ref<ui::PopupFactory> _popupFactory;
    std::unique_ptr<ChristmasLiveEventHub> _eventHub;
    std::shared_ptr<ChristmasLiveEventEndMatchComposer> _endMatchComposer;
};

}  // namespace karvex::liveevents::christmas
