#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/hub/event_card_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Label;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::liveevents {

class AsyncBundleDownloaderViewController;
class AsyncDependenciesLoaderViewController;
class AsyncLoadingView;
class LiveEventsService;
struct BundledResource;
struct ViewDeepLink;

/// The row of event cards, or the panel that says there is none.
class EventsHubView : public ui::DestructableComponentView {
public:
    /// The event and the row's position when its card was entered.
    Signal<const std::string&, float> OnEventSelected;
    Signal<const std::string&> InfoButtonClicked;

    void Describe(Fields& fields) override;

    void Setup(const std::vector<EventCardView::EventCardData>& eventCardsData, float scrollPosition);
    void Dispose();
    const std::vector<Ref<EventCardView>>& Cards() const { return _eventCards; }
    float ScrollPosition() const;

private:
    void MoveScrollRect(float x);
    void OnCardEventSelected(const std::string& eventId);
    void OnInfoButtonClicked(const std::string& eventId);

    Ref<Transform> _eventCardsContainer;
    Ref<EventCardView> _eventCardTemplate;
    Ref<SceneObject> _noEventsPanel;
    Ref<Label> _noEventsLabel;
    std::vector<Ref<EventCardView>> _eventCards;
};

class EventInfoPopupViewController;

/// Turns the live events into cards and sends the player on from them.
class EventsHubViewController : public Tracked {
public:
    /// The row's position when a card was entered.
    Signal<float> OnEventSelected;

    EventsHubViewController(ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupSpawner,
                            Ref<ui::ScreenViewPresenter> viewPresenter, const core::TagLogger& logger,
                            LiveEventsService& liveEventsService, bool useSpecificBundles);
    ~EventsHubViewController() override;

    void Show(float scrollPosition);
    void Dismiss();
    std::vector<EventCardView::EventCardData> ParseCardData() const;
    void OnEnterEvent(const std::string& eventId, float currentScrollPosition);
    void OnInfoButtonClicked(const std::string& eventId);
    void PresentDeepLink(const ViewDeepLink& deepLink);
    void PresentLiveEvent(const std::string& liveEventId);
    /// Looked up in the manifest by the bundle's name; none when either is unknown.
    static Ref<Texture> GetSpriteFromBundle(const BundledResource& bundledResource);
    /// The link that entering the event follows now: the preview link, else the enter link while the event runs, and
    /// only from the default layout; none when the event's own screen opens.
    static const ViewDeepLink* LinkOnEnter(const LiveEvent& event);
    const Ref<EventsHubView>& View() const { return _eventsHubView; }

private:
    Ref<EventsHubView> _eventsHubView;
    std::unique_ptr<EventInfoPopupViewController> _eventInfoPopupViewController;
    ui::IViewSpawner& _viewSpawner;
    ui::IViewSpawner& _popupSpawner;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    core::TagLogger _logger;
    LiveEventsService& _liveEventsService;
    bool _useSpecificBundles;
};

/// The events hub: waits for the live events and the hub's content, then lists the events as cards. A screen
/// controller through the menu screens' base, which presents and dismisses the screen's windows (its top bar).
class EventsHubScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit EventsHubScreenViewController(const ui::ScreenViewControllerInput& input);
    ~EventsHubScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    void EventCardSelected(float currentScrollPosition) { _scrollPosition = currentScrollPosition; }
    // Read by the tests.
    const std::unique_ptr<EventsHubViewController>& HubViewController() const { return _eventsHubViewController; }

private:
    void OnAsyncDependenciesLoaderSuccess();
    void CheckAndDownloadEventBundlesIfNecessary(const LiveEvents& liveEvents);
    static std::vector<std::string> GetEventSpecificBundlesName(const LiveEvents& liveEvents);
    void PresentHubWithBundles();
    void PresentHubWithoutBundles();
    void DisposeBundleController();
    void PresentHub(bool useSpecificBundles);

    core::TagLogger _logger;
    std::unique_ptr<AsyncDependenciesLoaderViewController> _asyncDependenciesLoaderViewController;
    std::unique_ptr<EventsHubViewController> _eventsHubViewController;
    std::unique_ptr<AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
    Ref<AsyncLoadingView> _asyncLoadingView;
    float _scrollPosition = 0;
};

}  // namespace karvex::liveevents
