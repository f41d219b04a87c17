#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/chat/chat_analytics.h"
#include "game/chat/chat_config.h"
#include "game/chat/chat_mqtt_client.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::chat {

class Chat;
class ChatClient;
class ChatConnectionProcess;
class ChatHandler;
class ChatMetagameHandler;
class ChatSilencedPlayersClient;
class IChatHandler;
class ClanChatInfo;
class GlobalChatInfo;
class LeagueChatInfo;
class RegionChatInfo;
class SquadWarsLiveEventChat;

/// Fills an outgoing message from the player's profile, PvP record, league and clan. It finds the clans and league
/// services when it builds a message rather than being handed them: the chat can be built before the menus' set-up has
/// made them, and a message then simply goes without clan or league.
class ChatMessageBuilder : public IChatMessageBuilder {
public:
    explicit ChatMessageBuilder(std::string gameId) : _gameId(std::move(gameId)) {}
    /// The league is that of the league service's record of the player, 0 while it holds none.
    ChatMessage BuildMessage() override;

private:
    std::string _gameId;
};

/// Makes the rooms and the connection process over the one chat client that they all share.
class ChatFactory {
public:
    ChatFactory();
    ~ChatFactory();

    std::unique_ptr<Chat> CreateChat(const std::string& roomType, const ChatCredentials& credentials,
                                     const CertificateValidation& certificateValidation, IChatHandler& chatHandler,
                                     IMessagingClient& messagingClient, core::IRoutineHelper& routines,
                                     const ChatLogger& clientLogger, ChatLogger roomLogger,
                                     IChatMessageBuilder& messageBuilder, IChatAnalytics& analytics, int maxChatHistory,
                                     int messageCharacterLimit);
    /// Made at the first call, with the user name that the broker knows the player by.
    ChatClient& GetOrCreateChatClient(const ChatCredentials& credentials,
                                      const CertificateValidation& certificateValidation, IChatHandler& chatHandler,
                                      IMessagingClient& messagingClient, const ChatLogger& logger);
    /// `onConnect` hears each success first.
    std::unique_ptr<ChatConnectionProcess> CreateChatConnectionProcess(
        const ChatCredentials& credentials, const CertificateValidation& certificateValidation,
        IChatHandler& chatHandler, IMessagingClient& messagingClient, core::IRoutineHelper& routines,
        const ChatLogger& logger, const ChatLogger& clientLogger, IChatAnalytics& analytics,
        std::function<void()> onConnect);

private:
    std::unique_ptr<ChatClient> _chatClientSingleInstance;
};

/// The chat of the player: one room for each audience that the configuration enables, over one shared connection to
/// the broker that it keeps up once the game server is connected.
class ChatService : public Tracked {
public:
    ChatService(ChatCredentials credentials, core::IRoutineHelper& routines,
                CertificateValidation certificateValidation, metagame::IMetagameCommunication& communication,
                metagame::IMetagameStatus& status);
    ~ChatService() override;

    /// Its listeners run once, at the next connection success, and are then dropped.
    Signal<> ConnectionSuccess;

    /// Now when connected, else once at the next success.
    void ExecuteOnConnect(std::function<void()> callback);
    /// The room of Global, Region, League or Clan; null for any other id and for a room that is off.
    Chat* GetChat(ChatsData::ChatId id) const;
    void OnDestroy();

    /// Each holder is null while its room type is off.
    chat::GlobalChatInfo* GlobalChatInfo() const { return _globalChatInfo.get(); }
    chat::RegionChatInfo* RegionChatInfo() const { return _regionChatInfo.get(); }
    chat::LeagueChatInfo* LeagueChatInfo() const { return _leagueChatInfo.get(); }
    chat::ClanChatInfo* ClanChatInfo() const { return _clanChatInfo.get(); }
    chat::SquadWarsLiveEventChat* SquadWarsLiveEventChat() const { return _squadWarsLiveEventChat.get(); }
    chat::ChatAnalytics& ChatAnalytics() { return *_chatAnalytics; }
    bool IsConnected() const;

    /// The one store of silenced players, which the save document keeps.
    static chat::ChatSilencedPlayersClient& ChatSilencedPlayersClient();

private:
    void OnConnectionSuccess();

    ChatCredentials _credentials;
    ChatLogger _logger;
    std::unique_ptr<chat::ChatAnalytics> _chatAnalytics;
    std::unique_ptr<ChatMessageBuilder> _messageBuilder;
    std::unique_ptr<ChatMetagameHandler> _chatMetagameHandler;
    std::unique_ptr<ChatHandler> _handler;
    std::unique_ptr<ChatMqttClient> _messagingClient;
    /// Before the rooms, which its client outlives.
    ChatFactory _chatFactory;
    std::vector<std::unique_ptr<Chat>> _allChats;
    /// Each made only when the chat configuration enables its room, so each use checks.
    std::unique_ptr<chat::GlobalChatInfo> _globalChatInfo;
    std::unique_ptr<chat::RegionChatInfo> _regionChatInfo;
    std::unique_ptr<chat::LeagueChatInfo> _leagueChatInfo;
    std::unique_ptr<chat::ClanChatInfo> _clanChatInfo;
    std::unique_ptr<chat::SquadWarsLiveEventChat> _squadWarsLiveEventChat;
    std::unique_ptr<ChatConnectionProcess> _chatConnectionProcess;
    bool _destroyed = false;
};

}  // namespace karvex::chat
