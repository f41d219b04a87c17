#include "game/liveevents/screens/event_main_screen.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/screens/milestones.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(LiveEventMainScreenView);

namespace {

// What the screen remembers between its showings, until the game ends: the event it showed last (whose tab it then
// opens again) and whether the player left it with the boost popup open. The controller's shared fields, kept as the
// engine's globals (as every mutable static of ours is), so that they end with the engine and a new one starts clean.
// Neither is saved.
Global<std::string> lastEventIdSeen;
Global<bool> wasSeeingBoostPopUpBeforeLeaving{false};

}  // namespace

void LiveEventMainScreenView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("infoButton", _infoButton);
    fields.Required("tabsView", _tabsView);
    fields.Required("contentView", _contentView);
    fields.Required("requiredView", _requiredView);
    fields.Required("toastInfoView", _toastInfoView);
    fields.Required("eventBonusView", _eventBonusView);
    fields.Required("eventContributionModeView", _eventContributionModeView);
    fields.Required("eventTimer", _eventTimer);
    fields("backgroundImage", _backgroundImage);
    fields.Required("goButton", _goButton);
    fields.Required("goToModStoreButton", _goToModStoreButton);
    fields.Required("joinASquadText", _joinASquadText);
    fields.Required("joinASquadButton", _joinASquadButton);
}

void LiveEventMainScreenView::OnCreate() {
    DestructableComponentView::OnCreate();
    _joinASquadButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        JoinASquadClick();
    });
    _infoButton->Clicked.Subscribe(this, [this] { InfoButtonClick(); });
}

void LiveEventMainScreenView::OnDestroy() {
    _joinASquadButton->Clicked.UnsubscribeAll(this);
    _infoButton->Clicked.UnsubscribeAll(this);
    JoinASquadClick.Clear();
    InfoButtonClick.Clear();
    DestructableComponentView::OnDestroy();
}

void LiveEventMainScreenView::Setup(const ViewInfo& viewInfo) {
    // The title keeps the template's colour.
    _titleText->SetText(ToUpper(StripMarkup(LiveEventsLocalization::Get(viewInfo.LocalizationKey, headerTitleKey))));
    SetupNavigationButtons(viewInfo);
    _eventTimer->localizationKey = viewInfo.LocalizationKey;
    _eventTimer->startDate = viewInfo.EventStartDate;
    _eventTimer->endDate = viewInfo.EventEndDate;
    _eventTimer->timerColor = Color::White;
    _eventTimer->StartTimer();
    if (_backgroundImage && viewInfo.BackgroundSprite) _backgroundImage->SetTexture(viewInfo.BackgroundSprite);
    Show();
}

void LiveEventMainScreenView::SetupNavigationButtons(const ViewInfo& viewInfo) {
    // The go button's look and press belong to its controller.
    _goButton->GetSceneObject().SetActive(true);
    _joinASquadButton->GetSceneObject().SetActive(viewInfo.JoinASquadButtonActive);
    _joinASquadText->SetText(localization::Localization::Get(joinASquadKey));
    _goToModStoreButton->GetSceneObject().SetActive(viewInfo.ModStoreButtonActive);
}

bool LiveEventMainScreenView::IsJoinASquadShown() const {
    return _joinASquadButton->GetSceneObject().ActiveSelf();
}

MainScreenLiveEventViewController::MainScreenLiveEventViewController(
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    const LiveEvent& liveEvent, EventHandler& liveEventHandler, bool useSpecificBundles,
    Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository, ui::PopupFactory& popupRepository,
    const ui::SceneObjectsReferences& sceneObjectsReferences)
    : _viewSpawner(viewSpawner),
      _popupViewSpawner(popupViewSpawner),
      _eventId(liveEvent.id),
      _liveEventHandler(liveEventHandler),
      _useSpecificBundles(useSpecificBundles),
      _logger(logger.WithTags({"live-event-main-screen-view"})),
      _viewPresenter(std::move(viewPresenter)),
      _arsenal(windowRepository.Get<weapons::Arsenal>()),
      _liveEventPresentation(LiveEventPresentationFactory::GetAndCreateLiveEventPresentation(
          liveEvent.GetLiveEventType(), liveEvent, _viewPresenter, windowRepository, viewSpawner, popupViewSpawner,
          _logger, popupRepository)),
      _eventsHubRewardClaimerViewController(
          std::make_unique<EventsHubRewardClaimerViewController>(_logger, popupRepository)),
      _popupRepository(popupRepository) {
    _arsenalLiveEventPresenter = std::make_unique<ArsenalLiveEventPresenter>(_viewPresenter, liveEvent, _arsenal);
    _eventInfoPopupViewController = std::make_unique<EventInfoPopupViewController>(popupViewSpawner, _logger);
    _eventBoostPopupViewController =
        std::make_unique<EventBoostPopupViewController>(popupViewSpawner, _logger, App::GearManager(), App::User(),
                                                        App::User(), _viewPresenter, *_arsenalLiveEventPresenter);
    _eventBoostPopupViewController->Shown.Subscribe(this, [] { OnBoostPopupShown(); });
    _eventBoostPopupViewController->Dismissed.Subscribe(this, [] { OnBoostPopupDismissed(); });
    _playerProfileViewController = std::make_shared<profilehub::PlayerProfileInfoPopupViewController>(
        *_viewPresenter, sceneObjectsReferences, popupRepository.GetLazy<profilehub::PlayerProfileInfoPopup>());
    // The screen tears itself down when the player leaves the menus for a level.
    App::WillLeaveMenus().Subscribe(this, &MainScreenLiveEventViewController::Dismiss);
}

MainScreenLiveEventViewController::~MainScreenLiveEventViewController() {
    Dismiss();
}

void MainScreenLiveEventViewController::OnBoostPopupShown() {
    *wasSeeingBoostPopUpBeforeLeaving = true;
}

void MainScreenLiveEventViewController::OnBoostPopupDismissed() {
    *wasSeeingBoostPopUpBeforeLeaving = false;
}

bool MainScreenLiveEventViewController::WasSeeingBoostPopUpBeforeLeaving() {
    return *wasSeeingBoostPopUpBeforeLeaving;
}

LiveEventMainScreenView::ViewInfo MainScreenLiveEventViewController::BuildViewInfo(const LiveEvent& liveEvent) const {
    const EventsHubEventConfig hub = liveEvent.eventsHub.value_or(EventsHubEventConfig());
    const auto sprite = [&](const std::optional<BundledResource>& picture) -> Ref<Texture> {
        return _useSpecificBundles && picture ? EventsHubViewController::GetSpriteFromBundle(*picture) : nullptr;
    };
    const LiveEventPlayEligibility eligibility = liveEvent.GetPlayEligibility();
    return {
        .LocalizationKey = liveEvent.localizationKey,
        .GoButtonActive = eligibility == LiveEventPlayEligibility::CanPlay,
        .JoinASquadButtonActive = eligibility == LiveEventPlayEligibility::NotInASquad && liveEvent.IsEventRunning(),
        .ModStoreButtonActive = hub.HasModStoreButtonDeepLink(),
        .EventStartDate = liveEvent.GetStartDate(),
        .EventEndDate = liveEvent.GetEndDate(),
        .BackgroundSprite = sprite(hub.backgroundImage),
        .EventInfoSprite = sprite(hub.sideBannerImage),
        .EventColor = hub.GetMainColor(),
        .IsSquadEvent = liveEvent.IsSquadEvent(),
    };
}

void MainScreenLiveEventViewController::Show() {
    const LiveEvent* event = FindListedEvent(_eventId);
    _eventsHubResourceProvider = EventsHubResourceProvider::Get();
    const Ref<SceneObject> viewTemplate =
        _eventsHubResourceProvider ? _eventsHubResourceProvider->GetLiveEventMainScreenViewTemplate() : nullptr;
    // An event gone from a list fetched again, or content without the screen's template, leaves the screen empty under
    // its top bar, from which the player goes back.
    if (!event || !viewTemplate) return;
    _liveEventView = _viewSpawner.InstantiateView<LiveEventMainScreenView>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above the event.
    _liveEventView->GetTransform().SetAsFirstSibling();
    const LiveEventMainScreenView::ViewInfo viewInfo = BuildViewInfo(*event);
    _liveEventView->JoinASquadClick.Subscribe(this, &MainScreenLiveEventViewController::OnJoinASquadClick);
    _liveEventView->InfoButtonClick.Subscribe(this, &MainScreenLiveEventViewController::OnInfoButtonClick);
    _liveEventView->Setup(viewInfo);
    _toastInfoViewController =
        std::make_unique<TabAwareToastInfoViewController>(_logger, _liveEventView->GetToastInfoView(), *event,
                                                          *_liveEventPresentation, *this, *_arsenalLiveEventPresenter);
    SetupContent();
    SetupTabs();
    SetupAndPresentRequired();
    SetupAndPresentContributionMode();
    SetupAndPresentEventBonus();
    SetupButtons();
    // The popup open when the player left, for whichever event is shown now.
    if (WasSeeingBoostPopUpBeforeLeaving()) _eventBoostPopupViewController->Show(*event, false);
    *lastEventIdSeen = _eventId;
}

void MainScreenLiveEventViewController::SetupContent() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    ContentView& content = _liveEventView->GetContentView();
    content.Setup(
        {.Logger = _logger,
         .LeaderboardInfo = {_logger, event->localizationKey, std::make_shared<const pvp::RankingSpriteProvider>()},
         .contributionsInfo = {_logger, event->localizationKey, std::make_shared<const pvp::RankingSpriteProvider>()}});
    _milestonesViewController = std::make_unique<MilestonesViewController>(
        _logger, *event, content, &_liveEventView->GetTabsView(), *_eventsHubRewardClaimerViewController,
        _popupRepository, _liveEventHandler, _popupViewSpawner);
    _leaderboardViewController = std::make_unique<LeaderboardViewController>(
        _logger, event->id, content, _liveEventView->GetTabsView(), _liveEventHandler.GetLeaderboardDataFetcher(),
        _viewPresenter, _arsenal, *_eventsHubRewardClaimerViewController);
    _leaderboardViewController->PlayerProfileClick.Subscribe(
        this, &MainScreenLiveEventViewController::PresentPlayerProfilePopup);
    _contributionsViewController = std::make_unique<ContributionsViewController>(_logger, *event, content);
    _contributionsViewController->PlayerProfileClick.Subscribe(
        this, &MainScreenLiveEventViewController::PresentPlayerProfilePopup);
    _rulesViewController = std::make_unique<RulesViewController>(_logger, *event, content);
    _eventInfoViewController = std::make_unique<EventInfoViewController>(_logger, *event, content);
    _eventInfoViewController->InfoButtonClicked.Subscribe(this, &MainScreenLiveEventViewController::OnInfoButtonClick);
}

void MainScreenLiveEventViewController::SetupTabs() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    TabsView::ViewInfo info{
        .LocalizationKey = event->localizationKey,
        .DefaultTabId = LiveEventContentId::Id::EventInfo,
        .EventColor = event->eventsHub ? event->eventsHub->GetMainColor() : EventsHubEventConfig().GetMainColor(),
    };
    const ContentView& content = _liveEventView->GetContentView();
    // A tab whose content the events hub's bundle has no template for is left out: selected, it would open on nothing.
    const auto add = [&](LiveEventContentId::Id id, bool has, int badge) {
        if (has && content.CanPresent(id)) info.TabsIdsAndNotifications.emplace_back(id, badge);
    };
    add(LiveEventContentId::Id::EventInfo, true, 0);
    add(LiveEventContentId::Id::Milestones, event->HasMilestones(), event->GetNumberOfUnclaimedMilestonePrizes());
    add(LiveEventContentId::Id::Leaderboard, event->HasLeaderboard(), event->GetNumberOfUnclaimedLeaderboardPrizes());
    add(LiveEventContentId::Id::Contributions, event->IsSquadEvent(), 0);
    // Only content without even the event info's template leaves the map empty: there is no tab to open.
    if (info.TabsIdsAndNotifications.empty()) return;
    // A bundle without the event info's view opens on the first tab it has.
    if (info.TabsIdsAndNotifications.front().first != LiveEventContentId::Id::EventInfo)
        info.DefaultTabId = info.TabsIdsAndNotifications.front().first;
    _recoverLastTabSeen = event->id == *lastEventIdSeen;
    info.RecoverLastTabSeen = _recoverLastTabSeen;
    TabsView& tabs = _liveEventView->GetTabsView();
    // The first notification, the row's own selection as it is set up, goes through a handler of its own, which hands
    // every later one straight to `OnTabClick`.
    auto first = std::make_shared<Subscription>();
    *first = tabs.OnTabClick.Subscribe(this, [this, &tabs, first](LiveEventContentId::Id tabId) {
        OnTabClick(tabId);
        tabs.OnTabClick.Unsubscribe(*first);
        tabs.OnTabClick.Subscribe(this, &MainScreenLiveEventViewController::OnTabClick);
    });
    tabs.Setup(info);
}

void MainScreenLiveEventViewController::OnTabClick(LiveEventContentId::Id tabId) {
    const LiveEvent* event = FindListedEvent(_eventId);
    // A tab touched after a refetch that dropped the event, or as the screen goes, changes nothing.
    if (!event || !_liveEventView) return;
    _currentContentId = tabId;
    LiveEventsAnalytics::LogSwitchTabs(_eventId, EnumName(tabId));
    _liveEventView->GetContentView().Present(tabId, event->HasPremiumTrack());
    _toastInfoViewController->Present();
    // The tabs are set up after the content, whose controllers are therefore all there.
    switch (tabId) {
        case LiveEventContentId::Id::Milestones: _milestonesViewController->Present(); break;
        case LiveEventContentId::Id::Leaderboard: _leaderboardViewController->Present(); break;
        case LiveEventContentId::Id::Rules: {
            const Ref<RulesView> rules = _liveEventView->GetContentView().GetRulesView();
            if (!rules || !rules->ContentBuilt()) _rulesViewController->BuildContent();
            break;
        }
        case LiveEventContentId::Id::Contributions: _contributionsViewController->BuildContent(); break;
        case LiveEventContentId::Id::EventInfo: {
            const Ref<EventInfoView> info = _liveEventView->GetContentView().GetEventViewInfo();
            if (!info || !info->ContentBuilt()) _eventInfoViewController->BuildContent();
            break;
        }
        default: break;
    }
}

void MainScreenLiveEventViewController::SetupAndPresentRequired() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    _requiredViewController = std::make_unique<RequiredViewController>(
        _logger, *event, _liveEventView->GetRequiredView(), *_arsenalLiveEventPresenter);
    _requiredViewController->BuildContent();
}

void MainScreenLiveEventViewController::SetupAndPresentContributionMode() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    _eventContributionModeViewController = std::make_unique<EventContributionModeViewController>(
        _logger, *event, _liveEventView->GetEventContributionModeView(), _viewPresenter);
    _eventContributionModeViewController->BuildContent();
}

void MainScreenLiveEventViewController::SetupAndPresentEventBonus() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    _eventBonusViewController = std::make_unique<EventBonusViewController>(
        _logger, *event, dynamic_cast<IWinStreakDataProvider*>(_liveEventPresentation.get()),
        _liveEventView->GetEventBonusView(), *_eventBoostPopupViewController);
    // Present, which builds the panel as `BuildEventBonus` does and also connects the panel's button to the boost
    // popup: built alone, the panel's button would open nothing.
    _eventBonusViewController->Present();
}

void MainScreenLiveEventViewController::SetupButtons() {
    // Called by `Show` alone, right after it found the event.
    const LiveEvent* event = FindListedEvent(_eventId);
    auto goPresenter = std::make_unique<GoToEventButtonBundleDownloaderPresenter>(*_liveEventPresentation, [this] {
        // A press while the player may not play shakes the strip that says why.
        if (_toastInfoViewController->CanShowDeniedAnimation()) {
            _toastInfoViewController->PlayToastInfoDeniedAnimation();
        }
    });
    _goButtonViewController = std::make_unique<ButtonWithAsyncBundleDownloaderViewController>(
        _logger, _liveEventView->GoButtonView(), _liveEventPresentation->GetBundleDownloader(), std::move(goPresenter),
        LiveEventsLocalization::Get(event->localizationKey, goLocalizationKey));
    _goButtonViewController->Present();
    if (!event->eventsHub || !event->eventsHub->HasModStoreButtonDeepLink()) return;
    const std::string bundle = event->eventsHub->GetModStoreButtonDeepLink()->GetArg("bundleName");
    _modButtonViewController = std::make_unique<ButtonWithAsyncBundleDownloaderViewController>(
        _logger, _liveEventView->ModButtonView(), LiveEventPresentation::GetBundleDownloader(bundle),
        std::make_unique<ModStoreButtonBundleDownloaderPresenter>(*event, *_liveEventPresentation),
        localization::Localization::Get(modStoreLocalizationKey));
    _modButtonViewController->Present();
}

void MainScreenLiveEventViewController::OnJoinASquadClick() {
    _liveEventPresentation->JoinASquad();
}

void MainScreenLiveEventViewController::OnInfoButtonClick() {
    App::MenuMusic().PlayInfoButtonClip();
    // An event gone from a list fetched again since the screen was built has nothing to explain.
    if (const LiveEvent* event = FindListedEvent(_eventId)) _eventInfoPopupViewController->Show(*event);
}

void MainScreenLiveEventViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

void MainScreenLiveEventViewController::Dismiss() {
    // The destructor dismisses too, which may come as the game ends, after the application has gone.
    if (App::IsValid()) App::WillLeaveMenus().UnsubscribeAll(this);
    if (_liveEventView) {
        _liveEventView->GetTabsView().OnTabClick.UnsubscribeAll(this);
        _liveEventView->JoinASquadClick.UnsubscribeAll(this);
        _liveEventView->InfoButtonClick.UnsubscribeAll(this);
        // The view is destroyed at the frame's end, so its content views are still there for their controllers below.
        _liveEventView->Dismiss();
        _liveEventView = nullptr;
        // A view shown has made all its controllers.
        _milestonesViewController->Dismiss();
        _leaderboardViewController->Dismiss();
        _contributionsViewController->Dismiss();
        _eventBonusViewController->Dismiss();
    }
    // Without its listeners, a popup closed this way leaves the flag set, so the next showing opens it again.
    _eventBoostPopupViewController->Shown.UnsubscribeAll(this);
    _eventBoostPopupViewController->Dismissed.UnsubscribeAll(this);
    _eventBoostPopupViewController->Dismiss();
    // A screen dismissed without having shown its view (its event gone from the list) has no content controllers.
    if (_eventInfoViewController) _eventInfoViewController->InfoButtonClicked.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents
