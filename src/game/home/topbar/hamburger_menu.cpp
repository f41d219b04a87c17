/*
 * Builds, shows and takes down the popup menu behind the top bar's hamburger button. Opening runs
 * from the popup controller's Show to the slot container controller's Present, which instantiates
 * a template for each configured container, pairs slot controllers with the places inside it and
 * has them create their button views. Closing goes through the popup controller's Dismiss, whether
 * it starts at the close button, the background, the back key or a button that leads to another
 * screen. Slot IDs tie the parts together: the config entries, the tokens and the controllers have
 * to agree on them.
 */
#include "game/home/topbar/hamburger_menu.h"

#include <algorithm>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/home/slots/slot_components.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/leaderboards/invite/invite_friend.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/entry_points.h"
#include "game/menus/menu_music.h"
#include "game/menus/options/menu_options.h"
#include "game/profile/profile.h"

namespace karvex::home {

KARVEX_COMPONENT(HamburgerMenuPopupView);
KARVEX_COMPONENT(HamburgerMenuSlotView);
KARVEX_COMPONENT(HamburgerMenuSlotContainer);
KARVEX_COMPONENT(HamburgerSlotView);
KARVEX_COMPONENT(ConfigSlotView);
KARVEX_COMPONENT(InboxSlotView);
KARVEX_COMPONENT(InviteFriendSlotView);

namespace {

// Container names double as asset names: the menu loads the template of this name from
// ContainersBundle, so renaming one here needs a template of the same name there.
constexpr const char* DefaultContainer = "hamburger-default-button-container";
constexpr const char* CardContainer = "hamburger-card-container";

// Walks the tree depth first, a parent before its children, and goes on below a node that is
// itself a slot view. The node passed in is not tested, only what lies under it. The order matters
// to the caller, which gives the first place found to the container's first slot, the second to
// the second and so on.
void CollectSlotViews(Transform& node, std::vector<Ref<HamburgerMenuSlotView>>& views) {
    for (int index = 0; index < node.ChildCount(); ++index) {
        Transform& child = node.GetChild(index);
        if (const Ref<HamburgerMenuSlotView> view = child.GetComponent<HamburgerMenuSlotView>()) views.push_back(view);
        CollectSlotViews(child, views);
    }
}

}  // namespace

// Naming DefaultContainer three times asks for three containers of one slot each, not for one
// container with three slots. A new button needs an entry in both lists here and a token under the
// same slot ID in HamburgerMenuSlotContainerViewController.
HamburgerMenuRemoteConfig::HamburgerMenuRemoteConfig() {
    // Besides the settings, the inbox and the invitation, the menu holds the events hub's mini card: the hub's entry
    // points are placed by their host, and this menu is theirs.
    SlotContainersData = {{DefaultContainer, {"config-button-slot"}},
                          {DefaultContainer, {"inbox-button-slot"}},
                          {CardContainer, {"events-hub-slot"}},
                          {DefaultContainer, {"invite-friend-button-slot"}}};
    // The number is the index into the entry's own list of assets, so 0 picks the single name each
    // entry holds.
    CardAssetData = {{"config-button-slot", {"ConfigButton"}, 0},
                     {"inbox-button-slot", {"InboxButton"}, 0},
                     {"events-hub-slot", {"EventsHubMiniCard"}, 0},
                     {"invite-friend-button-slot", {"InviteFriendButton"}, 0}};
    BottomSlotIDs = {"invite-friend-button-slot"};
}

void HamburgerMenuRemoteConfig::Describe(Fields& fields) {
    fields("SlotContainersData", SlotContainersData);
    fields("CardAssetData", CardAssetData);
    fields("BottomSlotIDs", BottomSlotIDs);
}

// Gives an empty name for an unknown slot or an index outside the asset list. For
// "inbox-button-slot" the index 0 is below the list's size of 1 and gives "InboxButton"; an index
// of 1 or -1 would give the empty name. With two entries for one slot, the first wins.
std::string HamburgerMenuRemoteConfig::GetAssetName(std::string_view slotID) const {
    const auto found = std::ranges::find(CardAssetData, slotID, &SlotAssetData::slotID);
    if (found == CardAssetData.end() || found->selectedViewAssetIndex < 0 ||
        static_cast<std::size_t>(found->selectedViewAssetIndex) >= found->viewAssets.size())
        return {};
    return found->viewAssets[found->selectedViewAssetIndex];
}

bool HamburgerMenuRemoteConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<HamburgerMenuRemoteConfig>(otherRemoteConfig);
    return !other || &other->SlotContainersData != &SlotContainersData || &other->CardAssetData != &CardAssetData;
}

// The animation and the two buttons have to be assigned, as the methods below use them without a
// null check. The two root parents are checked again where containers are placed.
void HamburgerMenuPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("openingAnimation", _openingAnimation);
    fields.Required("topRootParent", _topRootParent);
    fields.Required("bottomRootParent", _bottomRootParent);
    fields.Required("closeButton", _closeButton);
    fields.Required("backgroundButton", _backgroundButton);
}

void HamburgerMenuPopupView::OnCreate() {
    PopupView::OnCreate();
    // The engine buttons' clicks are passed on as the view's own signals, which the popup
    // controller subscribes to. These inner subscriptions are made once, at creation, while the
    // controller's come and go with each opening.
    _closeButton->Clicked.Subscribe(this, [this] { OnCloseButtonClick(); });
    _backgroundButton->Clicked.Subscribe(this, [this] { OnBackgroundButtonClick(); });
}

void HamburgerMenuPopupView::OnStart() {
    _openingAnimation->Replay();
}

void HamburgerMenuPopupView::OnEnable() {
    PopupView::OnEnable();
    _openingAnimation->Replay();
}

void HamburgerMenuPopupView::OnDisable() {
    PopupView::OnDisable();
    _openingAnimation->ResetToStart();
}

// Stretches the place over its whole parent: the anchors sit at opposite corners and the size
// delta is zero, so in a parent of 300 by 100 the place becomes 300 by 100 as well.
void HamburgerMenuSlotView::Expand() {
    RectTransform& rect = *GetComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// Adds to the controllers already held instead of replacing them. Duplicates are told by pointer,
// so the same controller passed twice is kept once, while two controllers with the same slot ID
// would both stay.
void HamburgerMenuSlotContainer::Setup(std::vector<std::shared_ptr<ISlotController>> slotControllers) {
    for (auto& controller : slotControllers) {
        if (std::ranges::find(_slotControllers, controller) == _slotControllers.end())
            _slotControllers.push_back(std::move(controller));
    }
}

void HamburgerMenuSlotContainer::Present() {
    // The loop runs over a copy because dismissing a controller can lead back to NotifyDismiss,
    // which works on the member list. The copied shared pointers also keep each controller alive
    // until the loop ends.
    const auto controllers = _slotControllers;
    for (const auto& controller : controllers) {
        if (controller->IsValid()) {
            controller->Present();
        } else {
            // An invalid controller is dismissed instead of passed over, so that it gives up its
            // place. With the live events locked, for example, the events hub's slot is dismissed
            // here, and as it is the only one in its container, the notice of it lets the whole
            // container go.
            controller->Dismiss();
        }
    }
}

void HamburgerMenuSlotContainer::NotifyDismiss(ISlotController& slotController) {
    // While the container itself is being dismissed, its controllers' notices are ignored: the
    // list is then being taken down as a whole, and handling each notice would start a second
    // dismissal from within the first.
    if (_isDismissing) return;
    const bool othersLeft =
        TakeOutSlot(slotController, _slotControllers, _dismissedControllersCount, [](SceneObject& parent) {
            // The scene object handed in need not be one of the menu's places, so only one that
            // carries a slot view is stretched.
            if (const auto view = parent.GetComponent<HamburgerMenuSlotView>()) view->Expand();
        });
    if (!othersLeft) Dismiss();
}

void HamburgerMenuSlotContainer::Dismiss() {
    // The scene object is hidden and destroyed only when DismissSlots returns true; otherwise this
    // call leaves it untouched.
    if (!DismissSlots(*this, _isDismissing, _slotControllers)) return;
    // Out of the menu's layout at once.
    GetSceneObject().SetActive(false);
    karvex::Destroy(GetSceneObject());
}

void HamburgerMenuSlotContainer::Enable(bool status) {
    GetSceneObject().SetActive(status);
}

HamburgerSlotController::~HamburgerSlotController() = default;

void HamburgerSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                    const std::string& assetName, SceneObject& parent) {
    // Emptied before the base's Setup, so that the base starts with no bundle dependencies left
    // from earlier.
    _bundleDependencies.clear();
    PlacedSlotController::Setup(slotContainer, assetReferencePath, assetName, parent);
}

void HamburgerSlotController::RequestBundles(std::function<void()> onSuccess,
                                             std::function<void(const std::string&)> onFail) {
    SlotAssetLoader()->LoadBundles(std::move(onSuccess), std::move(onFail));
}

// The handle is kept so that StopRoutines can end the routine when the button is dismissed.
// Handles of routines that have finished stay in the list until then too.
void HamburgerSlotController::StartRoutine(Routine routine) {
    _routines.push_back(RoutineHelper().StartRoutine(std::move(routine)));
}

void HamburgerSlotController::StopRoutines() {
    for (RoutineHandle& handle : _routines) RoutineHelper().StopRoutine(handle);
    _routines.clear();
}

// An empty list of reports counts as fetched, so for the menu's own buttons, which return none,
// this is true from the start.
bool HamburgerSlotController::IsAllDataFetched() const {
    return std::ranges::all_of(DataFetchers(),
                               [](const app::IDataFetchStatusReport* report) { return report->IsDataFetched(); });
}

void HamburgerSlotController::StartDataFetchCheck(std::function<void()> onAllDataFetched) {
    StartRoutine(WaitForData(std::move(onAllDataFetched)));
}

Routine HamburgerSlotController::WaitForData(std::function<void()> onAllDataFetched) {
    // The routine can outlast the controller, and its frame does not keep the controller alive.
    // The tracked reference is therefore what both the waiting condition and the code after it
    // consult, instead of the bare pointer.
    const Ref<HamburgerSlotController> self = this;
    co_await While([self] { return self && !self->IsAllDataFetched(); });
    // The wait ends for one of two reasons, the data is there or the controller is gone, and this
    // check tells them apart: the callback runs only in the first case.
    if (self && onAllDataFetched) onAllDataFetched();
}

// Makes the view once and returns the same one on later calls. The result is null when the
// template could not be placed or holds no fitting view, and each Present then stops before wiring
// up a tap.
Ref<ui::ComponentView> HamburgerSlotController::CreateView() {
    if (_view) return _view;
    const Ref<SceneObject> instance = InstantiateTemplate();
    if (!instance) return nullptr;
    // A button's own view, or else the one view its template holds (the events' mini card).
    _view = instance->GetComponent<HamburgerSlotView>();
    if (!_view) _view = instance->GetComponent<ui::ComponentView>();
    return _view;
}

void HamburgerSlotController::DismissButton() {
    // The routines stop first, so that none of them resumes against a view that has been
    // dismissed. The view is checked because a slot can be dismissed without ever having been
    // presented, as an invalid one is.
    StopRoutines();
    if (_view) _view->Dismiss();
    PlacedSlotController::Dismiss();
}

void HamburgerSlotView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("buttonComponentView", _buttonComponentView);
    fields("settingsText", _settingsText);
}

void HamburgerSlotView::Setup(std::function<void()> onClick) {
    _buttonComponentView->Setup([] { return true; }, std::move(onClick));
}

void InboxSlotView::Describe(Fields& fields) {
    HamburgerSlotView::Describe(fields);
    fields.Required("inboxNotificationCounterView", _inboxNotificationCounterView);
}

void InviteFriendSlotView::Setup(std::function<void()> onClick) {
    HamburgerSlotView::Setup(std::move(onClick));
    Button()->SetDoColorFeedback(false);
}

void HamburgerSlotView::OnDismiss() {
    // The inner button is dismissed before the base finishes the dismissal of the view that holds
    // it.
    _buttonComponentView->Dismiss();
    ComponentView::OnDismiss();
}

void ConfigSlotController::Present() {
    HamburgerSlotController::Present();
    const Ref<ConfigSlotView> view = CreateView().As<ConfigSlotView>();
    if (!view) return;
    // The label is an optional field of the view, so a template without one still gets a working
    // button.
    if (view->SettingsText()) view->SettingsText()->SetText(localization::Localization::Get("GameSettings"));
    // The options are looked up at the tap, not while the menu is being built, so presenting the
    // button does not by itself create them.
    view->Setup(Guard(this, [this] {
        // The menu stays open below the options.
        if (const Ref<menus::MenuOptions> options = _menuOptionsReference.Value()) options->Show();
    }));
}

// The popup is held twice on purpose: the tracked reference turns null once the popup controller
// is gone, which a plain C++ reference cannot show. Check _popupLife before each use of _popup.
InboxSlotController::InboxSlotController(Ref<ui::ScreenViewPresenter> presenter,
                                         HamburgerMenuPopupViewController& popup, core::IRoutineHelper& routineHelper)
    : HamburgerSlotController("inbox-button-slot"),
      _presenter(std::move(presenter)),
      _popupLife(&popup),
      _popup(popup),
      _routineHelper(routineHelper) {}

// Defined here and not in the header because the notification presenter is only forward declared
// there, and destroying a unique_ptr needs the complete type.
InboxSlotController::~InboxSlotController() = default;

bool InboxSlotController::IsValid() const {
    // A game without the inbox screen has nothing for the button to open.
    return app::Screens().Has(menus::MenusScreen::Inbox);
}

void InboxSlotController::Present() {
    HamburgerSlotController::Present();
    const Ref<InboxSlotView> view = CreateView().As<InboxSlotView>();
    if (!view) return;
    if (view->SettingsText()) view->SettingsText()->SetText(localization::Localization::Get("InboxButton"));
    if (const Ref<leaderboards::InboxNotificationCounterView>& counter = view->InboxNotificationCounterView()) {
        // Presenting again replaces the earlier presenter, which is destroyed by the assignment.
        // The controller owns it, while the counter it updates belongs to the view.
        _notificationPresenter = std::make_unique<leaderboards::InboxNewMessageNotificationPresenter>(
            leaderboards::MailboxServiceHandler::Instance(), *counter, leaderboards::InboxReadingState::Instance());
        _notificationPresenter->Present();
    }
    // The screen is opened before the menu is closed, since closing the menu also dismisses the
    // slot containers, and this controller's button with them. A presenter that is gone by then
    // skips the screen, but the menu still closes.
    view->Setup(Guard(this, [this] {
        if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::Inbox);
        if (_popupLife) _popup.Dismiss();
    }));
}

EventsHubSlotController::EventsHubSlotController(Ref<ui::ScreenViewPresenter> presenter,
                                                 HamburgerMenuPopupViewController& popup,
                                                 core::IRoutineHelper& routineHelper)
    : HamburgerSlotController("events-hub-slot"),
      _presenter(std::move(presenter)),
      _popupLife(&popup),
      _popup(popup),
      _routineHelper(routineHelper) {}

// Defined here for the same reason as the inbox controller's: the mini card's controller is an
// incomplete type in the header.
EventsHubSlotController::~EventsHubSlotController() = default;

// Both conditions are read again each time the container is presented, so events unlocked between
// two openings appear at the next one. The live events' config is not consulted when the hub's
// screen is missing.
bool EventsHubSlotController::IsValid() const {
    return app::Screens().Has(menus::MenusScreen::EventsHub) && liveevents::LiveEventsConfig::Get().IsFeatureUnlocked();
}

void EventsHubSlotController::Present() {
    HamburgerSlotController::Present();
    const Ref<liveevents::EventsHubMiniCardView> view = CreateView().As<liveevents::EventsHubMiniCardView>();
    if (!view) return;
    _miniCard = std::make_unique<liveevents::EventsHubMiniCardViewController>(_presenter, view);
    _miniCard->Present();
    // After the card has opened the hub, the menu closes, as it does for the inbox.
    view->MiniCardClicked.Subscribe(this, [this] {
        if (_popupLife) _popup.Dismiss();
    });
}

// Takes things down in the reverse order of Present: the tap's subscription, then the card's
// controller, then the view it works on. Both the view and the card may be absent, as when the
// slot was invalid or its template was not placed.
void EventsHubSlotController::Dismiss() {
    if (const Ref<liveevents::EventsHubMiniCardView> view = View().As<liveevents::EventsHubMiniCardView>())
        view->MiniCardClicked.UnsubscribeAll(this);
    if (_miniCard) _miniCard->Dismiss();
    _miniCard.reset();
    DismissButton();
}

core::IRoutineHelper& InviteFriendSlotController::RoutineHelper() const {
    return App::RoutineHelper();
}

bool InviteFriendSlotController::IsValid() const {
    return leaderboards::InviteFriend::CanInviteFriend(&leaderboards::InviteFriendConfig::Get(),
                                                       &App::User().Regions());
}

void InviteFriendSlotController::Present() {
    HamburgerSlotController::Present();
    const Ref<InviteFriendSlotView> view = CreateView().As<InviteFriendSlotView>();
    if (!view) return;
    // The title and message were localized before this controller was made, so a tap passes them
    // on as they stand.
    view->Setup(Guard(this, [this] { leaderboards::InviteFriend::Invite(_title, _message); }));
}

// Registers a factory for each button and makes no button yet. The factories capture copies of the
// options and presenter references, not this object, and the popup by reference. That reference
// holds because the popup controller owns this object, but the popup is still under construction
// here, so nothing may call into it yet.
HamburgerMenuSlotContainerViewController::HamburgerMenuSlotContainerViewController(
    const core::TagLogger& logger, ui::LazyViewReference<HamburgerMenuPopupView> hamburgerMenuPopupView,
    HamburgerMenuPopupViewController& popup, ui::LazyViewReference<menus::MenuOptions> menuOptionsReference,
    Ref<ui::ScreenViewPresenter> screenViewPresenter)
    : _logger(logger.WithTags({"slot-container-controller"})),
      _hamburgerMenuPopupView(std::move(hamburgerMenuPopupView)),
      _menuOptionsReference(std::move(menuOptionsReference)) {
    const ui::LazyViewReference<menus::MenuOptions> options = _menuOptionsReference;
    const Ref<ui::ScreenViewPresenter> presenter = std::move(screenViewPresenter);
    // The buttons' routines run on the application's helper, taken as each opening makes the buttons.
    const std::string inviteTitle =
        ToUpper(localization::Localization::Get(leaderboards::InviteFriend::TitleLocalizationKey));
    // The invitation's texts are read once, here, and copied into the invite controller of each
    // opening, whereas the settings and inbox labels are localized whenever their buttons are
    // presented.
    const std::string inviteMessage = leaderboards::InviteFriend::GetLocalizedMessageWithLink();
    _slotControllerTokens.insert_or_assign("config-button-slot", SlotControllerToken("config-button-slot", [options] {
                                               return std::make_shared<ConfigSlotController>(options,
                                                                                             App::RoutineHelper());
                                           }));
    _slotControllerTokens.insert_or_assign(
        "inbox-button-slot", SlotControllerToken("inbox-button-slot", [presenter, &popup] {
            return std::make_shared<InboxSlotController>(presenter, popup, App::RoutineHelper());
        }));
    _slotControllerTokens.insert_or_assign(
        "events-hub-slot", SlotControllerToken("events-hub-slot", [presenter, &popup] {
            return std::make_shared<EventsHubSlotController>(presenter, popup, App::RoutineHelper());
        }));
    _slotControllerTokens.insert_or_assign(
        "invite-friend-button-slot", SlotControllerToken("invite-friend-button-slot", [inviteTitle, inviteMessage] {
            return std::make_shared<InviteFriendSlotController>(inviteTitle, inviteMessage);
        }));
}

// Goes through the config's containers one by one and leaves out a container that cannot be built,
// so one missing template costs its own buttons and not the whole menu. Only after the loop are
// the finished containers presented together.
void HamburgerMenuSlotContainerViewController::Present() {
    HamburgerMenuPopupView& view = *_hamburgerMenuPopupView.Value();
    std::vector<ISlotContainer*> built;
    for (SlotRCValidator::ClientSlotContainerData& entry : SlotRCValidator::GenerateSlotContainersData(
             _hamburgerMenuRemoteConfig.SlotContainersData, _slotControllerTokens)) {
        const auto& bottom = _hamburgerMenuRemoteConfig.BottomSlotIDs;
        // The container's first slot decides for all of its slots, so an entry must come with at
        // least one controller. In the default config "invite-friend-button-slot" is listed and
        // goes to the bottom; the other three go to the top.
        const bool isBottom = std::ranges::find(bottom, entry.SlotControllers().front()->SlotID()) != bottom.end();
        const Ref<SceneObject>& place = isBottom ? view.BottomRootParent() : view.TopRootParent();
        const Ref<SceneObject> asset =
            core::WeakReferenceController::LoadAssetFromBundle<SceneObject>(ContainersBundle, entry.ContainerName());
        if (!asset || !place) {
            _logger.LogWarning("No container template {0} in {1}; its buttons are left out", entry.ContainerName(),
                               ContainersBundle);
            continue;
        }
        const Ref<SceneObject> instance = Instantiate(asset, place->GetTransform());
        const Ref<HamburgerMenuSlotContainer> container = instance->GetComponent<HamburgerMenuSlotContainer>();
        if (!container) {
            _logger.LogWarning("The template {0} is no container; its buttons are left out", entry.ContainerName());
            // The instance already sits in the menu's layout, so it is destroyed before the
            // container is passed over; otherwise an empty template would remain there.
            karvex::Destroy(*instance);
            continue;
        }
        // Slots and places are matched by position. With three controllers and two places, indexes
        // 0 and 1 are set up and the third controller is neither set up nor handed to the
        // container.
        std::vector<Ref<HamburgerMenuSlotView>> places;
        CollectSlotViews(instance->GetTransform(), places);
        std::vector<std::shared_ptr<ISlotController>> controllers;
        // A template with fewer places than its container has slots leaves the slots beyond them out, as a missing
        // template leaves out all of its own.
        for (std::size_t index = 0; index < entry.SlotControllers().size() && index < places.size(); ++index) {
            const auto& controller = entry.SlotControllers()[index];
            // Every controller here was made by its token: the containers are built from the tokens.
            controller->Setup(*container, _slotControllerTokens.at(controller->SlotID()).ViewBundleName(),
                              _hamburgerMenuRemoteConfig.GetAssetName(controller->SlotID()),
                              places[index]->GetSceneObject());
            controllers.push_back(controller);
        }
        // The container gets its controllers only after each has its place and asset name, because
        // presenting a controller creates its view from them.
        container->Setup(std::move(controllers));
        built.push_back(container.Get());
    }
    _slotContainer.Setup(built);
    _slotContainer.Present();
}

void HamburgerMenuSlotContainerViewController::OnDismiss() {
    _slotContainer.Dismiss();
}

// The members' order in the class matters: the view reference and the logger are declared before
// the slot container controller, so they are already initialized when they are passed to it. It
// also receives this unfinished object, which it may store but not call.
HamburgerMenuPopupViewController::HamburgerMenuPopupViewController(
    const core::TagLogger& logger, ui::LazyViewReference<HamburgerMenuPopupView> hamburgerMenuPopupView,
    ui::LazyViewReference<menus::MenuOptions> menuOptionsReference, Ref<ui::ScreenViewPresenter> screenViewPresenter)
    : _hamburgerMenuPopupView(std::move(hamburgerMenuPopupView)),
      _logger(logger.WithTags({"hamburger-popup"})),
      _hamburgerSlotContainerViewController(std::make_unique<HamburgerMenuSlotContainerViewController>(
          _logger, _hamburgerMenuPopupView, *this, std::move(menuOptionsReference), std::move(screenViewPresenter))) {}

HamburgerMenuPopupViewController::~HamburgerMenuPopupViewController() = default;

void HamburgerMenuPopupViewController::Show() {
    HamburgerMenuPopupView& view = *_hamburgerMenuPopupView.Value();
    view.Show();
    // Stands ahead of the early return below, which spares only the subscriptions: the buttons are
    // built on each call.
    _hamburgerSlotContainerViewController->Present();
    // The exchange sets the flag and returns its old value. The first Show gets false and
    // subscribes; another Show before a Dismiss gets true and returns, so a tap is not handled
    // twice.
    if (std::exchange(_isSubscribed, true)) return;
    view.OnCloseButtonClick.Subscribe(this, &HamburgerMenuPopupViewController::OnCloseButtonClick);
    view.OnBackgroundButtonClick.Subscribe(this, &HamburgerMenuPopupViewController::OnBackgroundButtonClick);
    // The back key closes it like the close button, and its buttons go with it.
    view.WillDismiss.Subscribe(this, [this](ui::WindowView&) {
        if (_isSubscribed) Dismiss();
    });
}

void HamburgerMenuPopupViewController::Dismiss() {
    // Never opened, the popup is not made only to be closed.
    const Ref<HamburgerMenuPopupView> view =
        _hamburgerMenuPopupView.Initialized() ? _hamburgerMenuPopupView.Value() : nullptr;
    // The flag is cleared and the signals are let go before the view is dismissed below, so that
    // the view's own WillDismiss does not start this method again. When the back key began the
    // closing, this is the call that its handler made.
    if (std::exchange(_isSubscribed, false) && view) {
        view->OnCloseButtonClick.UnsubscribeAll(this);
        view->OnBackgroundButtonClick.UnsubscribeAll(this);
        view->WillDismiss.UnsubscribeAll(this);
    }
    // Runs even if the popup was not subscribed or its view was never made, so the slot containers
    // are let go on each path through here.
    _hamburgerSlotContainerViewController->OnDismiss();
    // A popup that is not showing (closed already, or opened by no one) is left as it is.
    if (view && view->IsShowing()) view->Dismiss();
}

void HamburgerMenuPopupViewController::OnCloseButtonClick() {
    // A tap that comes while ButtonLocker reports a click in progress is dropped before the clip
    // plays, so it is silent as well as without effect.
    if (ButtonLocker::IsClicking()) return;
    App::MenuMusic().PlayButtonPressClip();
    Dismiss();
}

// Closes the menu like the close button and under the same lock, but without the button sound.
void HamburgerMenuPopupViewController::OnBackgroundButtonClick() {
    if (ButtonLocker::IsClicking()) return;
    Dismiss();
}

}  // namespace karvex::home
