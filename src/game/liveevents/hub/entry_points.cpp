#include "game/liveevents/hub/entry_points.h"

#include "base/fields.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/shell/menus_ui_control.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(EventsHomeButtonView);
KARVEX_COMPONENT(EventsHomeButtonHost);
KARVEX_COMPONENT(EventsHubMiniCardView);

namespace {

// The mini card's controller keeps no service of its own and asks the provider for it when it reads the events.
LiveEventsService& Service() {
    return App::ServicesProvider().GetLiveEventsService();
}

}  // namespace

void EventsHomeButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("eventsButton", _eventsButton);
    fields.Required("dotNotification", _dotNotification);
    fields.Required("notificationCount", _notificationCount);
}

void EventsHomeButtonView::OnCreate() {
    _eventsButton->Clicked.Subscribe(this, [this] { OnButtonClick(); });
}

void EventsHomeButtonView::Setup(int numberNotifications) {
    _dotNotification->SetActive(numberNotifications > 0);
    // Grouped as the player's language writes numbers, as every count the screens show.
    _notificationCount->SetText(localization::Number(numberNotifications));
}

EventsHomeButtonController::EventsHomeButtonController(Ref<ui::ScreenViewPresenter> viewPresenter,
                                                       Ref<EventsHomeButtonView> view)
    : _logger({"events-home-button-controller", "live-events"}),
      _viewPresenter(std::move(viewPresenter)),
      _eventsHomeButtonView(std::move(view)),
      _service(&Service()),
      _liveDataFetcher(&_service->GetLiveEventsDataFetcher()) {
    _liveDataFetcher->FetchSucceeded.Subscribe(this, &EventsHomeButtonController::SetupDotNotification);
}

// Its host calls `OnDismiss`; a subscription of a controller that is gone is dropped by the signal itself.
EventsHomeButtonController::~EventsHomeButtonController() = default;

void EventsHomeButtonController::Present() {
    if (_liveDataFetcher->IsDataFetched()) SetupDotNotification();
}

void EventsHomeButtonController::SetupDotNotification() {
    if (!LiveEventsConfig::Get().IsFeatureUnlocked() || !_service) return;
    if (const LiveEvents* events = _service->LiveEvents()) {
        _eventsHomeButtonView->Setup(events->GetNumberOfEventNotifications());
    }
}

void EventsHomeButtonController::OnEventsButtonPressed() {
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::EventsHub);
}

void EventsHomeButtonController::OnDismiss() {
    _liveDataFetcher->FetchSucceeded.UnsubscribeAll(this);
}

void EventsHomeButtonHost::OnEnable() {
    const Ref<EventsHomeButtonView> view = GetSceneObject().GetComponent<EventsHomeButtonView>();
    const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find();
    // A button enabled outside the menus (the tools, or as a scene is torn down) has no shell to open the hub from.
    if (!view || !shell || !App::IsValid()) return;
    _controller = std::make_unique<EventsHomeButtonController>(&shell->ViewPresenter(), view);
    // Enabled again after each disable: one listener, however often. It outlives a disable, and an enabling outside
    // the menus makes no controller, so a click checks for one.
    view->OnButtonClick.UnsubscribeAll(this);
    view->OnButtonClick.Subscribe(this, [this] {
        if (_controller) _controller->OnEventsButtonPressed();
    });
    _controller->Present();
}

// A disable that follows an enabling outside the menus has no controller to dismiss.
void EventsHomeButtonHost::OnDisable() {
    if (_controller) _controller->OnDismiss();
    _controller.reset();
}

void EventsHubMiniCardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("miniCardObject", _miniCardObject);
    fields("promoImage", _promoImage);
    fields.Required("dotNotification", _dotNotification);
}

void EventsHubMiniCardView::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { MiniCardClicked(); });
}

void EventsHubMiniCardView::Setup(bool hasNotification) {
    _miniCardObject->SetActive(true);
    _dotNotification->SetActive(hasNotification);
}

EventsHubMiniCardViewController::EventsHubMiniCardViewController(Ref<ui::ScreenViewPresenter> viewPresenter,
                                                                 Ref<EventsHubMiniCardView> miniCardView,
                                                                 const core::TagLogger* logger)
    : _logger(logger ? logger->WithTags({"events-hub-mini-card", "live-events"})
                     : core::TagLogger({"events-hub-mini-card", "live-events"})),
      _miniCardView(std::move(miniCardView)),
      _viewPresenter(std::move(viewPresenter)) {}

void EventsHubMiniCardViewController::Present() {
    if (LiveEventsConfig::Get().IsFeatureUnlocked()) ShowMiniCard();
}

void EventsHubMiniCardViewController::ShowMiniCard() {
    if (Service().GetLiveEventsDataFetcher().IsDataFetched()) _miniCardView->Setup(HasNotification());
    _miniCardView->MiniCardClicked.Subscribe(this, &EventsHubMiniCardViewController::OnMiniCardClicked);
    _miniCardView->Show();
}

bool EventsHubMiniCardViewController::HasNotification() {
    const LiveEvents* events = Service().LiveEvents();
    return events && (events->HasAnyEventEndedAndNotUpdated() || events->HasAnyEventHasUnclaimedPrizes());
}

void EventsHubMiniCardViewController::OnMiniCardClicked() {
    _viewPresenter->PresentScreenViewController(menus::MenusScreen::EventsHub);
}

void EventsHubMiniCardViewController::Dismiss() {
    // A card gone with its scene first, or dismissed already, has nothing to let go of.
    if (!_miniCardView) return;
    _miniCardView->MiniCardClicked.UnsubscribeAll(this);
    _miniCardView->Dispose();
    _miniCardView->Dismiss();
}

}  // namespace karvex::liveevents
