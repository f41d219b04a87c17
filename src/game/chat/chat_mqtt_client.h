#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "framework/net/socket/certificate_check.h"
#include "game/chat/chat_analytics.h"
#include "game/chat/chat_message.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::net::mqtt {
class IMqtt;
class CompleteArgs;
class PublishArrivedArgs;
enum class NetWorkState;
}  // namespace karvex::net::mqtt

namespace karvex::chat {

/// Says whether the broker's certificate (DER) is one that the game trusts.
using CertificateValidation = net::CertificateCheck;

/// Who the player is to the chat.
struct ChatCredentials {
    static constexpr std::string_view KarvexGameId = "karvex";

    /// The player's public id on the game server.
    std::string Username;
    /// The player's user id.
    std::string Password;
    std::string GameId{KarvexGameId};

    std::string GameIdUsername() const { return GameId + ":" + Username; }
};

/// The chat's way to the broker: one connection that all rooms share. A callback may be left empty by a caller that
/// needs no answer; it is then not called.
class IMessagingClient {
public:
    using MessageHandler = std::function<void(const ChatMessage&)>;

    virtual ~IMessagingClient() = default;

    virtual bool IsConnected() const = 0;
    virtual Signal<>& ConnectionLost() = 0;
    virtual Signal<>& Disconnected() = 0;
    /// The callback hears the attempt's outcome once.
    virtual void Connect(const std::string& host, int port, bool useSSL, CertificateValidation certificateValidation,
                         std::function<void(bool)> callback) = 0;
    virtual void Disconnect() = 0;
    virtual void Subscribe(const std::string& topic, std::function<void(bool)> callback,
                           MessageHandler messageReceived) = 0;
    virtual void Unsubscribe(const std::string& topic, std::function<void(bool)> callback) = 0;
    /// The callback hears whether the broker echoed the message, and whether moderation blocked it.
    virtual void Publish(const std::string& topic, const ChatMessage& message,
                         std::function<void(bool success, bool blocked)> callback) = 0;
    virtual void GetHistory(const std::string& historyUrl, const std::string& username, const std::string& topic,
                            int maxChatHistory, std::function<void(std::vector<ChatMessage>)> callback) = 0;
    virtual std::string Topic(const std::string& roomName) const = 0;
};

/// Downloads a room's recent messages.
struct ChatHistoryClient {
    struct ChatHistoryMessage {
        std::string payload;
        std::string topic;
        void Describe(Fields& fields);
    };

    /// The callback is not called when the download fails; the failure is logged as an error.
    static void GetHistory(const std::string& historyUrl, const std::string& username, const std::string& topic,
                           int maxChatHistory, std::function<void(std::vector<ChatMessage>)> callback);
    /// The messages of a history answer, in its order; payloads that are no chat message are left out.
    static std::optional<std::vector<ChatMessage>> ParseHistory(std::string_view body);
};

/// The chat's MQTT client: connects to the broker, subscribes rooms' topics and matches each published message with
/// its echo. What the broker says is handed to the rooms one report a frame, in the order it arrived.
class ChatMqttClient : public Tracked, public IMessagingClient {
public:
    enum class MqttConnectionState { Starting, Connected, Disconnected };

    /// Seconds.
    static constexpr int connectionTimeout = 10;
    static constexpr int subscribeTimeout = 5;
    static constexpr int messageSentTimeout = 5;
    static constexpr std::string_view blockedMessageKey = "ChatMessageBlockedModeration";

    ChatMqttClient(ChatCredentials credentials, core::IRoutineHelper& routines, const ChatLogger& logger);
    ~ChatMqttClient() override;

    bool IsConnected() const override { return _connectionState != MqttConnectionState::Disconnected; }
    Signal<>& ConnectionLost() override { return _connectionLost; }
    Signal<>& Disconnected() override { return _disconnected; }
    void Connect(const std::string& host, int port, bool useSSL, CertificateValidation certificateValidation,
                 std::function<void(bool)> callback) override;
    void Disconnect() override;
    void Subscribe(const std::string& topic, std::function<void(bool)> callback,
                   MessageHandler messageReceived) override;
    void Unsubscribe(const std::string& topic, std::function<void(bool)> callback) override;
    void Publish(const std::string& topic, const ChatMessage& message,
                 std::function<void(bool success, bool blocked)> callback) override;
    void GetHistory(const std::string& historyUrl, const std::string& username, const std::string& topic,
                    int maxChatHistory, std::function<void(std::vector<ChatMessage>)> callback) override;
    std::string Topic(const std::string& roomName) const override;

private:
    Routine ConnectionRoutine(std::string host, int port, bool useSSL, CertificateValidation certificateValidation);
    static Routine DrainRoutine(Ref<ChatMqttClient> self);
    static Routine Timeout(Ref<ChatMqttClient> self, int seconds, std::function<void(ChatMqttClient&)> expire);

    void CreateClient();
    void DropClient();
    void FinishConnect(bool success);
    void Schedule(std::function<void()> action);
    void OnConnected();
    void OnConnectionLost();
    void OnSubscribed(const net::mqtt::CompleteArgs& complete);
    void OnUnsubscribed(const net::mqtt::CompleteArgs& complete);
    void OnPublishArrived(const net::mqtt::PublishArrivedArgs& arrived, bool& accepted);
    void Deliver(const std::string& topic, ChatMessage message);
    /// What a message that moderation blocked shows: the server's reason to its author, the moderation text to all.
    void Moderate(ChatMessage& message) const;

    ChatCredentials _chatCredentials;
    /// The credentials' game id, which names every topic.
    std::string _gameId;
    core::IRoutineHelper& _routines;
    const ChatLogger& _logger;
    /// Made at the first connection, so none before it.
    std::shared_ptr<net::mqtt::IMqtt> _client;
    /// The client's events come on the main thread, as everything here runs, so no lock guards the state.
    MqttConnectionState _connectionState = MqttConnectionState::Disconnected;
    std::optional<net::mqtt::NetWorkState> _networkState;
    std::vector<std::function<void(bool)>> _connectCallback;
    std::map<int, std::function<void(bool)>> _subscribeCallbacks;
    std::map<int, std::function<void(bool)>> _unsubscribeCallbacks;
    std::map<std::string, std::function<void(bool, bool)>> _messagesCallbacks;
    std::map<std::string, MessageHandler> _messageReceivedCallbacks;
    /// The ids of the messages that this client published: a message is the player's own only when it is one of them.
    std::set<std::string> _publishedIds;
    std::deque<std::function<void()>> _scheduledActions;
    RoutineHandle _connectionRoutine;
    RoutineHandle _drainRoutine;
    Signal<> _connectionLost;
    Signal<> _disconnected;
};

}  // namespace karvex::chat
