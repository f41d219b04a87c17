#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/home/config/home_screen_remote_config.h"
#include "game/home/slots/placed_slot_controller.h"

namespace karvex {
class Button;
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::app {
class IDataFetchStatusReport;
}

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::leaderboards {
class InboxNewMessageNotificationPresenter;
class InboxNotificationCounterView;
}  // namespace karvex::leaderboards

namespace karvex::liveevents {
class EventsHubMiniCardViewController;
}

namespace karvex::menus {
class MenuOptions;
}

namespace karvex::home {

class ButtonComponentView;
class HamburgerMenuPopupViewController;

/// The buttons of the hamburger menu and where they go. The menu is built from these defaults, not from the server's
/// copy.
struct HamburgerMenuRemoteConfig
    : remoteconfig::BackendConfig<HamburgerMenuRemoteConfig, "HamnburgerMenuRemoteConfig"> {
    std::vector<SlotContainerData> SlotContainersData;
    std::vector<SlotAssetData> CardAssetData;
    /// Containers whose first slot is listed here go to the bottom of the menu.
    std::vector<std::string> BottomSlotIDs;

    HamburgerMenuRemoteConfig();
    void Describe(Fields& fields);
    std::string GetAssetName(std::string_view slotID) const;
    /// Whether the containers or the assets are other lists than this record's own, whatever they hold: any other
    /// record counts as a change. The bottom slots are not compared.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
};

/// The menu behind the top bar's hamburger button. Its opening animation plays each time it shows and is rewound each
/// time it hides.
class HamburgerMenuPopupView : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "HamburgerMenuPopup";

    Signal<> OnCloseButtonClick;
    Signal<> OnBackgroundButtonClick;

    void Describe(Fields& fields) override;

    const Ref<SceneObject>& TopRootParent() const { return _topRootParent; }
    const Ref<SceneObject>& BottomRootParent() const { return _bottomRootParent; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Tweener> _openingAnimation;
    Ref<SceneObject> _topRootParent;
    Ref<SceneObject> _bottomRootParent;
    Ref<Button> _closeButton;
    Ref<Button> _backgroundButton;
};

/// A place for one button in a container of the menu.
class HamburgerMenuSlotView : public Component {
public:
    void Expand();
};

/// A group of the menu's buttons.
class HamburgerMenuSlotContainer : public Component, public ISlotContainer {
public:
    void Present() override;
    void Dismiss() override;
    void Setup(std::vector<std::shared_ptr<ISlotController>> slotControllers) override;
    void NotifyDismiss(ISlotController& slotController) override;
    void Enable(bool status) override;
    Signal<ISlotContainer&>& OnDismiss() override { return _onDismiss; }
    const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const override { return _slotControllers; }

private:
    Signal<ISlotContainer&> _onDismiss;
    std::vector<std::shared_ptr<ISlotController>> _slotControllers;
    bool _isDismissing = false;
    int _dismissedControllersCount = 0;
};

/// What the menu's buttons share: the menu's own base of its slot controllers, a plain sibling of the home screen's
/// `BaseSlotController`, whose name it cannot take in this namespace.
class HamburgerSlotController : public PlacedSlotController {
public:
    explicit HamburgerSlotController(std::string slotID) : PlacedSlotController(std::move(slotID)) {}
    ~HamburgerSlotController() override;

    /// The routines' runner that the slot was given.
    virtual core::IRoutineHelper& RoutineHelper() const = 0;
    /// The server's data that the slot waits for; none for the menu's buttons.
    virtual std::vector<app::IDataFetchStatusReport*> DataFetchers() const = 0;

    /// The buttons wait for no bundle of their own.
    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void RequestBundles(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail);
    void StartRoutine(Routine routine);
    void StopRoutines();
    bool IsAllDataFetched() const;
    /// Checks once a frame, and calls back once every report says its data is fetched.
    void StartDataFetchCheck(std::function<void()> onAllDataFetched);

protected:
    std::string SlotAssetLoaderName() const override { return "homescreentopbar" + AssetName(); }
    Ref<ui::ComponentView> CreateView();
    const Ref<ui::ComponentView>& View() const { return _view; }
    /// What each button's dismissal does: its routines stop, its view goes, and then the base lets go of its place.
    void DismissButton();

private:
    Routine WaitForData(std::function<void()> onAllDataFetched);

    /// None until the slot's view is made, or when its template could not be placed; dismissing checks it.
    Ref<ui::ComponentView> _view;
    std::vector<RoutineHandle> _routines;
};

/// The view of one of the menu's buttons.
class HamburgerSlotView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    const Ref<ButtonComponentView>& Button() const { return _buttonComponentView; }
    const Ref<Label>& SettingsText() const { return _settingsText; }
    /// The button is never locked: a tap runs the action after its flash.
    virtual void Setup(std::function<void()> onClick);

protected:
    void OnDismiss() override;

private:
    Ref<ButtonComponentView> _buttonComponentView;
    Ref<Label> _settingsText;
};

/// The settings button.
class ConfigSlotView final : public HamburgerSlotView {};

/// The inbox button, with the number of unread messages.
class InboxSlotView final : public HamburgerSlotView {
public:
    void Describe(Fields& fields) override;
    const Ref<leaderboards::InboxNotificationCounterView>& InboxNotificationCounterView() const {
        return _inboxNotificationCounterView;
    }

private:
    Ref<leaderboards::InboxNotificationCounterView> _inboxNotificationCounterView;
};

/// The invite button, which does not flash.
class InviteFriendSlotView final : public HamburgerSlotView {
public:
    void Setup(std::function<void()> onClick) override;
};

/// Opens the options over the menu.
class ConfigSlotController : public HamburgerSlotController {
public:
    ConfigSlotController(ui::LazyViewReference<menus::MenuOptions> menuOptionsReference,
                         core::IRoutineHelper& routineHelper)
        : HamburgerSlotController("config-button-slot"),
          _menuOptionsReference(std::move(menuOptionsReference)),
          _routineHelper(routineHelper) {}
    core::IRoutineHelper& RoutineHelper() const override { return _routineHelper; }
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }
    void Present() override;
    void Dismiss() override { DismissButton(); }

private:
    ui::LazyViewReference<menus::MenuOptions> _menuOptionsReference;
    core::IRoutineHelper& _routineHelper;
};

/// Opens the inbox, with its unread count.
class InboxSlotController : public HamburgerSlotController {
public:
    InboxSlotController(Ref<ui::ScreenViewPresenter> presenter, HamburgerMenuPopupViewController& popup,
                        core::IRoutineHelper& routineHelper);
    ~InboxSlotController() override;
    core::IRoutineHelper& RoutineHelper() const override { return _routineHelper; }
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }
    bool IsValid() const override;
    void Present() override;
    void Dismiss() override { DismissButton(); }

private:
    /// Held weakly, as the presenter is an object of its scene that may be gone by the tap.
    Ref<ui::ScreenViewPresenter> _presenter;
    Ref<Tracked> _popupLife;
    HamburgerMenuPopupViewController& _popup;
    core::IRoutineHelper& _routineHelper;
    std::unique_ptr<leaderboards::InboxNewMessageNotificationPresenter> _notificationPresenter;
};

/// Leads to the events hub: the events' mini card, with a dot while a prize waits there. It takes a place in the menu
/// only while the live events are open to the player.
class EventsHubSlotController : public HamburgerSlotController {
public:
    EventsHubSlotController(Ref<ui::ScreenViewPresenter> presenter, HamburgerMenuPopupViewController& popup,
                            core::IRoutineHelper& routineHelper);
    ~EventsHubSlotController() override;
    core::IRoutineHelper& RoutineHelper() const override { return _routineHelper; }
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }
    bool IsValid() const override;
    void Present() override;
    void Dismiss() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
    Ref<Tracked> _popupLife;
    HamburgerMenuPopupViewController& _popup;
    core::IRoutineHelper& _routineHelper;
    /// Made when the slot is presented with its card; dismissing checks it.
    std::unique_ptr<liveevents::EventsHubMiniCardViewController> _miniCard;
};

/// Asks a friend to play.
class InviteFriendSlotController : public HamburgerSlotController {
public:
    /// The share sheet's title, in capitals, and its text with the link. Given no routines' runner, it runs its
    /// routines on the application's helper, as the other buttons do.
    InviteFriendSlotController(std::string title, std::string message)
        : HamburgerSlotController("invite-friend-button-slot"),
          _title(std::move(title)),
          _message(std::move(message)) {}
    core::IRoutineHelper& RoutineHelper() const override;
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }
    bool IsValid() const override;
    void Present() override;
    void Dismiss() override { DismissButton(); }

private:
    std::string _title;
    std::string _message;
};

/// Builds the menu's buttons each time it opens, and takes them down when it closes.
class HamburgerMenuSlotContainerViewController : public Tracked {
public:
    static constexpr const char* ContainersBundle = "hamburger-menu-containers";

    HamburgerMenuSlotContainerViewController(const core::TagLogger& logger,
                                             ui::LazyViewReference<HamburgerMenuPopupView> hamburgerMenuPopupView,
                                             HamburgerMenuPopupViewController& popup,
                                             ui::LazyViewReference<menus::MenuOptions> menuOptionsReference,
                                             Ref<ui::ScreenViewPresenter> screenViewPresenter);

    void Present();
    void OnDismiss();

private:
    core::TagLogger _logger;
    ui::LazyViewReference<HamburgerMenuPopupView> _hamburgerMenuPopupView;
    ui::LazyViewReference<menus::MenuOptions> _menuOptionsReference;
    SlotContainer _slotContainer;
    HamburgerMenuRemoteConfig _hamburgerMenuRemoteConfig;
    SlotRCValidator::Tokens _slotControllerTokens;
};

/// Opens and closes the hamburger menu.
class HamburgerMenuPopupViewController : public Tracked {
public:
    HamburgerMenuPopupViewController(const core::TagLogger& logger,
                                     ui::LazyViewReference<HamburgerMenuPopupView> hamburgerMenuPopupView,
                                     ui::LazyViewReference<menus::MenuOptions> menuOptionsReference,
                                     Ref<ui::ScreenViewPresenter> screenViewPresenter);
    ~HamburgerMenuPopupViewController() override;

    void Show();
    void Dismiss();

private:
    void OnCloseButtonClick();
    void OnBackgroundButtonClick();

    ui::LazyViewReference<HamburgerMenuPopupView> _hamburgerMenuPopupView;
    core::TagLogger _logger;
    std::unique_ptr<HamburgerMenuSlotContainerViewController> _hamburgerSlotContainerViewController;
    bool _isSubscribed = false;
};

}  // namespace karvex::home
