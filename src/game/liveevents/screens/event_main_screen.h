#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/event_screen_parts.h"

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::ui {
class SceneObjectsReferences;
}

namespace karvex::liveevents {

class EventBoostPopupViewController;
class EventsHubResourceProvider;
class EventBonusView;
class EventBonusViewController;
class EventContributionModeView;
class EventContributionModeViewController;
class EventInfoPopupViewController;
class EventInfoViewController;

/// The main screen of an event of the generic layout: its play first, with the go button, the requirements, the toast
/// strip, the bonus panel, an info button, and tabs that open on the event's info.
class LiveEventMainScreenView : public ui::DestructableComponentView {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        bool GoButtonActive = false;
        bool JoinASquadButtonActive = false;
        bool ModStoreButtonActive = false;
        DateTime EventStartDate;
        DateTime EventEndDate;
        Ref<Texture> BackgroundSprite;
        Ref<Texture> EventInfoSprite;
        Color EventColor;
        bool IsSquadEvent = false;
    };

    static constexpr std::string_view headerTitleKey = "Title";
    static constexpr std::string_view joinASquadKey = "PvpJoinSquad";

    Signal<> JoinASquadClick;
    Signal<> InfoButtonClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& viewInfo);
    void SetupNavigationButtons(const ViewInfo& viewInfo);

    /// The sub-views. Those named as their classes carry "Get": such a member would hide its class inside this one.
    TabsView& GetTabsView() const { return *_tabsView; }
    ContentView& GetContentView() const { return *_contentView; }
    const Ref<RequiredView>& GetRequiredView() const { return _requiredView; }
    const Ref<ToastInfoView>& GetToastInfoView() const { return _toastInfoView; }
    const Ref<EventBonusView>& GetEventBonusView() const { return _eventBonusView; }
    const Ref<EventContributionModeView>& GetEventContributionModeView() const { return _eventContributionModeView; }
    const Ref<ButtonWithAsyncBundleDownloaderView>& GoButtonView() const { return _goButton; }
    const Ref<ButtonWithAsyncBundleDownloaderView>& ModButtonView() const { return _goToModStoreButton; }
    bool IsJoinASquadShown() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Label> _titleText;
    Ref<Button> _infoButton;
    Ref<TabsView> _tabsView;
    Ref<ContentView> _contentView;
    Ref<RequiredView> _requiredView;
    Ref<ToastInfoView> _toastInfoView;
    Ref<EventBonusView> _eventBonusView;
    Ref<EventContributionModeView> _eventContributionModeView;
    Ref<EventTimer> _eventTimer;
    // The events hub's screen template has no backdrop picture of its own, so the event's picture goes nowhere there.
    Ref<Image> _backgroundImage;
    Ref<ButtonWithAsyncBundleDownloaderView> _goButton;
    Ref<ButtonWithAsyncBundleDownloaderView> _goToModStoreButton;
    Ref<Label> _joinASquadText;
    Ref<Button> _joinASquadButton;
};

/// Shows an event of the generic layout on its main screen. It remembers, while the game runs, the event shown last
/// (to reopen its tab) and whether the boost popup was open when the player left (to reopen it).
class MainScreenLiveEventViewController final : public Tracked,
                                                public ILiveEventViewController,
                                                public ICurrentTabProvider {
public:
    static constexpr std::string_view goLocalizationKey = "Go";
    static constexpr std::string_view modStoreLocalizationKey = "GetNewModsButton";

    MainScreenLiveEventViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
                                      const core::TagLogger& logger, const LiveEvent& liveEvent,
                                      EventHandler& liveEventHandler, bool useSpecificBundles,
                                      Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
                                      ui::PopupFactory& popupRepository,
                                      const ui::SceneObjectsReferences& sceneObjectsReferences);
    ~MainScreenLiveEventViewController() override;

    void Show() override;
    void Dismiss() override;
    LiveEventContentId::Id CurrentContentId() const override { return _currentContentId; }
    void OnTabClick(LiveEventContentId::Id tabId);
    void OnJoinASquadClick();
    void OnInfoButtonClick();
    void PresentPlayerProfilePopup(const std::string& publicId);
    /// Kept until the game ends, for the next showing of the screen.
    static void OnBoostPopupShown();
    static void OnBoostPopupDismissed();
    static bool WasSeeingBoostPopUpBeforeLeaving();

    const Ref<LiveEventMainScreenView>& View() const { return _liveEventView; }
    LiveEventPresentation& Presentation() const { return *_liveEventPresentation; }
    MilestonesViewController* Milestones() const { return _milestonesViewController.get(); }
    LeaderboardViewController* LeaderboardTab() const { return _leaderboardViewController.get(); }
    EventInfoPopupViewController& InfoPopup() const { return *_eventInfoPopupViewController; }
    EventBoostPopupViewController& BoostPopup() const { return *_eventBoostPopupViewController; }
    ToastInfoViewController* ToastInfo() const { return _toastInfoViewController.get(); }

private:
    void SetupContent();
    void SetupTabs();
    void SetupAndPresentRequired();
    void SetupAndPresentEventBonus();
    void SetupAndPresentContributionMode();
    void SetupButtons();
    LiveEventMainScreenView::ViewInfo BuildViewInfo(const LiveEvent& liveEvent) const;

    ui::IViewSpawner& _viewSpawner;
    ui::IViewSpawner& _popupViewSpawner;
    /// The event is looked up by id each time: a reload replaces it in the service's list, which would leave a
    /// reference to it dangling.
    std::string _eventId;
    EventHandler& _liveEventHandler;
    bool _useSpecificBundles;
    core::TagLogger _logger;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    /// The preloaded arsenal view.
    Ref<weapons::Arsenal> _arsenal;
    std::unique_ptr<LiveEventPresentation> _liveEventPresentation;
    std::unique_ptr<EventsHubRewardClaimerViewController> _eventsHubRewardClaimerViewController;
    ui::PopupFactory& _popupRepository;
    std::unique_ptr<EventInfoPopupViewController> _eventInfoPopupViewController;
    /// Made in the constructor's body, after the arsenal presenter that it is given.
    std::unique_ptr<EventBoostPopupViewController> _eventBoostPopupViewController;
    std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfileViewController;
    std::unique_ptr<ArsenalLiveEventPresenter> _arsenalLiveEventPresenter;
    /// Taken when the view is spawned.
    Ref<EventsHubResourceProvider> _eventsHubResourceProvider;
    Ref<LiveEventMainScreenView> _liveEventView;
    std::unique_ptr<TabAwareToastInfoViewController> _toastInfoViewController;
    std::unique_ptr<ContributionsViewController> _contributionsViewController;
    std::unique_ptr<MilestonesViewController> _milestonesViewController;
    std::unique_ptr<LeaderboardViewController> _leaderboardViewController;
    std::unique_ptr<RulesViewController> _rulesViewController;
    std::unique_ptr<EventInfoViewController> _eventInfoViewController;
    std::unique_ptr<RequiredViewController> _requiredViewController;
    std::unique_ptr<EventContributionModeViewController> _eventContributionModeViewController;
    std::unique_ptr<EventBonusViewController> _eventBonusViewController;
    std::unique_ptr<ButtonWithAsyncBundleDownloaderViewController> _goButtonViewController;
    std::unique_ptr<ButtonWithAsyncBundleDownloaderViewController> _modButtonViewController;
    bool _recoverLastTabSeen = false;
    LiveEventContentId::Id _currentContentId = LiveEventContentId::Id::Milestones;
};

}  // namespace karvex::liveevents
