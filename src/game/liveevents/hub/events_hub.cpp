#include "game/liveevents/hub/events_hub.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/asset_references.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(EventsHubView);

namespace {

Ref<ScrollView> ScrollOf(const Ref<Transform>& container) {
    return container ? container->GetComponentInParent<ScrollView>(true) : nullptr;
}

}  // namespace

void EventsHubView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("eventCardsContainer", _eventCardsContainer);
    fields.Required("eventCardTemplate", _eventCardTemplate);
    fields.Required("noEventsPanel", _noEventsPanel);
    fields.Required("noEventsLabel", _noEventsLabel);
}

void EventsHubView::Setup(const std::vector<EventCardView::EventCardData>& eventCardsData, float scrollPosition) {
    if (eventCardsData.empty()) {
        _noEventsPanel->SetActive(true);
        _noEventsLabel->SetText(ToUpper(LiveEventsLocalization::Get("", "NoEvents")));
        return;
    }
    _eventCards.clear();
    for (const EventCardView::EventCardData& data : eventCardsData) {
        const Ref<EventCardView> view = Instantiate(_eventCardTemplate, _eventCardsContainer);
        view->GetSceneObject().SetName(data.ID);  // so that a script can name the card
        view->GetSceneObject().SetActive(true);   // the card template is authored hidden
        view->Setup(data);
        view->CardButtonClicked.Subscribe(this, &EventsHubView::OnCardEventSelected);
        view->InfoButtonClicked.Subscribe(this, &EventsHubView::OnInfoButtonClicked);
        _eventCards.push_back(view);
    }
    MoveScrollRect(scrollPosition);
    _noEventsPanel->SetActive(false);
}

// The row moves through its scroll view, which would put a container moved by hand back in place: the row's position
// is the scroll view's.
float EventsHubView::ScrollPosition() const {
    const Ref<ScrollView> scroll = ScrollOf(_eventCardsContainer);
    return scroll ? scroll->Position().x : 0;
}

void EventsHubView::MoveScrollRect(float x) {
    if (x == 0) return;
    if (const Ref<ScrollView> scroll = ScrollOf(_eventCardsContainer)) scroll->SetPosition({x, scroll->Position().y});
}

void EventsHubView::OnCardEventSelected(const std::string& eventId) {
    OnEventSelected(eventId, ScrollPosition());
}

void EventsHubView::OnInfoButtonClicked(const std::string& eventId) {
    App::MenuMusic().PlayInfoButtonClip();
    InfoButtonClicked(eventId);
}

void EventsHubView::Dispose() {
    // A card already destroyed with the row (a scene change first) has nothing left to unsubscribe.
    for (const Ref<EventCardView>& card : _eventCards) {
        if (!card) continue;
        card->CardButtonClicked.UnsubscribeAll(this);
        card->InfoButtonClicked.UnsubscribeAll(this);
    }
    OnEventSelected.Clear();
    InfoButtonClicked.Clear();
}

EventsHubViewController::EventsHubViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupSpawner,
                                                 Ref<ui::ScreenViewPresenter> viewPresenter,
                                                 const core::TagLogger& logger, LiveEventsService& liveEventsService,
                                                 bool useSpecificBundles)
    : _viewSpawner(viewSpawner),
      _popupSpawner(popupSpawner),
      _viewPresenter(std::move(viewPresenter)),
      _logger(logger.WithTags({"events-hub-view"})),
      _liveEventsService(liveEventsService),
      _useSpecificBundles(useSpecificBundles) {}

EventsHubViewController::~EventsHubViewController() {
    Dismiss();
}

void EventsHubViewController::Show(float scrollPosition) {
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    // The hub's bundle is ready by now; one without the hub's template leaves the screen empty rather than failing.
    if (!resources || !resources->GetEventsHubViewTemplate()) return;
    _eventsHubView = _viewSpawner.InstantiateView<EventsHubView>(resources->GetEventsHubViewTemplate());
    // Behind the screen's windows, so that the top bar stays above the cards.
    _eventsHubView->GetTransform().SetAsFirstSibling();
    _eventsHubView->Setup(ParseCardData(), scrollPosition);
    _eventsHubView->OnEventSelected.Subscribe(this, &EventsHubViewController::OnEnterEvent);
    _eventsHubView->InfoButtonClicked.Subscribe(this, &EventsHubViewController::OnInfoButtonClicked);
    _eventsHubView->Show();
}

void EventsHubViewController::Dismiss() {
    // Dismissed before it was shown (the screen left while loading), or a second time.
    if (!_eventsHubView) return;
    _eventsHubView->OnEventSelected.UnsubscribeAll(this);
    _eventsHubView->InfoButtonClicked.UnsubscribeAll(this);
    _eventsHubView->Dispose();
    _eventsHubView->Dismiss();
    _eventsHubView = nullptr;
}

std::vector<EventCardView::EventCardData> EventsHubViewController::ParseCardData() const {
    std::vector<EventCardView::EventCardData> cards;
    // Without a list (no fetch has succeeded) the hub shows its no-events panel.
    const LiveEvents* events = _liveEventsService.LiveEvents();
    if (!events) return cards;
    for (const LiveEvent& event : events->events) {
        EventCardView::EventCardData card{
            .ID = event.id,
            .LocalizationKey = event.localizationKey,
            .EventStartDate = event.GetStartDate(),
            .EventEndDate = event.GetEndDate(),
            .HasMilestoneProgress = event.HasMilestones(),
            .Progress = event.HasMilestones() ? event.GetProgressPercentageToTheLastMilestone() : 0,
            .NotificationCount = event.GetNumberOfEventNotifications(),
            .EventState = event.GetEventState(),
            .isSquadEvent = event.IsSquadEvent(),
            .playerCanContribute = event.PlayerCanContribute(),
            .hasPreviewDeepLink = event.eventsHub && event.eventsHub->HasPreviewButtonDeepLink(),
        };
        if (event.pointProcessorFilter) {
            std::vector<std::string> names;
            for (const weapons::Category category :
                 event.pointProcessorFilter->GetValidWeaponCategories().value_or(std::vector<weapons::Category>{})) {
                names.push_back(ToUpper(LiveEventsLocalization::LocalizeWeaponCategory(category)));
            }
            // ", " between the names; in Arabic the shared helper lays them right to left with the Arabic comma.
            card.subtitle = localization::JoinNames(std::move(names));
        }
        if (_useSpecificBundles && event.eventsHub && event.eventsHub->cardImage) {
            card.EventImage = GetSpriteFromBundle(*event.eventsHub->cardImage);
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

void EventsHubViewController::OnEnterEvent(const std::string& eventId, float currentScrollPosition) {
    LiveEvents* events = _liveEventsService.LiveEvents();
    // The list may have been fetched again since the cards were made, without this event.
    const LiveEvent* event = events ? events->GetEvent(eventId) : nullptr;
    if (!event) return;
    if (event->IsComingSoon() && event->GetLiveEventType() != LiveEventType::SquadWars) return;
    App::MenuMusic().PlayButtonPressClip();
    _liveEventsService.GetEventHandler(eventId).MarkEventAsSeenOnHub();
    OnEventSelected(currentScrollPosition);
    _liveEventsService.SetCurrentEvent(event);
    if (const ViewDeepLink* link = LinkOnEnter(*event)) {
        PresentDeepLink(*link);
    } else {
        PresentLiveEvent(eventId);
    }
}

void EventsHubViewController::OnInfoButtonClicked(const std::string& eventId) {
    App::MenuMusic().PlayInfoButtonClip();
    const LiveEvents* events = _liveEventsService.LiveEvents();
    // As on entering: an event gone from a list fetched again since the cards were made has nothing to explain.
    const LiveEvent* event = events ? events->GetEvent(eventId) : nullptr;
    if (!event) return;
    if (!_eventInfoPopupViewController) {
        _eventInfoPopupViewController = std::make_unique<EventInfoPopupViewController>(_popupSpawner, _logger);
    }
    _eventInfoPopupViewController->Show(*event);
}

const ViewDeepLink* EventsHubViewController::LinkOnEnter(const LiveEvent& event) {
    const EventsHubEventConfig* hub = event.eventsHub ? &*event.eventsHub : nullptr;
    if (!hub || !hub->HasEnterButtonDeepLink() || event.GetLayout() != LiveEventLayout::Default) return nullptr;
    if (hub->HasPreviewButtonDeepLink()) return hub->GetPreviewButtonDeepLink();
    if (event.IsEventRunning()) return hub->GetEnterButtonDeepLink();
    return nullptr;
}

void EventsHubViewController::PresentDeepLink(const ViewDeepLink& deepLink) {
    // The link itself takes the screen's controller from the presenter, hands it the link's arguments and presents it;
    // a link that names a screen this build lacks does nothing rather than open an empty screen.
    if (app::Screens().Has(deepLink.GetMenuScreen())) deepLink.Process(*_viewPresenter);
}

void EventsHubViewController::PresentLiveEvent(const std::string& liveEventId) {
    const auto controller = _viewPresenter->GetScreenViewController(menus::MenusScreen::LiveEvent);
    LiveEventScreenViewController::Setup(liveEventId);
    _viewPresenter->PresentScreenViewController(controller);
}

Ref<Texture> EventsHubViewController::GetSpriteFromBundle(const BundledResource& bundledResource) {
    Ref<Texture> sprite =
        bundles::SpritesBundleGetter::GetSpriteFromBundle(bundledResource.bundleName, bundledResource.resourceName);
    if (!sprite) {
        Log::Error("Can't find " + bundledResource.resourceName + " resource on " + bundledResource.bundleName);
    }
    return sprite;
}

EventsHubScreenViewController::EventsHubScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::EventsHub, input), _logger({"events-hub", "live-events"}) {
    AddTopBar();
}

EventsHubScreenViewController::~EventsHubScreenViewController() = default;

void EventsHubScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _asyncLoadingView = Input().WindowRepository()->GetOrCreateView<AsyncLoadingView>();
    LiveEventsService& service = App::ServicesProvider().GetLiveEventsService();
    _asyncDependenciesLoaderViewController = std::make_unique<AsyncDependenciesLoaderViewController>(
        _logger, service.GetLiveEventsDataFetcher(), EventsHubResourceProvider::GetBundleDownloader(App::Bundles()),
        _asyncLoadingView);
    _asyncDependenciesLoaderViewController->FetchSucceeded.Subscribe(
        this, &EventsHubScreenViewController::OnAsyncDependenciesLoaderSuccess);
    _asyncDependenciesLoaderViewController->Present();
}

void EventsHubScreenViewController::OnAsyncDependenciesLoaderSuccess() {
    // Its own event: it does nothing after raising it, so it may go now.
    _asyncDependenciesLoaderViewController.reset();
    if (!LiveEventsConfig::Get().IsFeatureUnlocked()) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    CheckAndDownloadEventBundlesIfNecessary(events ? *events : LiveEvents());
}

std::vector<std::string> EventsHubScreenViewController::GetEventSpecificBundlesName(const LiveEvents& liveEvents) {
    std::vector<std::string> names;
    for (const std::string& name : liveEvents.GetEventCardsBundlesNames()) {
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    }
    const bool modStore = std::ranges::any_of(liveEvents.events, [](const LiveEvent& event) {
        return event.eventsHub && event.eventsHub->HasModStoreButtonDeepLink();
    });
    if (modStore) names.emplace_back(mods::ModManager::ModsBundleName);
    return names;
}

void EventsHubScreenViewController::CheckAndDownloadEventBundlesIfNecessary(const LiveEvents& liveEvents) {
    const std::vector<std::string> names = GetEventSpecificBundlesName(liveEvents);
    if (names.empty()) {
        PresentHub(false);
        return;
    }
    // Server-named bundles are only looked up in the manifest, never made into a path.
    const bundles::BundleSet set = App::Bundles().GetBundlesByName(names);
    _asyncLoadingView = Input().WindowRepository()->GetOrCreateView<AsyncLoadingView>();
    _asyncBundleDownloaderViewController = std::make_unique<AsyncBundleDownloaderViewController>(
        _logger, _asyncLoadingView->GetBundleDownloadView(),
        std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set), "eventsHub");
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(this,
                                                                &EventsHubScreenViewController::PresentHubWithBundles);
    _asyncBundleDownloaderViewController->BundleFailed.Subscribe(
        this, &EventsHubScreenViewController::PresentHubWithoutBundles);
    _asyncLoadingView->Show(false);
    _asyncBundleDownloaderViewController->Present();
}

void EventsHubScreenViewController::PresentHubWithBundles() {
    DisposeBundleController();
    PresentHub(true);
}

void EventsHubScreenViewController::PresentHubWithoutBundles() {
    DisposeBundleController();
    PresentHub(false);
}

void EventsHubScreenViewController::DisposeBundleController() {
    // The loading view goes with the interface's scene, which may be unloaded before the screen is dismissed.
    if (_asyncLoadingView) _asyncLoadingView->Dismiss();
    // Also called with no download under way: as the screen goes, or for cards that needed none.
    if (!_asyncBundleDownloaderViewController) return;
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController.reset();
}

void EventsHubScreenViewController::PresentHub(bool useSpecificBundles) {
    // Each presentation builds a fresh row; one still standing from an earlier presentation goes first, so that two
    // rows never lie over each other.
    if (_eventsHubViewController) _eventsHubViewController->Dismiss();
    _eventsHubViewController = std::make_unique<EventsHubViewController>(
        Input().WindowRepository()->GetRootViewSpawner(), Input().PopupRepository()->GetViewSpawner(),
        Input().ViewPresenter, _logger, App::ServicesProvider().GetLiveEventsService(), useSpecificBundles);
    _eventsHubViewController->OnEventSelected.Subscribe(this, &EventsHubScreenViewController::EventCardSelected);
    _eventsHubViewController->Show(_scrollPosition);
}

void EventsHubScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_asyncDependenciesLoaderViewController) {
        _asyncDependenciesLoaderViewController->FetchSucceeded.UnsubscribeAll(this);
        _asyncDependenciesLoaderViewController->Dispose();
        _asyncDependenciesLoaderViewController.reset();
    }
    if (_asyncBundleDownloaderViewController) DisposeBundleController();
    // A screen dismissed while it still loads has no row yet.
    if (_eventsHubViewController) _eventsHubViewController->Dismiss();
}

}  // namespace karvex::liveevents
