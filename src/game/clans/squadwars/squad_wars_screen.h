#pragma once

#include <memory>
#include <string>

#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "game/chat/chat_config.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::liveevents {
class AsyncDependenciesLoaderViewController;
class AsyncLoadingView;
class CompositeDataFetcher;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::chat {
class ChatNotificationCounterViewController;
class ChatService;
class ChatViewController;
class SquadWarsLiveEventChatWindow;
}  // namespace karvex::chat

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::clans {

class SquadWarsLiveEventDataFetcher;
class SquadWarsLiveEventMainScreenPresentation;
class SquadWarsLiveEventPreviewPresentation;
class SquadWarsLiveEventWarFinishedScreenPresentation;
class SquadWarsLiveEventWarResultDataFetcher;

/// The screen of one squad-wars event (`MenusScreen::ClanWarsLiveEventMain`), opened with the argument "eventId". It
/// loads the squad's standing, the event and the content behind the loading view, then shows the preview with the
/// sign-up, the war screen with its chat, or after the war that screen with the rewards to collect over it.
class SquadWarsLiveEventPreviewScreenViewController : public menus::MenuScreenViewController {
public:
    explicit SquadWarsLiveEventPreviewScreenViewController(const ui::ScreenViewControllerInput& input);
    ~SquadWarsLiveEventPreviewScreenViewController() override;

    /// The event shown; it stays after the screen closes.
    static const std::string& EventId() { return *_eventId; }
    static void Setup(const std::string& eventId) { *_eventId = eventId; }

    void OnPresent() override;
    void OnDismiss() override;
    /// Over the squad wars' content and the events hub's.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader();
    /// What the war room's chat view shows of its room.
    static chat::ChatsData::ChatData GetWarChatData();

    /// The presentation on show, or none; the squad-war tests read them.
    SquadWarsLiveEventPreviewPresentation* Preview() const { return _previewPresentation.get(); }
    SquadWarsLiveEventMainScreenPresentation* Main() const { return _mainPresentation.get(); }
    SquadWarsLiveEventWarFinishedScreenPresentation* WarFinished() const { return _warFinishedPresentation.get(); }
    /// The war room's window, once the chat is configured.
    chat::SquadWarsLiveEventChatWindow* ChatWindow() const;

private:
    void ReadArgs();
    /// Shows the war room's chat beside the screen; nothing while the chat or its war room is off.
    void ConfigureChat(const std::string& warChatID);
    void DismissChat();
    void FetchDataOnSubscriptionChange();
    void OnAsyncDependenciesMainScreenLoaderSuccess();
    void PresentEvent();
    void ShowMainScreen(const liveevents::LiveEvent& event);
    void OnWarResultFetchSucceeded();
    void ShowFinishedWarScreen(const liveevents::LiveEvent& event);
    void OnRewardsClaimed();
    void DisposeScreenLoader();
    void DisposeWarResultLoader();
    void DisposeLoaders();

    static inline constinit Global<std::string> _eventId;

    core::TagLogger _logger;
    std::shared_ptr<home::TopBarViewController> _topBar;
    Ref<liveevents::AsyncLoadingView> _loadingView;
    std::unique_ptr<liveevents::CompositeDataFetcher> _screenData;
    std::unique_ptr<liveevents::CompositeDataFetcher> _refetch;
    std::unique_ptr<liveevents::AsyncDependenciesLoaderViewController> _screenLoader;
    std::unique_ptr<liveevents::AsyncDependenciesLoaderViewController> _warResultLoader;
    SquadWarsLiveEventDataFetcher* _dataFetcher = nullptr;
    SquadWarsLiveEventWarResultDataFetcher* _warResultFetcher = nullptr;
    /// Made when the loaded event calls for them: a screen dismissed while its data loads has neither, and one that
    /// showed the preview has no main screen.
    std::unique_ptr<SquadWarsLiveEventPreviewPresentation> _previewPresentation;
    std::unique_ptr<SquadWarsLiveEventMainScreenPresentation> _mainPresentation;
    std::unique_ptr<SquadWarsLiveEventWarFinishedScreenPresentation> _warFinishedPresentation;
    Ref<chat::SquadWarsLiveEventChatWindow> _chatWindow;
    std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> _profilePopup;
    /// The war room's screen and unread counter, built together by `ConfigureChat`; a war shown without its chat (no
    /// chat service yet, or no window in the scene) has neither when it is dismissed.
    std::unique_ptr<chat::ChatViewController> _warChatViewController;
    std::unique_ptr<chat::ChatNotificationCounterViewController> _chatCounter;
    /// Its chat analytics are reached through it rather than kept beside it: they are the service's own and live as
    /// long as it does.
    Ref<chat::ChatService> _chatService;
};

}  // namespace karvex::clans
