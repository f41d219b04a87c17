#include "game/liveevents/screens/live_event_screen.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/event_card_view.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_main_screen.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/screens/milestones.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(LiveEventView);

namespace {

std::string HexOf(Color color) {
    const auto byte = [](float channel) { return static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); };
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const int value : {byte(color.r), byte(color.g), byte(color.b)}) {
        hex.push_back(digits[value >> 4]);
        hex.push_back(digits[value & 15]);
    }
    return hex;
}

LiveEventsService& Service() {
    return App::ServicesProvider().GetLiveEventsService();
}

const LiveEvent* FindEvent(const std::string& id) {
    const LiveEvents* events = Service().GetLiveEvents();
    return events ? events->GetEvent(id) : nullptr;
}

}  // namespace

void LiveEventView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("descriptionText", _descriptionText);
    fields.Required("tabsView", _tabsView);
    fields.Required("contentView", _contentView);
    fields("squadEvent", _squadEvent);
    fields.Required("eventTimer", _eventTimer);
    fields("backgroundImage", _backgroundImage);
    fields("headerImage", _headerImage);
    fields("separatorImage", _separatorImage);
    fields("goButton", _goButton);
    fields("goText", _goText);
}

void LiveEventView::OnCreate() {
    DestructableComponentView::OnCreate();
    if (_goButton) _goButton->Clicked.Subscribe(this, [this] { GoButtonClick(); });
}

void LiveEventView::OnDestroy() {
    if (_goButton) _goButton->Clicked.UnsubscribeAll(this);
    GoButtonClick.Clear();
    DestructableComponentView::OnDestroy();
}

std::string LiveEventView::SetTitleEventColor(const std::string& title, Color eventColor) {
    const std::size_t mark = title.find('#');
    // A title without a colour code of six characters is shown as it is.
    if (mark == std::string::npos || mark + 7 > title.size()) return title;
    return ReplaceAll(title, title.substr(mark + 1, 6), HexOf(eventColor));
}

void LiveEventView::Setup(const ViewInfo& viewInfo, const LiveEvent& liveEvent) {
    _titleText->SetText(ToUpper(SetTitleEventColor(
        LiveEventsLocalization::Get(viewInfo.LocalizationKey, headerTitleKey), viewInfo.EventColor)));
    _descriptionText->SetText(LiveEventsLocalization::Get(viewInfo.LocalizationKey, headerDescriptionKey));
    _descriptionText->GetSceneObject().SetActive(!liveEvent.HasPremiumTrack());
    if (_goButton) {
        _goButton->GetSceneObject().SetActive(viewInfo.GoButtonActive);
        if (const Ref<Image> face = _goButton->GetComponent<Image>()) face->SetColor(viewInfo.EventColor);
    }
    if (_goText) _goText->SetText(ToUpper(LiveEventsLocalization::Get(viewInfo.LocalizationKey, goButtonKey)));
    if (_squadEvent) _squadEvent->Setup(viewInfo.IsSquadEvent);
    _eventTimer->SetupAndStartTimer(viewInfo.LocalizationKey, viewInfo.EventStartDate, viewInfo.EventEndDate,
                                    viewInfo.EventColor);
    if (_backgroundImage && viewInfo.backgroundSprite) _backgroundImage->SetTexture(viewInfo.backgroundSprite);
    if (_headerImage && viewInfo.headerSprite) _headerImage->SetTexture(viewInfo.headerSprite);
    if (_separatorImage) _separatorImage->SetColor(viewInfo.EventColor);
    _titleText->SetColor(viewInfo.EventTitleColor);
    Show();
}

LiveEventViewController::LiveEventViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
                                                 const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                 EventHandler& liveEventHandler, bool useSpecificBundles,
                                                 Ref<ui::ScreenViewPresenter> viewPresenter,
                                                 ui::WindowFactory& windowRepository, ui::PopupFactory& popupRepository)
    : _viewSpawner(viewSpawner),
      _popupViewSpawner(popupViewSpawner),
      _logger(logger.WithTags({"live-event-view"})),
      _eventId(liveEvent.id),
      _liveEventHandler(liveEventHandler),
      _useSpecificBundles(useSpecificBundles),
      _viewPresenter(std::move(viewPresenter)),
      _popupRepository(popupRepository),
      _eventsHubRewardClaimerViewController(
          std::make_unique<EventsHubRewardClaimerViewController>(_logger, popupRepository, Service())),
      _liveEventPresentation(LiveEventPresentationFactory::GetAndCreateLiveEventPresentation(
          liveEvent.GetLiveEventType(), liveEvent, _viewPresenter, windowRepository, viewSpawner, popupViewSpawner,
          _logger, popupRepository)) {}

LiveEventViewController::~LiveEventViewController() {
    Dismiss();
}

LiveEventView::ViewInfo LiveEventViewController::BuildViewInfo(const LiveEvent& liveEvent) const {
    const EventsHubEventConfig hub = liveEvent.eventsHub.value_or(EventsHubEventConfig());
    const auto sprite = [&](const std::optional<BundledResource>& picture) -> Ref<Texture> {
        return _useSpecificBundles && picture ? EventsHubViewController::GetSpriteFromBundle(*picture) : nullptr;
    };
    return {
        .LocalizationKey = liveEvent.localizationKey,
        .GoButtonActive = liveEvent.IsEventRunning() && liveEvent.PlayerCanContribute(),
        .SisterEventButtonActive = false,
        .ModStoreButtonActive = false,
        .EventStartDate = liveEvent.GetStartDate(),
        .EventEndDate = liveEvent.GetEndDate(),
        .backgroundSprite = sprite(hub.backgroundImage),
        .sideBarSprite = sprite(hub.sideBannerImage),
        .headerSprite = sprite(hub.headerBannerImage),
        .EventColor = hub.GetMainColor(),
        .EventTitleColor = hub.GetTitleColor(),
        .IsSquadEvent = liveEvent.IsSquadEvent(),
    };
}

void LiveEventViewController::Show() {
    const LiveEvent* event = FindEvent(_eventId);
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetLiveEventViewTemplate() : nullptr;
    if (!event || !viewTemplate) return;
    _liveEventView = _viewSpawner.InstantiateView<LiveEventView>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above the event.
    _liveEventView->GetTransform().SetAsFirstSibling();
    _liveEventView->GoButtonClick.Subscribe(this, &LiveEventViewController::OnGoButtonClick);
    _liveEventView->Setup(BuildViewInfo(*event), *event);
    SetupContent();
    SetupTabs();
}

void LiveEventViewController::SetupContent() {
    const LiveEvent* event = FindEvent(_eventId);
    if (!event) return;
    _liveEventView->GetContentView().Setup({.Logger = _logger, .LocalizationKey = event->localizationKey});
    _milestonesViewController = std::make_unique<MilestonesViewController>(
        _logger, *event, _liveEventView->GetContentView(), &_liveEventView->GetTabsView(),
        *_eventsHubRewardClaimerViewController, _popupRepository, _liveEventHandler, _popupViewSpawner);
    _leaderboardViewController = std::make_unique<LeaderboardViewController>(
        _logger, event->id, _liveEventView->GetContentView(), &_liveEventView->GetTabsView(),
        _liveEventHandler.GetLeaderboardDataFetcher(), _viewPresenter,
        _viewPresenter ? _viewPresenter->WindowFactory().Get<weapons::Arsenal>() : nullptr,
        *_eventsHubRewardClaimerViewController);
    _contributionsViewController =
        std::make_unique<ContributionsViewController>(_logger, *event, _liveEventView->GetContentView());
    _rulesViewController = std::make_unique<RulesViewController>(_logger, *event, _liveEventView->GetContentView());
}

void LiveEventViewController::SetupTabs() {
    const LiveEvent* event = FindEvent(_eventId);
    if (!event) return;
    if (event->eventsHub && event->eventsHub->HasPreviewButtonDeepLink()) {
        OnTabClick(LiveEventContentId::Id::Milestones);
        return;
    }
    TabsView::ViewInfo info{
        .LocalizationKey = event->localizationKey,
        .EventColor = event->eventsHub ? event->eventsHub->GetMainColor() : EventsHubEventConfig().GetMainColor()};
    const ContentView& content = _liveEventView->GetContentView();
    const auto add = [&](LiveEventContentId::Id id, bool has, int badge) {
        if (has && content.CanPresent(id)) info.Tabs.emplace_back(id, badge);
    };
    add(LiveEventContentId::Id::Milestones, event->HasMilestones(), event->GetNumberOfUnclaimedMilestonePrizes());
    add(LiveEventContentId::Id::Leaderboard, event->HasLeaderboard(), event->GetNumberOfUnclaimedLeaderboardPrizes());
    add(LiveEventContentId::Id::Contributions, event->IsSquadEvent(), 0);
    add(LiveEventContentId::Id::Rules, true, 0);
    if (info.Tabs.empty()) return;
    info.DefaultTabId = info.Tabs.front().first;
    TabsView& tabs = _liveEventView->GetTabsView();
    tabs.OnTabClick.Subscribe(this, &LiveEventViewController::OnTabClick);
    tabs.Setup(info);
}

void LiveEventViewController::OnTabClick(LiveEventContentId::Id tabId) {
    const LiveEvent* event = FindEvent(_eventId);
    if (!event || !_liveEventView) return;
    LiveEventsAnalytics::LogSwitchTabs(_eventId, EnumName(tabId));
    _liveEventView->GetContentView().Present(tabId, event->HasPremiumTrack());
    if (tabId == LiveEventContentId::Id::Milestones && _milestonesViewController) {
        _milestonesViewController->Present();
    }
    if (tabId == LiveEventContentId::Id::Leaderboard && _leaderboardViewController) {
        _leaderboardViewController->Present();
    }
    if (tabId == LiveEventContentId::Id::Rules && _rulesViewController) _rulesViewController->Present();
    if (tabId == LiveEventContentId::Id::Contributions && _contributionsViewController) {
        _contributionsViewController->Present();
    }
}

void LiveEventViewController::OnGoButtonClick() {
    _liveEventPresentation->GoButton();
}

void LiveEventViewController::Dismiss() {
    if (!_liveEventView) return;
    if (_milestonesViewController) _milestonesViewController->Dismiss();
    _milestonesViewController.reset();
    if (_leaderboardViewController) _leaderboardViewController->Dismiss();
    _leaderboardViewController.reset();
    _liveEventView->GetTabsView().OnTabClick.UnsubscribeAll(this);
    _liveEventView->GoButtonClick.UnsubscribeAll(this);
    _liveEventView->Dismiss();
    _liveEventView = nullptr;
}

std::unique_ptr<ILiveEventViewController> LiveEventFactoryViewController::SelectViewController(
    const ui::ScreenViewControllerInput& input, const core::TagLogger& logger, const LiveEvent& liveEvent,
    EventHandler& liveEventHandler, bool useSpecificBundles) {
    // A bundle without the main screen's template shows the event on the default view.
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    if (liveEvent.GetLayout() == LiveEventLayout::Generic && resources &&
        resources->GetLiveEventMainScreenViewTemplate()) {
        return std::make_unique<MainScreenLiveEventViewController>(
            *input.WindowRepository, *input.PopupRepository, logger, liveEvent, liveEventHandler, useSpecificBundles,
            input.ViewPresenter, *input.WindowRepository, *input.PopupRepository, input.SceneObjects);
    }
    return std::make_unique<LiveEventViewController>(*input.WindowRepository, *input.PopupRepository, logger, liveEvent,
                                                     liveEventHandler, useSpecificBundles, input.ViewPresenter,
                                                     *input.WindowRepository, *input.PopupRepository);
}

LiveEventScreenViewController::LiveEventScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::LiveEvent, input), _logger({"live-event-screen", "live-events"}) {
    AddTopBar();
}

LiveEventScreenViewController::~LiveEventScreenViewController() {
    DisposeBundleController();
}

void LiveEventScreenViewController::OnPresent() {
    if (eventId.empty()) {
        if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    MenuScreenViewController::OnPresent();
    _asyncLoadingView = Input().WindowRepository->GetOrCreateView<AsyncLoadingView>();
    const LiveEvent* event = FindEvent(eventId);
    if (!event) {
        if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    const CompositeDataFetcherAndBundleDownloaderFactory factory(*event, Service());
    _compositeDataFetcher = factory.CreateAndGetCompositeDataFetcher();
    _asyncDependenciesLoaderViewController = std::make_unique<AsyncDependenciesLoaderViewController>(
        _logger, *_compositeDataFetcher, factory.CreateAndGetCompositeBundleDownloader(), _asyncLoadingView);
    if (!_compositeDataFetcher->IsDataFetched()) _compositeDataFetcher->Fetch();
    _asyncDependenciesLoaderViewController->FetchSucceeded.Subscribe(
        this, &LiveEventScreenViewController::OnAsyncDependenciesLoaderSuccess);
    _asyncDependenciesLoaderViewController->Present();
}

void LiveEventScreenViewController::OnAsyncDependenciesLoaderSuccess() {
    // Its own event: it does nothing after raising it, so it may go now.
    _asyncDependenciesLoaderViewController.reset();
    const LiveEvent* event = FindEvent(eventId);
    if (!LiveEventsConfig::Get().IsFeatureUnlocked() || !event) {
        if (Input().ViewPresenter) Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    // TODO(liveevents): the top bar's game mode and energy of the event, once the top bar takes them.
    CheckAndDownloadEventBundlesIfNecessary(*event);
}

void LiveEventScreenViewController::CheckAndDownloadEventBundlesIfNecessary(const LiveEvent& event) {
    std::vector<std::string> names;
    for (const std::string& name : event.GetEventHubBundlesNames()) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    bundles::BundleSet set;
    for (const std::string& name : names) {
        // Names the server gives are only looked up in the manifest.
        if (bundles::IBundle* bundle = App::Bundles().GetBundle(name)) set.push_back(bundle);
    }
    if (names.empty()) {
        PresentEvent(false);
        return;
    }
    if (set.empty()) {
        PresentEvent(false);
        return;
    }
    _asyncLoadingView = Input().WindowRepository->GetOrCreateView<AsyncLoadingView>();
    _asyncBundleDownloaderViewController = std::make_unique<AsyncBundleDownloaderViewController>(
        _logger, _asyncLoadingView->GetBundleDownloadView(),
        std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set), "");
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(
        this, &LiveEventScreenViewController::PresentEventWithBundles);
    _asyncBundleDownloaderViewController->BundleFailed.Subscribe(
        this, &LiveEventScreenViewController::PresentEventWithoutBundles);
    _asyncLoadingView->Show(false);
    _asyncBundleDownloaderViewController->Present();
}

void LiveEventScreenViewController::PresentEventWithBundles() {
    DisposeBundleController();
    PresentEvent(true);
}

void LiveEventScreenViewController::PresentEventWithoutBundles() {
    DisposeBundleController();
    PresentEvent(false);
}

void LiveEventScreenViewController::DisposeBundleController() {
    if (!_asyncBundleDownloaderViewController) return;
    if (_asyncLoadingView) _asyncLoadingView->Dismiss();
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController.reset();
}

void LiveEventScreenViewController::PresentEvent(bool useSpecificBundles) {
    const LiveEvent* event = FindEvent(eventId);
    if (!event) return;
    if (_liveEventViewController) _liveEventViewController->Dismiss();
    _liveEventViewController = LiveEventFactoryViewController::SelectViewController(
        Input(), _logger, *event, Service().GetEventHandler(eventId), useSpecificBundles);
    _liveEventViewController->Show();
}

void LiveEventScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_asyncDependenciesLoaderViewController) {
        _asyncDependenciesLoaderViewController->FetchSucceeded.UnsubscribeAll(this);
        _asyncDependenciesLoaderViewController->Dispose();
        _asyncDependenciesLoaderViewController.reset();
    }
    _compositeDataFetcher.reset();
    DisposeBundleController();
    if (_liveEventViewController) _liveEventViewController->Dismiss();
    _liveEventViewController.reset();
}

}  // namespace karvex::liveevents
