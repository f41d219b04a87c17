#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/achievements/loginrewards/login_rewards_controller.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::achievements {

class LoginRewardsMissedDayPopupView;
class LoginRewardsPopupView;

/// When the login-rewards popup opens, refreshes and closes, which track it shows, and its collect button. It cannot
/// be closed while a track has a day to collect. Login rewards come first among the popups that open by themselves.
class LoginRewardsPopupViewController final : public Tracked {
public:
    LoginRewardsPopupViewController(std::unique_ptr<LoginRewardsController> controller,
                                    ui::ScreenViewPresenter& screenViewPresenter, ui::PopupFactory& popupFactory);
    ~LoginRewardsPopupViewController() override;

    // The three statics are read through functions over one state of the running game, which a new game (a restart,
    // each test) starts afresh, rather than over fields of the class that would outlive it.

    /// The last one made; null once it is disposed.
    static LoginRewardsPopupViewController* Instance();
    static bool IsShowing();
    /// Raised by every Dismiss.
    static Signal<>& Dismissed();

    /// Opens the popup on its first track; nothing without one.
    void InitializePopup();
    /// Refreshes an open popup, or opens it when a day waits and other popups allow it.
    void CheckIfShouldShowPopup();
    bool HasPopupsToShow() const { return _controller->GetAllNotificationsForLoginRewards() > 0; }
    bool CanShowPopup() const { return _controller->CanShowPopup(); }
    void ChangeTab(const std::string& newSelectedLoginRewards);
    void Dismiss();
    virtual void Dispose();

    // Read by the tests.
    LoginRewardsController& Controller() const { return *_controller; }
    const std::string& SelectedLoginRewards() const { return _selectedLoginRewards; }
    bool CloseButtonEnabled() const { return _closeButtonEnabled; }

    static bool MissedPopupWasAlreadyShownForTheLoginReward(const LoginReward& loginReward);

private:
    /// A navigation button's click.
    void OnButtonNavChange(const std::string& newSelectedLoginRewards) { ChangeTab(newSelectedLoginRewards); }
    std::vector<ViewInfo> CreateAllViewsInfo() const;
    void ReinitPopup();
    void UpdateNotificationPopup();
    void CheckAndShowMissedRewardPopup();
    bool HasOnlyHardCurrencyOnTrack(const std::string& loginRewardsType) const;
    std::pair<bool, LoginReward*> GetNextLoginRewardsToShow() const;
    void OnCollectUnlockButton();
    void CollectPrize();
    void OnShowSpecialOffer();
    void PlayingRewardsIsDone();
    void ClosePopup();
    void RegisterEvents();
    void UnregisterEvents();
    /// The lazy reference's view. Not named after the view's class: a member of that name would hide the class
    /// everywhere inside this one.
    Ref<LoginRewardsPopupView> PopupView() const { return _loginRewardsLazyPopupView.Value(); }
    Ref<ui::ILoadingAndErrorPopup> LoadingErrorPopupView() const;

    core::TagLogger _logger;
    std::unique_ptr<LoginRewardsController> _controller;
    ui::LazyViewReference<LoginRewardsPopupView> _loginRewardsLazyPopupView;
    ui::ScreenViewPresenter& _screenViewPresenter;
    ui::PopupFactory& _popupFactory;
    Ref<LoginRewardsMissedDayPopupView> _loginRewardsMissedDayPopupView;
    std::string _selectedLoginRewards;
    bool _closeButtonEnabled = false;
    bool _isClaiming = false;
    bool _disposed = false;
};

}  // namespace karvex::achievements
