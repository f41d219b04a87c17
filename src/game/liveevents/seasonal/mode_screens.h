#pragma once

#include <memory>
#include <string>

#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::liveevents {

class CompositeDataFetcher;
struct LiveEvent;

/// A seasonal mode's own menu, reached with its event's id: it loads the mode's play data, the event's latest state
/// and the mode's interface behind a loading view, then sets the menus up for the event and opens its screen.
/// Its base, as every menu screen's, is the menus' screen over the UI framework's: it adds the window helpers and the
/// mini cards, which this screen has none of, so its present and dismiss steps are the framework screen's.
class SeasonalModeScreenViewController : public menus::MenuScreenViewController {
public:
    SeasonalModeScreenViewController(menus::MenusScreen type, const ui::ScreenViewControllerInput& input,
                                     core::TagLogger logger);
    ~SeasonalModeScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader() const;

protected:
    /// The event the screen shows, kept by each mode's class.
    virtual std::string& EventId() const = 0;
    virtual app::IDataFetcherWithError& ModeDataFetcher(const std::string& eventId) const = 0;
    virtual bundles::IBundle* ModeBundle() const = 0;
    /// What the mode does once its event is there, before its screen opens.
    virtual void SetUpForEvent(const LiveEvent& event) = 0;
    /// What the mode starts listening to once its loader is made, before the loader is shown: a loader that has
    /// everything already succeeds as it is shown, and the screen may be gone by then.
    virtual void ListenWhilePresented() {}
    /// Takes off what `ListenWhilePresented` put on; run on dismissal before the loader goes.
    virtual void StopListening() {}
    void ReadArgs();
    /// A fresh composite of both members, not started.
    std::unique_ptr<CompositeDataFetcher> MakeFetcher() const;
    void PresentEvent();
    const std::shared_ptr<home::TopBarViewController>& TopBar() const { return _topBarViewController; }

    core::TagLogger _logger;

private:
    void OnAsyncDependenciesLoaderSuccess();
    void DisposeLoader();

    // The screen input is the base's (`Input()`), which every menu screen keeps.

    /// Owned here for as long as the loader, which holds it by reference, runs.
    std::unique_ptr<CompositeDataFetcher> _compositeDataFetcher;
    std::unique_ptr<AsyncDependenciesLoaderViewController> _asyncDependenciesLoaderViewController;
    /// The input's popup repository.
    Ref<ui::PopupFactory> _popupFactory;
    std::shared_ptr<home::TopBarViewController> _topBarViewController;
};

/// Stands in for the time-limited event's menu while the live events are still being loaded, then gives the menu
/// back to the time-limited event's factory, which chooses the mode's screen now. Over the menus' screen base, as the
/// mode's screen above.
class SeasonalProxyTimeLimitedEventScreenViewController : public menus::MenuScreenViewController {
public:
    SeasonalProxyTimeLimitedEventScreenViewController(const ui::ScreenViewControllerInput& input,
                                                      core::TagLogger logger);
    ~SeasonalProxyTimeLimitedEventScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    void GoToNextScreen();

private:
    void OnFetchSucceeded();
    void OnFetchFailed();
    void Unsubscribe();

    // The screen input is the base's (`Input()`).
    core::TagLogger _logger;
    /// The live events' list fetcher, whose own fetch this waits for.
    Ref<app::IDataFetchStatusReportWithError> _dataFetcher;
    Ref<SceneObject> _loadingWindow;
};

/// What each mode's screen takes from its mode: the event it shows, kept for the game's life and overwritten by the
/// next "eventId" argument, the mode's play-data fetcher and the bundle of its interface.
template <class Mode>
class SeasonalLiveEventScreenViewController : public SeasonalModeScreenViewController {
public:
    using SeasonalModeScreenViewController::SeasonalModeScreenViewController;

protected:
    std::string& EventId() const override { return *eventId; }
    app::IDataFetcherWithError& ModeDataFetcher(const std::string& id) const override;
    bundles::IBundle* ModeBundle() const override;

    /// Kept for the engine's life, as every mutable static.
    static inline Global<std::string> eventId;
};

namespace halloween {

struct HalloweenMode;

/// The Halloween mode's menu: the top bar shows the event's energy, and becoming a subscriber reloads the event.
class HalloweenLiveEventScreenViewController final : public SeasonalLiveEventScreenViewController<HalloweenMode> {
public:
    explicit HalloweenLiveEventScreenViewController(const ui::ScreenViewControllerInput& input);
    ~HalloweenLiveEventScreenViewController() override;

    void FetchDataOnSubscriptionChange();

protected:
    void SetUpForEvent(const LiveEvent& event) override;
    void ListenWhilePresented() override;
    void StopListening() override;

private:
    std::unique_ptr<CompositeDataFetcher> _reload;
};

class HalloweenLiveEventProxyTimeLimitedEventScreenViewController final
    : public SeasonalProxyTimeLimitedEventScreenViewController {
public:
    explicit HalloweenLiveEventProxyTimeLimitedEventScreenViewController(const ui::ScreenViewControllerInput& input)
        : SeasonalProxyTimeLimitedEventScreenViewController(
              input, core::TagLogger({"proxy-halloween-screen", "live-events"})) {}
};

}  // namespace halloween

namespace christmas {

struct ChristmasMode;

/// The Christmas mode's menu: its music plays once the event is there.
class ChristmasLiveEventScreenViewController final : public SeasonalLiveEventScreenViewController<ChristmasMode> {
public:
    explicit ChristmasLiveEventScreenViewController(const ui::ScreenViewControllerInput& input);

    /// Static, as the id that it sets is: it may be called before the screen is made.
    static void Setup(const std::string& ev) { *eventId = ev; }

protected:
    void SetUpForEvent(const LiveEvent& event) override;
};

class ChristmasLiveEventProxyTimeLimitedEventScreenViewController final
    : public SeasonalProxyTimeLimitedEventScreenViewController {
public:
    explicit ChristmasLiveEventProxyTimeLimitedEventScreenViewController(const ui::ScreenViewControllerInput& input)
        : SeasonalProxyTimeLimitedEventScreenViewController(
              input, core::TagLogger({"proxy-christmas-screen", "live-events"})) {}
};

}  // namespace christmas

extern template class SeasonalLiveEventScreenViewController<halloween::HalloweenMode>;
extern template class SeasonalLiveEventScreenViewController<christmas::ChristmasMode>;

}  // namespace karvex::liveevents
