/*
 * Builds the player's chat rooms over one shared broker connection and stamps outgoing messages
 * with the player's current identity. ChatService makes the builder, handlers and MQTT client,
 * then has its ChatFactory make a room for each enabled block of the configuration, and last the
 * connection process. Connecting waits for the metagame status, and a success comes back to
 * OnConnectionSuccess, which subscribes the rooms before it runs the one-time listeners. The rooms
 * and the process share one ChatClient, so the order of construction and destruction matters.
 */
#include "game/chat/chat_service.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/guid.h"
#include "engine/scene/global.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/chat/chat.h"
#include "game/chat/chat_client.h"
#include "game/chat/chat_handler.h"
#include "game/chat/chat_infos.h"
#include "game/clans/service/clans_interactor.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::chat {

using app::App;

// The id, time and game id are filled first, so even the early return yields a message with those
// three. The author is read afresh at each call, so a changed name, weapon or clan shows from the
// next message on.
ChatMessage ChatMessageBuilder::BuildMessage() {
    ChatMessage message;
    message.id = Guid::New().ToString();
    message.timestamp = core::TrustedClock::UtcNow().WithKind(DateTimeKind::Utc);
    message.gameID = _gameId;
    // Without App there is no profile or PvP record to read the author from; the message goes without one.
    if (!App::IsValid()) return message;
    const pvp::MultiplayerPlayerData& pvpPlayer = App::PvpManager().Player();
    profile::Profile& profile = App::User();
    ChatMessage::Player player{.name = profile.PlayerName(), .publicID = pvpPlayer.publicId};
    const Ref<weapons::WeaponData> weapon = profile.SelectedWeapon();
    const auto* leagues = app::Holdings::Find<pvp::LeagueInteractor>();
    const pvp::LeaguePlayerInfo* league = leagues && leagues->PlayerLeague() ? &*leagues->PlayerLeague() : nullptr;
    player.metadata = ChatMessage::Player::Metadata{
        .country_code = pvpPlayer.Flag(),
        .current_patent = static_cast<int>(profile.Patent()),
        .current_weapon = weapon ? weapon->UniqueId() : profile.FirstWeapon().UniqueId(),
        .league = league ? static_cast<int>(league->CurrentLeague()) : 0,
    };
    const auto* clansService = app::Holdings::Find<clans::ClansInteractor>();
    // A clan is attached only when the service exists, holds the clan's details and reports
    // membership. The service is tested first because the other two tests read through its
    // pointer. Otherwise message.clan and the role keep their defaults.
    if (clansService && clansService->PlayerClanInfo() && clansService->ClanPlayer().HasMembershipInClan()) {
        const clans::ClanInfoFull& clan = *clansService->PlayerClanInfo();
        message.clan = ChatMessage::Clan{
            .publicID = clansService->ClanPlayer().Clan().Id(),
            .name = clan.Name(),
            .allowApplication = clan.AllowApplication,
            .autoJoin = clan.AutoJoin,
            .metadata = ChatMessage::Clan::Metadata{.country = clan.CountryCode,
                                                    .description = clan.Description,
                                                    .emblem = std::string(EnumName(clan.Emblem)),
                                                    .pvp_score = clan.PvpScore,
                                                    .zivazaru_score = clan.ZivazAruScore},
        };
        player.role = static_cast<int>(clansService->LocalPlayerRole());
    }
    // Moved in last because the clan branch above still writes the role into the local player.
    message.player = std::move(player);
    return message;
}

// Constructor and destructor are defined here, where ChatClient is complete: the header only
// forward-declares it, and unique_ptr needs the full type to delete it.
ChatFactory::ChatFactory() = default;

ChatFactory::~ChatFactory() = default;

ChatClient& ChatFactory::GetOrCreateChatClient(const ChatCredentials& credentials,
                                               const CertificateValidation& certificateValidation,
                                               IChatHandler& chatHandler, IMessagingClient& messagingClient,
                                               const ChatLogger& logger) {
    // Only the first call's arguments count; later calls get the existing client whatever they
    // pass. With GameId karvex and Username 42 the client is named karvex:42.
    if (!_chatClientSingleInstance) {
        _chatClientSingleInstance = std::make_unique<ChatClient>(credentials.GameIdUsername(), certificateValidation,
                                                                 chatHandler, messagingClient, logger);
    }
    return *_chatClientSingleInstance;
}

std::unique_ptr<Chat> ChatFactory::CreateChat(const std::string& roomType, const ChatCredentials& credentials,
                                              const CertificateValidation& certificateValidation,
                                              IChatHandler& chatHandler, IMessagingClient& messagingClient,
                                              core::IRoutineHelper& routines, const ChatLogger& clientLogger,
                                              ChatLogger roomLogger, IChatMessageBuilder& messageBuilder,
                                              IChatAnalytics& analytics, int maxChatHistory,
                                              int messageCharacterLimit) {
    // clientLogger matters only if this call is the one that makes the client, while roomLogger is
    // moved into the new room.
    ChatClient& client =
        GetOrCreateChatClient(credentials, certificateValidation, chatHandler, messagingClient, clientLogger);
    return std::make_unique<Chat>(client, roomType, maxChatHistory, messageCharacterLimit, routines, messageBuilder,
                                  analytics, std::move(roomLogger));
}

std::unique_ptr<ChatConnectionProcess> ChatFactory::CreateChatConnectionProcess(
    const ChatCredentials& credentials, const CertificateValidation& certificateValidation, IChatHandler& chatHandler,
    IMessagingClient& messagingClient, core::IRoutineHelper& routines, const ChatLogger& logger,
    const ChatLogger& clientLogger, IChatAnalytics& analytics, std::function<void()> onConnect) {
    // With every room turned off, this call is the one that creates the client.
    ChatClient& client =
        GetOrCreateChatClient(credentials, certificateValidation, chatHandler, messagingClient, clientLogger);
    return std::make_unique<ChatConnectionProcess>(client, std::move(onConnect), routines, analytics, logger);
}

ChatService::ChatService(ChatCredentials credentials, core::IRoutineHelper& routines,
                         CertificateValidation certificateValidation, metagame::IMetagameCommunication& communication,
                         metagame::IMetagameStatus& status)
    : _credentials(std::move(credentials)) {
    // The chat:: prefix is needed because ChatService has a method of the same name, which hides
    // the type inside the class.
    _chatAnalytics = std::make_unique<chat::ChatAnalytics>(analytics::Analytics::ToolsAnalytics());
    _messageBuilder = std::make_unique<ChatMessageBuilder>(_credentials.GameId);
    _chatMetagameHandler = std::make_unique<ChatMetagameHandler>(communication, _logger);
    // Takes the metagame handler made just above and is itself passed to the rooms below, so these
    // lines cannot be reordered freely.
    _handler = std::make_unique<ChatHandler>(*_chatMetagameHandler, ChatSilencedPlayersClient(), _logger);
    _messagingClient = std::make_unique<ChatMqttClient>(_credentials, routines, _logger);
    const ChatConfig config = ChatConfig::Get();
    // The returned reference stays valid as more rooms are added: when the vector grows it moves
    // the unique_ptrs, not the Chat objects they own.
    const auto makeChat = [&](const char* roomType, const ChatConfig::Chat& block) -> Chat& {
        return *_allChats.emplace_back(
            _chatFactory.CreateChat(roomType, _credentials, certificateValidation, *_handler, *_messagingClient,
                                    routines, _logger, ChatLogger({roomType}), *_messageBuilder, *_chatAnalytics,
                                    block.NumberOfMessagesDisplayed, block.MessageCharacterLimit));
    };
    // A room that is off is never made, so it is missing from _allChats too and gets neither
    // Subscribe nor Dispose.
    if (config.Global.IsEnabled)
        _globalChatInfo =
            std::make_unique<chat::GlobalChatInfo>(makeChat("global", config.Global), ChatsData::ChatId::Global);
    if (config.Region.IsEnabled)
        _regionChatInfo =
            std::make_unique<chat::RegionChatInfo>(makeChat("region", config.Region), ChatsData::ChatId::Region);
    if (config.League.IsEnabled) {
        // The room keeps its own logger; the holder logs with one of the same tag.
        _leagueChatInfo = std::make_unique<chat::LeagueChatInfo>(makeChat("league", config.League),
                                                                 ChatsData::ChatId::League, ChatLogger({"league"}));
    }
    if (config.Clan.IsEnabled)
        _clanChatInfo = std::make_unique<chat::ClanChatInfo>(makeChat("clan", config.Clan), ChatsData::ChatId::Clan);
    // This holder takes no ChatId and GetChat does not serve its room, but the room is in
    // _allChats and so is subscribed and disposed of like the others.
    if (config.War.IsEnabled)
        _squadWarsLiveEventChat = std::make_unique<chat::SquadWarsLiveEventChat>(makeChat("squad-wars", config.War));
    _chatConnectionProcess = _chatFactory.CreateChatConnectionProcess(
        _credentials, certificateValidation, *_handler, *_messagingClient, routines, _logger, _logger, *_chatAnalytics,
        Guard(this, &ChatService::OnConnectionSuccess));
    _logger.Log("Chats created");
    // Kept last: should the status run its callback at once, as this class's own ExecuteOnConnect
    // does when connected, the rooms and the process already exist.
    status.ExecuteOnConnect(Guard(this, [this] { _chatConnectionProcess->Connect(); }));
}

ChatService::~ChatService() {
    // Has to run in the destructor's body, while the process and the rooms still exist; the
    // members are destroyed only after it.
    OnDestroy();
}

// False as well while the constructor has not yet made the process.
bool ChatService::IsConnected() const {
    return _chatConnectionProcess && _chatConnectionProcess->IsConnected();
}

void ChatService::ExecuteOnConnect(std::function<void()> callback) {
    if (IsConnected()) {
        callback();
        return;
    }
    // An empty callback would throw at the next success and stop the listeners after it.
    if (callback) ConnectionSuccess.Subscribe(std::move(callback));
}

void ChatService::OnConnectionSuccess() {
    _logger.Log(Format("Chat connection succeeded, subscribing to {0} chats", _allChats.size()));
    // Runs at each success, so the rooms subscribe again after a reconnection. They go before the
    // listeners, which can then count on every room having been told to subscribe.
    for (const std::unique_ptr<Chat>& chat : _allChats) chat->Subscribe();
    ConnectionSuccess();
    // Without this the listeners would run again at the next reconnection, though ExecuteOnConnect
    // promises them a single call.
    ConnectionSuccess.Clear();
}

Chat* ChatService::GetChat(ChatsData::ChatId id) const {
    switch (id) {
        case ChatsData::ChatId::Global: return _globalChatInfo ? _globalChatInfo->Chat() : nullptr;
        case ChatsData::ChatId::Region: return _regionChatInfo ? _regionChatInfo->Chat() : nullptr;
        case ChatsData::ChatId::League: return _leagueChatInfo ? _leagueChatInfo->Chat() : nullptr;
        case ChatsData::ChatId::Clan: return _clanChatInfo ? _clanChatInfo->Chat() : nullptr;
        default: return nullptr;
    }
}

void ChatService::OnDestroy() {
    // Ended by whoever ends it first, the application or the service's own destruction; it ends once.
    if (std::exchange(_destroyed, true)) return;
    _logger.Log("Destroy chat service");
    // The process ends before the rooms because its success callback subscribes every room in
    // _allChats.
    _chatConnectionProcess->Terminate();
    // Disposed of but not destroyed: the Chat objects live on in _allChats, so pointers from
    // GetChat stay valid until the service itself is gone.
    for (const std::unique_ptr<Chat>& chat : _allChats) chat->Dispose();
    if (_clanChatInfo) _clanChatInfo->Dispose();
}

// Static, so the store can be reached without a service; it is made at the first call and shared
// by all callers.
chat::ChatSilencedPlayersClient& ChatService::ChatSilencedPlayersClient() {
    static Global<chat::ChatSilencedPlayersClient> client;
    return *client;
}

}  // namespace karvex::chat
