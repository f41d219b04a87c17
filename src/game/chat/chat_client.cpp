/*
 * Joins two services behind the chat's rooms: the handler, which registers the player and
 * authorises rooms, and the messaging client, which carries the topics. ChatClient asks the
 * handler first and turns to the messaging client after its answer, checking the connection before
 * it subscribes, unsubscribes or publishes, and it reports a lost connection through the callback.
 * ChatConnectionProcess drives ChatClient::Connect in a routine that retries with growing pauses,
 * and starts it again after a disconnection unless one was asked for.
 */
#include "game/chat/chat_client.h"

#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::chat {

using ResponseType = SubscriptionAuthenticationResult::ResponseType;

namespace {

// Chat::OnAuth ends its attempt on this result, while another failure makes it pause and try
// again.
SubscriptionAuthenticationResult DisconnectedResult() {
    return {.result = ResponseType::FailChatDisconnected};
}

}  // namespace

ChatClient::ChatClient(std::string username, CertificateValidation certificateValidation, IChatHandler& handler,
                       IMessagingClient& messagingClient, const ChatLogger& logger)
    : _username(std::move(username)),
      _certificateValidationCallback(std::move(certificateValidation)),
      _handler(handler),
      _messagingClient(messagingClient),
      _logger(logger) {
    _logger.Log("Instantiate :: " + _username);
}

// Three steps in order: registration, host info, then the broker's connection. A failure in either
// of the first two answers false and goes no further; after them the messaging client gets the
// callback and answers it.
void ChatClient::Connect(std::function<void(bool)> callback) {
    _logger.Log("Try to connect");
    _handler.RegisterPlayer(Guard(this, [this, callback](bool registered) {
        _logger.Log(registered ? "RegisterPlayer True" : "RegisterPlayer False");
        if (!registered) {
            if (callback) callback(false);
            return;
        }
        _handler.GetHostInfo(Guard(this, [this, callback](bool success, const ChatHostInfo& info) {
            _logger.Log(success ? "GetHostInfo True" : "GetHostInfo False");
            if (!success) {
                if (callback) callback(false);
                return;
            }
            // Kept beyond this call because GetChatHistory needs the history address from it;
            // until a first host info arrives, there is no history to ask for.
            _chatHostInfo = info;
            _messagingClient.Connect(info.ChatHost(), info.ChatPort(), info.useSSL, _certificateValidationCallback,
                                     callback);
        }));
    }));
}

void ChatClient::Disconnect() {
    _logger.Log("Disconnect");
    _messagingClient.Disconnect();
}

// Answers through onAuth, which must be callable because it is called without a test.
// Authorisation by the handler comes first, and the topic is subscribed only for an authenticated
// player.
void ChatClient::Subscribe(const std::string& topic, const std::string& roomName, AuthCallback onAuth,
                           IMessagingClient::MessageHandler messageReceived) {
    _logger.Log("Subscribe to " + topic);
    const std::string notConnected = "Could not subscribe to " + topic + " because the chat is not connected";
    if (!IsConnected()) {
        _logger.Log(notConnected);
        onAuth(DisconnectedResult());
        return;
    }
    _handler.AuthorizePlayerInRoom(
        roomName, Guard(this, [=, this](const SubscriptionAuthenticationResult& answer) {
            _logger.Log("AuthorizePlayerInRoom :: " + roomName + " :: " + (answer.Authenticated ? "True" : "False"));
            // The connection may have dropped while the handler answered, so it is tested again
            // before the topic is subscribed.
            if (!IsConnected()) {
                _logger.Log(notConnected);
                onAuth(DisconnectedResult());
                return;
            }
            if (answer.Authenticated) {
                try {
                    _messagingClient.Subscribe(
                        topic,
                        [answer, onAuth](bool subscribed) {
                            // The handler's answer is copied so that its mute fields still reach
                            // the room, but the broker has the last word: an authorised player
                            // whose topic is refused gets Fail and Authenticated false, and Chat
                            // tries again later.
                            SubscriptionAuthenticationResult result = answer;
                            result.result = subscribed ? ResponseType::Success : ResponseType::Fail;
                            result.Authenticated = subscribed;
                            onAuth(result);
                        },
                        messageReceived);
                } catch (const std::exception& error) {
                    _logger.Log("Could not subscribe to " + topic + " because of exception " + error.what());
                    onAuth(DisconnectedResult());
                }
                return;
            }
            // A ban is passed on whole, since the room needs its end date for the ban timer;
            // another refusal is answered with a default result that carries none of the handler's
            // fields.
            if (answer.Banned || answer.PermanentBanned) {
                onAuth(answer);
                return;
            }
            onAuth({});
        }));
}

void ChatClient::Unsubscribe(const std::string& topic, const std::string& roomName,
                             std::function<void(bool)> callback) {
    _logger.Log("Unsubscribe from " + topic);
    if (!IsConnected()) {
        _logger.Log("Could not unsubscribe from " + topic + " because the chat is not connected");
        if (callback) callback(false);
        return;
    }
    _handler.UnauthorizePlayerInRoom(
        roomName, Guard(this, [=, this](bool unauthorized) {
            _logger.Log("UnauthorizePlayerInRoom " + roomName + " :: " + (unauthorized ? "True" : "False"));
            const auto done = [=, this](bool unsubscribed) {
                _logger.Log("Unsubscribe " + topic + " :: " + (unsubscribed ? "True" : "False"));
                // Both sides must agree. If the broker unsubscribes but the handler answered
                // false, the callback gets false and Chat still counts itself as subscribed.
                if (callback) callback(unsubscribed && unauthorized);
            };
            // The broker may have gone while the game server answered: the messaging client then throws, and the
            // room hears of a failed unsubscription rather than the exception reaching the frame.
            try {
                _messagingClient.Unsubscribe(topic, Guard(this, done));
            } catch (const std::exception&) {
                done(false);
            }
        }));
}

void ChatClient::Publish(const std::string& topic, const ChatMessage& message,
                         std::function<void(bool success, bool blocked)> callback) {
    _logger.Log("Try to publish message at " + topic + " :: " + message.message);
    if (!IsConnected()) {
        _logger.Log("Could not publish message at " + topic + " :: " + message.message + " :: due connection");
        if (callback) callback(false, false);
        return;
    }
    // As for an unsubscription: a broker that went since the test above fails the send instead of throwing.
    try {
        _messagingClient.Publish(topic, message, callback);
    } catch (const std::exception&) {
        if (callback) callback(false, false);
    }
}

void ChatClient::GetChatHistory(const std::string& topic, int maxChatHistory,
                                std::function<void(std::vector<ChatMessage>)> callback) {
    // With no host info the answer is an empty history, so a caller waiting on the callback still
    // gets one.
    if (!_chatHostInfo) {
        if (callback) callback({});
        return;
    }
    _messagingClient.GetHistory(_chatHostInfo->historyURL, _username, topic, maxChatHistory, std::move(callback));
}

// The handler receives the text already passed through FilterText. Chat treats a result that is
// blank after trimming as a message that failed.
void ChatClient::SanitizeMessage(const std::string& message, std::function<void(const std::string&)> callback) {
    _handler.SanitizeMessage(ChatMessageFilter::FilterText(message), std::move(callback));
}

ChatConnectionProcess::ChatConnectionProcess(ChatClient& chatClient, std::function<void()> onConnect,
                                             core::IRoutineHelper& routines, IChatAnalytics& analytics,
                                             const ChatLogger& logger)
    : _chatClient(chatClient), _routines(routines), _analytics(analytics), _logger(logger) {
    // A process made without a first listener (as the chat's tests make it) adds none, rather than an empty one
    // that would throw at the first success.
    if (onConnect) ConnectionSuccess.Subscribe(this, std::move(onConnect));
    _chatClient.Disconnected().Subscribe(this, &ChatConnectionProcess::OnDisconnected);
    _chatClient.ConnectionLost().Subscribe(this, &ChatConnectionProcess::OnDisconnected);
}

ChatConnectionProcess::~ChatConnectionProcess() {
    // The routine uses this object's members each time it resumes, so it must not outlive it.
    _connectionRoutine.Stop();
}

// Does nothing while a routine runs or the client is connected, so two disconnection signals in a
// row start only one routine.
void ChatConnectionProcess::Connect() {
    if (_connectionRoutine.IsRunning()) {
        _logger.Log(Format("Try to connect but {0}", "a connection is under way"));
        return;
    }
    if (_chatClient.IsConnected()) {
        _logger.Log(Format("Try to connect but {0}", "chat already connected"));
        return;
    }
    _connectionRoutine = _routines.StartRoutine(ConnectionRoutine());
}

Routine ChatConnectionProcess::ConnectionRoutine() {
    _analytics.TryToConnect();
    while (!_chatClient.IsConnected()) {
        // The flag is shared with the callback, so an answer that comes after the routine was
        // stopped still writes to live memory.
        auto finished = std::make_shared<bool>(false);
        _chatClient.Connect([finished](bool) { *finished = true; });
        co_await Until([finished] { return *finished; });
        // The client's state decides, not the callback's value, which only ends the wait.
        if (_chatClient.IsConnected()) break;
        co_await RealSeconds(_connectionRetryTime);
        // The pause is squared after each failure and capped at the maximum: 3 seconds would
        // become 9, then 81, if the cap allows it.
        const float square = _connectionRetryTime * _connectionRetryTime;
        _connectionRetryTime = square >= maxConnectionRetryTime ? maxConnectionRetryTime : square;
    }
    _analytics.ConnectionSucceeded();
    ConnectionSuccess();
}

void ChatConnectionProcess::Disconnect() {
    _analytics.Disconnect();
    // Cleared before the client disconnects, since the signal that follows would otherwise make
    // OnDisconnected connect again.
    _autoReconnection = false;
    _chatClient.Disconnect();
}

void ChatConnectionProcess::OnDisconnected() {
    _analytics.Disconnected();
    if (!_autoReconnection) return;
    _logger.Log("Connect via autoReconnection after OnDisconnect");
    Connect();
}

void ChatConnectionProcess::Terminate() {
    _logger.Log("Disconnect via Terminate");
    Disconnect();
    // Disconnecting does not end a routine that is waiting between attempts; without this stop it
    // would wake, find no connection and try again.
    _connectionRoutine.Stop();
}

}  // namespace karvex::chat
