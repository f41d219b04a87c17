#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "game/chat/chat_handler.h"
#include "game/chat/chat_mqtt_client.h"

namespace karvex::chat {

/// The one object through which every room reaches the broker and the chat handler: it registers the player, asks
/// where the broker is, connects, and joins the server's authorisation of a room to its subscription. As with the
/// messaging client and the handler, a callback left empty is not called.
class ChatClient : public Tracked {
public:
    using AuthCallback = std::function<void(const SubscriptionAuthenticationResult&)>;

    ChatClient(std::string username, CertificateValidation certificateValidation, IChatHandler& handler,
               IMessagingClient& messagingClient, const ChatLogger& logger);

    bool IsConnected() const { return _messagingClient.IsConnected(); }
    Signal<>& ConnectionLost() { return _messagingClient.ConnectionLost(); }
    Signal<>& Disconnected() { return _messagingClient.Disconnected(); }

    void Connect(std::function<void(bool)> callback);
    void Disconnect();
    void Subscribe(const std::string& topic, const std::string& roomName, AuthCallback onAuth,
                   IMessagingClient::MessageHandler messageReceived);
    void Unsubscribe(const std::string& topic, const std::string& roomName, std::function<void(bool)> callback);
    void Publish(const std::string& topic, const ChatMessage& message,
                 std::function<void(bool success, bool blocked)> callback);
    void GetChatHistory(const std::string& topic, int maxChatHistory,
                        std::function<void(std::vector<ChatMessage>)> callback);
    void SanitizeMessage(const std::string& message, std::function<void(const std::string&)> callback);
    std::string Topic(const std::string& roomName) const { return _messagingClient.Topic(roomName); }

    // What stays on the device or is a plain server request goes to the chat handler unchanged.
    void SilencePlayer(const std::string& id, int nHours, std::function<void(bool)> callback) {
        _handler.SilencePlayer(id, nHours, std::move(callback));
    }
    void GetSilencedPlayers(std::function<void(bool, const std::vector<std::string>&)> callback) {
        _handler.GetSilencedPlayers(std::move(callback));
    }
    void ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& messageBeingReported,
                      const std::string& room, const std::string& reportReason, const std::string& reportMotivation,
                      std::function<void(bool)> callback) {
        _handler.ReportPlayer(reportedPlayerPublicId, messageBeingReported, room, reportReason, reportMotivation,
                              std::move(callback));
    }
    void UpdateLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) {
        _handler.UpdateLastReadDate(roomName, std::move(callback));
    }
    void GetLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) {
        _handler.GetLastReadDate(roomName, std::move(callback));
    }

private:
    std::string _username;
    CertificateValidation _certificateValidationCallback;
    IChatHandler& _handler;
    IMessagingClient& _messagingClient;
    const ChatLogger& _logger;
    std::optional<ChatHostInfo> _chatHostInfo;
};

/// Keeps the chat connected: tries again after a growing pause, and connects again after a loss.
class ChatConnectionProcess : public Tracked {
public:
    static constexpr float initialConnectionRetryTime = 1.1F;
    static constexpr float maxConnectionRetryTime = 30;

    ChatConnectionProcess(ChatClient& chatClient, std::function<void()> onConnect, core::IRoutineHelper& routines,
                          IChatAnalytics& analytics, const ChatLogger& logger);
    ~ChatConnectionProcess() override;

    Signal<> ConnectionSuccess;

    bool IsConnected() const { return _chatClient.IsConnected(); }
    void Connect();
    void Disconnect();
    void Terminate();

private:
    Routine ConnectionRoutine();
    void OnDisconnected();

    ChatClient& _chatClient;
    core::IRoutineHelper& _routines;
    IChatAnalytics& _analytics;
    const ChatLogger& _logger;
    float _connectionRetryTime = initialConnectionRetryTime;
    bool _autoReconnection = true;
    RoutineHandle _connectionRoutine;
};

}  // namespace karvex::chat
