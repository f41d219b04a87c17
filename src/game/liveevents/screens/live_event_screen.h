#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class ProgressBar;
}

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::liveevents {

class AsyncBundleDownloaderViewController;
class AsyncDependenciesLoaderViewController;
class AsyncLoadingView;
class CompositeDataFetcher;
class SquadEventDisplay;
struct Milestone;
struct ViewDeepLink;

/// The face of one event: its name, countdown, pictures, tab row and the content under it.
class LiveEventView : public ui::DestructableComponentView {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        bool GoButtonActive = false;
        bool SisterEventButtonActive = false;
        bool ModStoreButtonActive = false;
        DateTime EventStartDate;
        DateTime EventEndDate;
        Ref<Texture> backgroundSprite;
        Ref<Texture> sideBarSprite;
        Ref<Texture> headerSprite;
        Color EventColor;
        Color EventTitleColor;
        bool IsSquadEvent = false;
    };

    static constexpr std::string_view headerTitleKey = "Title";
    static constexpr std::string_view headerDescriptionKey = "Description";
    static constexpr std::string_view goButtonKey = "Go";
    static constexpr std::string_view goToSquadButtonKey = "GoToSquadEvent";
    static constexpr std::string_view goToIndividualButtonKey = "GoToIndividualEvent";
    static constexpr std::string_view goToModStoreButtonKey = "GetNewModsButton";

    /// What the milestone bar of a premium-track event shows for the points.
    struct ProgressBarState {
        std::int64_t Points = 0;
        std::int64_t Target = 0;
        int Level = 1;
        float Fill = 0;
    };

    Signal<> GoButtonClick;
    Signal<> GoToSisterEventButtonClick;
    Signal<> GoToModStoreButtonClick;

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& viewInfo, const LiveEvent& liveEvent);
    /// Puts the event's colour in place of the title's first colour code. It gives the text back rather than setting
    /// `titleText`: `Setup` upper-cases the title after this, outside its tags (`HeaderTitle`), and sets it.
    static std::string SetTitleEventColor(const std::string& title, Color eventColor);
    /// The header's title from its localized text: markup turned into rich text, the event's colour in place of the
    /// title's colour code, and capitals outside the tags, whose names the markup reads as written.
    static std::string HeaderTitle(const std::string& localized, Color eventColor);
    void SetupNavigationButtons(const ViewInfo& viewInfo);
    void SetupProgressBar(const LiveEvent& liveEvent, Color eventColor);
    void SetupProgressMark(Color eventColor);
    /// The background fades out under the milestones and back in under the other tabs.
    void SetupBg(LiveEventContentId::Id tabId);
    /// The next milestone not yet reached sets the target and the level; past the last, the last one with a full bar.
    static ProgressBarState GetProgressBarState(std::int64_t progress, const std::vector<Milestone>& milestones);
    /// The tab row and the content container. Named with "Get": a member named as its class would hide the class
    /// inside this one.
    TabsView& GetTabsView() const { return *_tabsView; }
    ContentView& GetContentView() const { return *_contentView; }
    // Read by the tests.
    bool IsProgressBarShown() const;
    bool IsBannerShown() const;
    bool IsSisterButtonShown() const;
    bool IsModStoreButtonShown() const;
    const Ref<Image>& BackgroundImage() const { return _backgroundImage; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Label> _titleText;
    Ref<Label> _descriptionText;
    Ref<SceneObject> _progressBar;
    // The bar only shows a fill from 0 to 1, which is the engine's progress bar; its slider is one the player drags.
    Ref<ProgressBar> _progressBarSlider;
    Ref<Image> _progressBarFill;
    Ref<ui::CustomRotatedGradient> _progressBarNeon;
    Ref<ui::CustomRotatedGradient> _progressMark;
    Ref<Label> _progressBarText;
    Ref<Image> _progressLevelPrismImage;
    Ref<Label> _progressLevelText;
    Ref<TabsView> _tabsView;
    Ref<ContentView> _contentView;
    Ref<SquadEventDisplay> _squadEvent;
    Ref<EventTimer> _eventTimer;
    Ref<Image> _backgroundImage;
    Ref<Image> _sideBarImage;
    Ref<Image> _headerImage;
    Ref<Image> _separatorImage;
    Ref<Image> _goButtonImage;
    Ref<Image> _goToSisterButtonImage;
    Ref<SceneObject> _eventBanner;
    Ref<Label> _goText;
    Ref<Button> _goButton;
    Ref<Label> _goToSisterText;
    Ref<Button> _goToSisterButton;
    Ref<Label> _goToModStoreText;
    Ref<Button> _goToModStoreButton;
};

/// Shows one event in the view of its layout, and its tabs.
class LiveEventViewController final : public Tracked, public ILiveEventViewController {
public:
    LiveEventViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
                            const core::TagLogger& logger, const LiveEvent& liveEvent, EventHandler& liveEventHandler,
                            bool useSpecificBundles, Ref<ui::ScreenViewPresenter> viewPresenter,
                            ui::WindowFactory& windowRepository, ui::PopupFactory& popupRepository);
    ~LiveEventViewController() override;

    void Show() override;
    void Dismiss() override;
    void OnTabClick(LiveEventContentId::Id tabId);
    void OnGoButtonClick();
    /// The event screen opens on the sister event that the link names; any other screen opens as it is.
    void OnGoToSisterEventButtonClick();
    void OnGoToModStoreButtonClick();
    /// The controller of the link's menu screen, given the link's arguments; none for a screen the game lacks.
    std::shared_ptr<ui::ScreenViewController> GetDeepLinkScreenViewController(const ViewDeepLink& deepLink) const;
    void GoToDeepLink(const ViewDeepLink& deepLink) const;
    LiveEventPresentation& Presentation() const { return *_liveEventPresentation; }
    const Ref<LiveEventView>& View() const { return _liveEventView; }
    MilestonesViewController* Milestones() const { return _milestonesViewController.get(); }
    LeaderboardViewController* LeaderboardTab() const { return _leaderboardViewController.get(); }

private:
    void SetupContent();
    void SetupTabs();
    /// The pictures come through the hub's shared lookup, `EventsHubViewController::GetSpriteFromBundle`, which serves
    /// as this controller's own.
    LiveEventView::ViewInfo BuildViewInfo(const LiveEvent& liveEvent) const;

    /// Taken when the view is spawned.
    Ref<EventsHubResourceProvider> _eventsHubResourceProvider;
    Ref<LiveEventView> _liveEventView;
    ui::IViewSpawner& _viewSpawner;
    ui::IViewSpawner& _popupViewSpawner;
    /// The event is looked up by id each time: a reload replaces it in the service's list, which would leave a
    /// reference to it dangling.
    std::string _eventId;
    EventHandler& _liveEventHandler;
    bool _useSpecificBundles;
    core::TagLogger _logger;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    /// The preloaded arsenal view, handed to the leaderboard.
    Ref<weapons::Arsenal> _arsenal;
    std::unique_ptr<LiveEventPresentation> _liveEventPresentation;
    std::unique_ptr<EventsHubRewardClaimerViewController> _eventsHubRewardClaimerViewController;
    std::unique_ptr<ContributionsViewController> _contributionsViewController;
    std::unique_ptr<MilestonesViewController> _milestonesViewController;
    std::unique_ptr<LeaderboardViewController> _leaderboardViewController;
    std::unique_ptr<RulesViewController> _rulesViewController;
    ui::PopupFactory& _popupRepository;
};

/// Picks the event view for the event's layout.
class LiveEventFactoryViewController {
public:
    static std::unique_ptr<ILiveEventViewController> SelectViewController(
        const ui::ScreenViewControllerInput& screenViewControllerInput, const core::TagLogger& logger,
        const LiveEvent& liveEvent, EventHandler& liveEventHandler, bool useSpecificBundles);
};

/// The screen of one live event: waits for its data and content, then hands it to the view of its layout. A screen
/// controller through the menu screens' base, which presents and dismisses the screen's windows (its top bar).
class LiveEventScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit LiveEventScreenViewController(const ui::ScreenViewControllerInput& input);
    ~LiveEventScreenViewController() override;

    /// The event that the screen shows; whoever opens it sets it first, and it stays after the screen closes.
    static void Setup(const std::string& evtId) { *eventId = evtId; }
    static const std::string& EventId() { return *eventId; }

    void OnPresent() override;
    void OnDismiss() override;
    ILiveEventViewController* ViewController() const { return _liveEventViewController.get(); }

private:
    void OnAsyncDependenciesLoaderSuccess();
    static std::vector<std::string> GetEventSpecificBundlesName(const LiveEvent& event);
    void CheckAndDownloadEventBundlesIfNecessary(const LiveEvent& event);
    void PresentEventWithBundles();
    void PresentEventWithoutBundles();
    void DisposeBundleController();
    void PresentEvent(bool useSpecificBundles);

    /// Shared by every controller of the screen, for as long as the engine runs.
    static Global<std::string> eventId;

    core::TagLogger _logger;
    // The loader waits on the event's fetcher by reference, so the screen keeps it, made before the loader and
    // destroyed after it.
    std::unique_ptr<CompositeDataFetcher> _compositeDataFetcher;
    std::unique_ptr<AsyncDependenciesLoaderViewController> _asyncDependenciesLoaderViewController;
    std::unique_ptr<AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
    std::unique_ptr<ILiveEventViewController> _liveEventViewController;
    Ref<AsyncLoadingView> _asyncLoadingView;
    std::shared_ptr<home::TopBarViewController> _topBarViewController;
};

}  // namespace karvex::liveevents
