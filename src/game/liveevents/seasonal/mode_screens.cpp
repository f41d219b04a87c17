#include "game/liveevents/seasonal/mode_screens.h"

#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_mode.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/halloween/halloween_mode.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/screens/empty_loading_window.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::liveevents {

namespace {

LiveEventsService& Service() {
    return App::ServicesProvider().GetLiveEventsService();
}

}  // namespace

// The mode's screen

SeasonalModeScreenViewController::SeasonalModeScreenViewController(menus::MenusScreen type,
                                                                   const ui::ScreenViewControllerInput& input,
                                                                   core::TagLogger logger)
    : MenuScreenViewController(type, input), _logger(std::move(logger)) {
    _topBarViewController =
        home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input, true);
    AddWindowViewController(_topBarViewController);
    _popupFactory = input.PopupRepository();
}

SeasonalModeScreenViewController::~SeasonalModeScreenViewController() = default;

void SeasonalModeScreenViewController::ReadArgs() {
    const auto found = Args().find("eventId");
    if (found != Args().end()) EventId() = found->second;
}

std::unique_ptr<CompositeDataFetcher> SeasonalModeScreenViewController::MakeFetcher() const {
    const std::string& id = EventId();
    return std::make_unique<CompositeDataFetcher>(std::vector<app::IDataFetcherWithError*>{
        &ModeDataFetcher(id), &Service().GetEventHandler(id).GetEventDataFetcher()});
}

std::shared_ptr<bundles::CompositeBundleDownloader> SeasonalModeScreenViewController::GetBundleDownloader() const {
    bundles::BundleSet set;
    if (bundles::IBundle* mode = ModeBundle()) set.push_back(mode);
    if (bundles::IBundle* hub = EventsHubResourceProvider::GetBundle(App::Bundles())) set.push_back(hub);
    return std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), std::move(set));
}

// The input's presenter is a reference that empties when the menus go; each use below checks it.
void SeasonalModeScreenViewController::OnPresent() {
    ReadArgs();
    if (EventId().empty()) {
        if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    MenuScreenViewController::OnPresent();
    const Ref<AsyncLoadingView> loadingView = Input().WindowRepository()->GetOrCreateView<AsyncLoadingView>();
    _compositeDataFetcher = MakeFetcher();
    _asyncDependenciesLoaderViewController = std::make_unique<AsyncDependenciesLoaderViewController>(
        _logger, *_compositeDataFetcher, GetBundleDownloader(), loadingView);
    if (!_compositeDataFetcher->IsDataFetched()) _compositeDataFetcher->Fetch();
    ListenWhilePresented();
    _asyncDependenciesLoaderViewController->FetchSucceeded.Subscribe(
        this, &SeasonalModeScreenViewController::OnAsyncDependenciesLoaderSuccess);
    _asyncDependenciesLoaderViewController->Present();
}

void SeasonalModeScreenViewController::OnAsyncDependenciesLoaderSuccess() {
    DisposeLoader();
    if (LiveEventsConfig::Get().IsFeatureUnlocked()) {
        PresentEvent();
    } else if (Input().ViewPresenter) {
        Input().ViewPresenter->TriggerBackEvent();
    }
}

void SeasonalModeScreenViewController::PresentEvent() {
    const LiveEvents* events = Service().LiveEvents();
    const LiveEvent* event = events ? events->GetEvent(EventId()) : nullptr;
    if (!event) {
        if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    SetUpForEvent(*event);
    // The mode's menu has no view of its own to show once its event is loaded: it opens the event's screen, where
    // the player starts a match, rather than leave the player on an empty screen under the top bar.
    LiveEventScreenViewController::Setup(event->id);
    if (Input().ViewPresenter) Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::LiveEvent);
}

void SeasonalModeScreenViewController::DisposeLoader() {
    if (_asyncDependenciesLoaderViewController) {
        _asyncDependenciesLoaderViewController->FetchSucceeded.UnsubscribeAll(this);
        _asyncDependenciesLoaderViewController->Dispose();
        _asyncDependenciesLoaderViewController.reset();
    }
    // Only the loader is disposed. The composite's members are the services' own fetchers, shared with the hub and
    // the event's screen, and disposing them would cut them off from the live events' list for good; dropping the
    // composite only takes its own listeners off them.
    _compositeDataFetcher.reset();
}

void SeasonalModeScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    StopListening();
    DisposeLoader();
}

// The proxy

SeasonalProxyTimeLimitedEventScreenViewController::SeasonalProxyTimeLimitedEventScreenViewController(
    const ui::ScreenViewControllerInput& input, core::TagLogger logger)
    : MenuScreenViewController(menus::MenusScreen::TimeLimitedEvent, input), _logger(std::move(logger)) {
    AddWindowViewController(
        home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input, true));
}

SeasonalProxyTimeLimitedEventScreenViewController::~SeasonalProxyTimeLimitedEventScreenViewController() {
    Unsubscribe();
}

void SeasonalProxyTimeLimitedEventScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _dataFetcher = &Service().GetLiveEventsDataFetcher();
    if (_dataFetcher->IsDataFetched()) {
        GoToNextScreen();
        return;
    }
    if (const Ref<menus::EmptyLoadingWindow> window = Input().WindowRepository()->Get<menus::EmptyLoadingWindow>()) {
        window->Show();
        _loadingWindow = &window->GetSceneObject();
    }
    // The live events' own fetch, with its retries, is what this waits for: it starts none.
    _dataFetcher->FetchSucceeded.Subscribe(this, &SeasonalProxyTimeLimitedEventScreenViewController::OnFetchSucceeded);
    _dataFetcher->FetchFailed.Subscribe(this, &SeasonalProxyTimeLimitedEventScreenViewController::OnFetchFailed);
}

void SeasonalProxyTimeLimitedEventScreenViewController::OnFetchSucceeded() {
    // Off the fetcher first: its answer is still being raised while the next screen is chosen and presented, and a
    // proxy taken off the screen by then is to hear no more of it.
    Unsubscribe();
    GoToNextScreen();
}

void SeasonalProxyTimeLimitedEventScreenViewController::OnFetchFailed() {
    // Off the fetcher before going back, as on success: the service fetches again after a failure, and a proxy that
    // has gone back is to hear none of those answers.
    Unsubscribe();
    if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
}

void SeasonalProxyTimeLimitedEventScreenViewController::GoToNextScreen() {
    if (Input().ViewPresenter) Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::TimeLimitedEvent);
}

void SeasonalProxyTimeLimitedEventScreenViewController::Unsubscribe() {
    // Also called as the screen goes before it ever listened.
    if (!_dataFetcher) return;
    _dataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _dataFetcher->FetchFailed.UnsubscribeAll(this);
}

void SeasonalProxyTimeLimitedEventScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    Unsubscribe();
    // The loading window covers the whole screen: left up, it would hide the screen that the menus show next.
    if (_loadingWindow) _loadingWindow->SetActive(false);
}

// Each mode's screen

template <class Mode>
app::IDataFetcherWithError& SeasonalLiveEventScreenViewController<Mode>::ModeDataFetcher(const std::string& id) const {
    return Mode::GetService().GetDataFetcher(id);
}

template <class Mode>
bundles::IBundle* SeasonalLiveEventScreenViewController<Mode>::ModeBundle() const {
    return Mode::UIResources::GetBundle(App::Bundles());
}

template class SeasonalLiveEventScreenViewController<halloween::HalloweenMode>;
template class SeasonalLiveEventScreenViewController<christmas::ChristmasMode>;

namespace halloween {

HalloweenLiveEventScreenViewController::HalloweenLiveEventScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SeasonalLiveEventScreenViewController(menus::MenusScreen::HalloweenLiveEventMenu, input,
                                            core::TagLogger({"halloween-screen", "live-events"})) {}

HalloweenLiveEventScreenViewController::~HalloweenLiveEventScreenViewController() {
    // A screen still held when the game shuts down goes after the application's services.
    if (App::IsValid()) App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
}

void HalloweenLiveEventScreenViewController::ListenWhilePresented() {
    App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(
        this, &HalloweenLiveEventScreenViewController::FetchDataOnSubscriptionChange);
}

void HalloweenLiveEventScreenViewController::StopListening() {
    App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
}

void HalloweenLiveEventScreenViewController::FetchDataOnSubscriptionChange() {
    // A subscriber's play data and event differ: both are loaded again, with nothing shown for it.
    if (App::MultiplayerSubscriptionInteractor().IsSubscriber()) {
        _reload = MakeFetcher();
        _reload->Fetch();
    }
}

void HalloweenLiveEventScreenViewController::SetUpForEvent(const LiveEvent& event) {
    TopBar()->SetGameMode(event.GameMode());
    TopBar()->SetEnergyType(event.energyType);
}

}  // namespace halloween

namespace christmas {

ChristmasLiveEventScreenViewController::ChristmasLiveEventScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SeasonalLiveEventScreenViewController(menus::MenusScreen::ChristmasLiveEventMenu, input,
                                            core::TagLogger({"christmas-screen", "live-events"})) {}

void ChristmasLiveEventScreenViewController::SetUpForEvent(const LiveEvent& /*event*/) {
    App::MenuMusic().PlayChristmasLiveEventMusic();
}

}  // namespace christmas

}  // namespace karvex::liveevents
