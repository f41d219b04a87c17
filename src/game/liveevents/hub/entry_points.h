#pragma once

#include <memory>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::app {
class IDataFetchStatusReportWithError;
}

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::liveevents {

class LiveEventsService;

/// A button into the events hub with a dot and the count of what waits there.
class EventsHomeButtonView : public ui::ComponentView {
public:
    Signal<> OnButtonClick;

    void Describe(Fields& fields) override;

    /// The dot shows above 0; the count shows always.
    void Setup(int numberNotifications);

protected:
    void OnCreate() override;
    void OnDestroy() override { OnButtonClick.Clear(); }

private:
    Ref<Button> _eventsButton;
    Ref<SceneObject> _dotNotification;
    Ref<Label> _notificationCount;
};

/// Keeps the events button's count in step with each fetch of the live events.
class EventsHomeButtonController : public Tracked {
public:
    EventsHomeButtonController(Ref<ui::ScreenViewPresenter> viewPresenter, Ref<EventsHomeButtonView> view);
    ~EventsHomeButtonController() override;

    void Present();
    void SetupDotNotification();
    void OnEventsButtonPressed();
    void OnDismiss();

private:
    core::TagLogger _logger;
    /// The menus shell's own, which outlives the button.
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<EventsHomeButtonView> _eventsHomeButtonView;
    /// The provider's, which owns it for the game's life; empty once it has gone (the game shutting down).
    Ref<LiveEventsService> _service;
    /// The live events' list fetcher, which the button follows but never starts.
    Ref<app::IDataFetchStatusReportWithError> _liveDataFetcher;
};

/// Puts an events button on whatever screen holds it: it makes the controller while shown.
class EventsHomeButtonHost : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<EventsHomeButtonController> _controller;
};

/// A small card into the events hub, with a dot while a prize waits.
class EventsHubMiniCardView : public ui::ComponentView {
public:
    Signal<> MiniCardClicked;

    void Describe(Fields& fields) override;

    void Setup(bool hasNotification);
    void Dispose() { MiniCardClicked.Clear(); }

protected:
    void OnCreate() override;

private:
    Ref<Button> _button;
    Ref<SceneObject> _miniCardObject;
    Ref<Image> _promoImage;
    Ref<SceneObject> _dotNotification;
};

class EventsHubMiniCardViewController : public Tracked {
public:
    EventsHubMiniCardViewController(Ref<ui::ScreenViewPresenter> viewPresenter, Ref<EventsHubMiniCardView> miniCardView,
                                    const core::TagLogger* logger = nullptr);

    void Present();
    void ShowMiniCard();
    static bool HasNotification();
    void OnMiniCardClicked();
    void Dismiss();

private:
    core::TagLogger _logger;
    Ref<EventsHubMiniCardView> _miniCardView;
    /// The menus' own, from the top bar's screen input, which outlives the card.
    Ref<ui::ScreenViewPresenter> _viewPresenter;
};

}  // namespace karvex::liveevents
