#include "game/clans/squadwars/squad_wars_screen.h"

#include <utility>
#include <vector>

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/chat/chat.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chat_view_controller.h"
#include "game/chat/ui/report_popups.h"
#include "game/chat/ui/war_chat_window.h"
#include "game/clans/squadwars/squad_wars_main_screen.h"
#include "game/clans/squadwars/squad_wars_preview.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/clans/squadwars/squad_wars_war_finished.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::clans {

namespace {

SquadWarsLiveEventService* SquadWars() {
    return App::ServicesProvider().GetSquadWarsLiveEventService();
}

liveevents::LiveEventsService& LiveEvents() {
    return app::App::ServicesProvider().GetLiveEventsService();
}

}  // namespace

SquadWarsLiveEventPreviewScreenViewController::SquadWarsLiveEventPreviewScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::ClanWarsLiveEventMain, input),
      _logger({"squadwars-screen", "live-events"}),
      _topBar(home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input)) {
    AddWindowViewController(_topBar);
}

SquadWarsLiveEventPreviewScreenViewController::~SquadWarsLiveEventPreviewScreenViewController() {
    DisposeLoaders();
}

std::shared_ptr<bundles::CompositeBundleDownloader>
SquadWarsLiveEventPreviewScreenViewController::GetBundleDownloader() {
    bundles::Bundles& bundles = app::App::Bundles();
    bundles::BundleSet set;
    // A bundle the catalogue does not list leaves nothing to fetch for it, which the loader then reports, rather than
    // a null entry that the downloader would read through.
    if (bundles::IBundle* bundle = SquadWarsLiveEventUIResourceProvider::GetBundle(bundles)) set.push_back(bundle);
    if (bundles::IBundle* bundle = liveevents::EventsHubResourceProvider::GetBundle(bundles)) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

chat::ChatsData::ChatData SquadWarsLiveEventPreviewScreenViewController::GetWarChatData() {
    return {.chatNameKey = "ChatWarName"};
}

chat::SquadWarsLiveEventChatWindow* SquadWarsLiveEventPreviewScreenViewController::ChatWindow() const {
    return _chatWindow.Get();
}

void SquadWarsLiveEventPreviewScreenViewController::ConfigureChat(const std::string& warChatID) {
    const chat::ChatConfig config = chat::ChatConfig::Get();
    // A war for which the server names no room has no chat to join.
    if (!config.IsEnabled || !config.War.IsEnabled || warChatID.empty()) return;
    // The chat service is made only once the player's chat login is known, so it is asked before the window is added:
    // without it the war shows without its chat rather than with an empty window.
    chat::ChatService* service = app::App::GetOrCreateChatService();
    if (!service || !service->SquadWarsLiveEventChat()) return;
    _chatWindow = Input().WindowRepository()->Get<chat::SquadWarsLiveEventChatWindow>();
    // A menu scene without the war room's window shows the war without its chat.
    if (!_chatWindow) return;
    AddWindowView(_chatWindow);
    _chatService = service;
    chat::SquadWarsLiveEventChat& war = *service->SquadWarsLiveEventChat();
    // A second configuration, after the war's result, keeps the chat that the first one built.
    if (!_warChatViewController) {
        _profilePopup = std::make_shared<profilehub::PlayerProfileInfoPopupViewController>(
            *Input().ViewPresenter, Input().SceneObjectsReferences,
            Input().PopupRepository()->GetLazy<profilehub::PlayerProfileInfoPopup>());
        _warChatViewController = std::make_unique<chat::ChatViewController>(
            war.Chat(), GetWarChatData(), config.War, service->ChatAnalytics(), _chatWindow->ChatWindow(),
            _profilePopup.get(), Input().PopupRepository()->GetLazy<chat::ReportPlayerStep1Popup>(),
            Input().PopupRepository()->GetLazy<chat::ReportPlayerStep2Popup>());
        _chatCounter =
            std::make_unique<chat::ChatNotificationCounterViewController>(*_chatWindow->ChatNotificaitonView());
        _chatCounter->AddChat(war.Chat());
    }
    _chatWindow->ChatOpen.UnsubscribeAll(this);
    _chatWindow->ChatClose.UnsubscribeAll(this);
    // The chat's analytics are the service's own, reached through it rather than held beside it.
    _chatWindow->ChatOpen.Subscribe(this, [this] { _chatService->ChatAnalytics().ClanWarChatOpen(); });
    _chatWindow->ChatClose.Subscribe(this, [this] { _chatService->ChatAnalytics().ClanWarChatClose(); });
    war.SetChatRoomName(warChatID);
    _chatWindow->Show();
    _warChatViewController->Show();
    _chatCounter->Show();
}

void SquadWarsLiveEventPreviewScreenViewController::DismissChat() {
    if (_chatWindow) {
        _chatWindow->ChatOpen.UnsubscribeAll(this);
        _chatWindow->ChatClose.UnsubscribeAll(this);
    }
    if (_warChatViewController) _warChatViewController->Dismiss();
    if (_chatCounter) _chatCounter->ClearChats();
}

void SquadWarsLiveEventPreviewScreenViewController::ReadArgs() {
    if (const auto found = Args().find("eventId"); found != Args().end()) Setup(found->second);
}

void SquadWarsLiveEventPreviewScreenViewController::OnPresent() {
    ReadArgs();
    SquadWarsLiveEventService* service = SquadWars();
    // Without the squad-wars service there is no standing to load: the screen closes as without an event.
    if (EventId().empty() || !service) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    MenuScreenViewController::OnPresent();
    _loadingView = Input().WindowRepository()->GetOrCreateView<liveevents::AsyncLoadingView>();
    _dataFetcher = &service->GetDataFetcher(EventId());
    // The screen always asks the server again for the squad's standing.
    _dataFetcher->Clear();
    auto& eventFetcher = LiveEvents().GetEventHandler(EventId()).GetEventDataFetcher();
    // A deep link into the screen while it is up presents it again without a dismissal: the loaders of the last
    // showing go first, or their answers would present a second time.
    DisposeLoaders();
    // The fetchers belong to their services and serve the next opening too, so the screen only lets go of them.
    _screenData = std::make_unique<liveevents::CompositeDataFetcher>(
        std::vector<app::IDataFetcherWithError*>{_dataFetcher, &eventFetcher});
    _screenLoader = std::make_unique<liveevents::AsyncDependenciesLoaderViewController>(
        _logger, *_screenData, GetBundleDownloader(), _loadingView);
    _screenData->Fetch();
    // A new subscriber may see more of the war: ask again. Subscribed once however often the screen opens, or each
    // opening would add one more fetch of the same data.
    auto& subscription = app::App::MultiplayerSubscriptionInteractor();
    subscription.OnChanged.UnsubscribeAll(this);
    subscription.OnChanged.Subscribe(this,
                                     &SquadWarsLiveEventPreviewScreenViewController::FetchDataOnSubscriptionChange);
    _screenLoader->FetchSucceeded.Subscribe(
        this, &SquadWarsLiveEventPreviewScreenViewController::OnAsyncDependenciesMainScreenLoaderSuccess);
    _screenLoader->Present();
}

void SquadWarsLiveEventPreviewScreenViewController::FetchDataOnSubscriptionChange() {
    if (!app::App::MultiplayerSubscriptionInteractor().IsSubscriber()) return;
    SquadWarsLiveEventService* service = SquadWars();
    // As at the screen's opening, no service leaves nothing to ask for.
    if (!service) return;
    _refetch = std::make_unique<liveevents::CompositeDataFetcher>(std::vector<app::IDataFetcherWithError*>{
        &service->GetDataFetcher(EventId()), &LiveEvents().GetEventHandler(EventId()).GetEventDataFetcher()});
    _refetch->Fetch();
}

void SquadWarsLiveEventPreviewScreenViewController::OnAsyncDependenciesMainScreenLoaderSuccess() {
    _screenLoader->Dispose();
    if (!liveevents::LiveEventsConfig::Get().IsFeatureUnlocked()) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    PresentEvent();
    // Presenting closes the screen when the event has left the list, and the closing lets go of the loader.
    if (_screenLoader) _screenLoader->FetchSucceeded.UnsubscribeAll(this);
}

void SquadWarsLiveEventPreviewScreenViewController::PresentEvent() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(EventId());
    const std::shared_ptr<SquadWarsLiveEventData> data = _dataFetcher ? _dataFetcher->GetData() : nullptr;
    // The loader reports success only with the squad's record, but a record cleared meanwhile (the player left a level
    // and the service forgot its data) leaves nothing to show: the screen closes as for a missing event.
    if (!event || !data) {
        Input().ViewPresenter->TriggerBackEvent();
        return;
    }
    _topBar->SetGameMode(event->GameMode());
    _topBar->SetEnergyType(event->energyType);
    if (!event->IsComingSoon() && data->participating) {
        if (!event->HasEventEnded()) {
            ConfigureChat(data->warChatID);
            ShowMainScreen(*event);
            return;
        }
        _warResultFetcher = &SquadWars()->GetWarResultFetcher(EventId());
        _warResultLoader = std::make_unique<liveevents::AsyncDependenciesLoaderViewController>(
            _logger, *_warResultFetcher, GetBundleDownloader(), _loadingView);
        _warResultFetcher->Fetch();
        _warResultLoader->FetchSucceeded.Subscribe(
            this, &SquadWarsLiveEventPreviewScreenViewController::OnWarResultFetchSucceeded);
        _warResultLoader->Present();
        return;
    }
    // As for the loaders: a second presentation of the event replaces the preview of the first.
    if (_previewPresentation) _previewPresentation->Dismiss();
    _previewPresentation = std::make_unique<SquadWarsLiveEventPreviewPresentation>(
        Input().WindowRepository()->GetRootViewSpawner(), _logger, *event, data, SquadWars()->GetHandler(),
        Input().PopupRepository()->GetViewSpawner(), Input().ViewPresenter, *Input().PopupRepository(),
        *Input().WindowRepository());
    _previewPresentation->Show();
}

void SquadWarsLiveEventPreviewScreenViewController::ShowMainScreen(const liveevents::LiveEvent& event) {
    // The war's result shows the main screen a second time: the one shown while it loaded goes first.
    if (_mainPresentation) _mainPresentation->Dismiss();
    _mainPresentation = std::make_unique<SquadWarsLiveEventMainScreenPresentation>(
        Input().WindowRepository()->GetRootViewSpawner(), _logger, event, _dataFetcher->GetData(),
        Input().PopupRepository()->GetViewSpawner(), Input().ViewPresenter, *Input().PopupRepository(),
        *Input().WindowRepository());
    _mainPresentation->Show();
}

void SquadWarsLiveEventPreviewScreenViewController::OnWarResultFetchSucceeded() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(EventId());
    const auto& data = _dataFetcher ? _dataFetcher->GetData() : nullptr;
    const auto& result = _warResultFetcher ? _warResultFetcher->GetData() : nullptr;
    // An event dropped from the list, or a record cleared, while the result loaded leaves nothing to show.
    if (!event || !data || !result) return;
    ConfigureChat(data->warChatID);
    data->SetWarResult(result);
    ShowMainScreen(*event);
    // A result without a claim id offers nothing to collect: the server would grant nothing.
    if (result->rewardsReceipt && !result->rewardsReceipt->IsEmpty() && !result->hasClaimedRewards &&
        !result->claimableId.empty()) {
        ShowFinishedWarScreen(*event);
        _warResultLoader->FetchSucceeded.UnsubscribeAll(this);
        _warResultLoader->Dispose();
    }
}

void SquadWarsLiveEventPreviewScreenViewController::ShowFinishedWarScreen(const liveevents::LiveEvent& event) {
    // A second presentation of the result replaces the first, whose views would otherwise stay on screen.
    if (_warFinishedPresentation) {
        _warFinishedPresentation->RewardsClaimed.UnsubscribeAll(this);
        _warFinishedPresentation->Dismiss();
    }
    _warFinishedPresentation = std::make_unique<SquadWarsLiveEventWarFinishedScreenPresentation>(
        Input().WindowRepository()->GetRootViewSpawner(), _logger, event, _dataFetcher->GetData(),
        *Input().PopupRepository());
    _warFinishedPresentation->RewardsClaimed.Subscribe(
        this, &SquadWarsLiveEventPreviewScreenViewController::OnRewardsClaimed);
    _warFinishedPresentation->Show();
}

void SquadWarsLiveEventPreviewScreenViewController::OnRewardsClaimed() {
    if (auto* events = LiveEvents().LiveEvents()) events->MarkTugOfWarRewardAsClaimed(EventId());
}

void SquadWarsLiveEventPreviewScreenViewController::DisposeScreenLoader() {
    if (_screenLoader) {
        _screenLoader->FetchSucceeded.UnsubscribeAll(this);
        _screenLoader->Dispose();
        _screenLoader.reset();
    }
    _screenData.reset();
}

void SquadWarsLiveEventPreviewScreenViewController::DisposeWarResultLoader() {
    if (_warResultLoader) {
        _warResultLoader->FetchSucceeded.UnsubscribeAll(this);
        _warResultLoader->Dispose();
        _warResultLoader.reset();
    }
}

void SquadWarsLiveEventPreviewScreenViewController::DisposeLoaders() {
    DisposeScreenLoader();
    DisposeWarResultLoader();
}

void SquadWarsLiveEventPreviewScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    DisposeScreenLoader();
    DismissChat();
    if (_previewPresentation) _previewPresentation->Dismiss();
    if (_mainPresentation) _mainPresentation->Dismiss();
    if (_warFinishedPresentation) {
        _warFinishedPresentation->RewardsClaimed.UnsubscribeAll(this);
        _warFinishedPresentation->Dismiss();
    }
    _previewPresentation.reset();
    _mainPresentation.reset();
    _warFinishedPresentation.reset();
    DisposeWarResultLoader();
    if (_chatService && _chatService->SquadWarsLiveEventChat()) {
        _chatService->SquadWarsLiveEventChat()->ClearChatRoomName();
    }
}

}  // namespace karvex::clans
