#include "game/chat/chat_mqtt_client.h"

#include <fmt/core.h>

#include "base/log.h"
#include "engine/http/http.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/net/mqtt/mqtt.h"
#include "framework/net/mqtt/mqtt_errors.h"

namespace karvex::chat {

using net::mqtt::NetWorkState;

namespace {

/// As the connection's log names it.
const char* NetWorkStateName(std::optional<NetWorkState> state) {
    static constexpr const char* names[] = {"CLOSED", "CONNECTING", "CONNECTED", "DISCONNECTED", "TIMEOUT", "ERROR"};
    return state ? names[static_cast<int>(*state)] : "NULL";
}

}  // namespace

void ChatHistoryClient::ChatHistoryMessage::Describe(Fields& fields) {
    fields("payload", payload);
    fields("topic", topic);
}

// A body that is not a list gives no history; an entry that is not an object, or whose payload is no message, is
// skipped.
std::optional<std::vector<ChatMessage>> ChatHistoryClient::ParseHistory(std::string_view body) {
    const std::optional<JsonValue> json = JsonValue::TryParse(body);
    if (!json || !json->IsArray()) return std::nullopt;
    std::vector<ChatMessage> messages;
    for (const JsonValue& item : json->Items()) {
        if (!item.IsObject()) continue;
        if (std::optional<ChatMessage> message = ChatMessage::Parse(item["payload"].AsString())) {
            messages.push_back(std::move(*message));
        }
    }
    return messages;
}

void ChatHistoryClient::GetHistory(const std::string& historyUrl, const std::string& username, const std::string& topic,
                                   int maxChatHistory, std::function<void(std::vector<ChatMessage>)> callback) {
    const std::string url =
        fmt::format("{0}/history/{1}?userid={2}&limit={3}", historyUrl, topic, username, maxChatHistory);
    http::Get(url, [callback = std::move(callback)](const HttpResponse& response) {
        if (!response.IsSuccess()) {
            Log::Error("Error getting chat history " + response.error);
            return;
        }
        std::optional<std::vector<ChatMessage>> messages = ParseHistory(response.body);
        if (!messages) {
            Log::Error("Error getting chat history: the answer is not a list");
            return;
        }
        if (callback) callback(std::move(*messages));
    });
}

ChatMqttClient::ChatMqttClient(ChatCredentials credentials, core::IRoutineHelper& routines, const ChatLogger& logger)
    : _chatCredentials(std::move(credentials)),
      _gameId(_chatCredentials.GameId),
      _routines(routines),
      _logger(logger) {}

ChatMqttClient::~ChatMqttClient() {
    _connectionRoutine.Stop();
    _drainRoutine.Stop();
    if (_client) _client->DisposeClient();
}

std::string ChatMqttClient::Topic(const std::string& roomName) const {
    return fmt::format("chat/{0}/room/{1}", _gameId, roomName);
}

void ChatMqttClient::Connect(const std::string& host, int port, bool useSSL,
                             CertificateValidation certificateValidation, std::function<void(bool)> callback) {
    if (!_drainRoutine) _drainRoutine = _routines.StartRoutine(DrainRoutine(this));
    if (_connectionRoutine.IsRunning() || _connectionState != MqttConnectionState::Disconnected) return;
    // Kept before the routine starts: its first step runs inside the start, and an attempt that fails there (a refused
    // TLS set-up, a client that cannot connect) tells its outcome at once, which a callback added after would miss.
    _connectCallback.push_back(std::move(callback));
    _connectionRoutine =
        _routines.StartRoutine(ConnectionRoutine(host, port, useSSL, std::move(certificateValidation)));
}

void ChatMqttClient::CreateClient() {
    _client = net::mqtt::MqttClientFactory::CreateClient("", _chatCredentials.Username,
                                                         _chatCredentials.GameIdUsername(), _chatCredentials.Password);
    _client->Connected().Subscribe(this, &ChatMqttClient::OnConnected);
    _client->ConnectionLost().Subscribe(this, [this](const auto&) { OnConnectionLost(); });
    _client->PublishArrived().Subscribe(this, &ChatMqttClient::OnPublishArrived);
    _client->Subscribed().Subscribe(this, &ChatMqttClient::OnSubscribed);
    _client->Unsubscribed().Subscribe(this, &ChatMqttClient::OnUnsubscribed);
}

void ChatMqttClient::DropClient() {
    if (!_client) return;
    _client->Connected().UnsubscribeAll(this);
    _client->ConnectionLost().UnsubscribeAll(this);
    _client->PublishArrived().UnsubscribeAll(this);
    _client->Subscribed().UnsubscribeAll(this);
    _client->Unsubscribed().UnsubscribeAll(this);
    _client.reset();
}

void ChatMqttClient::FinishConnect(bool success) {
    for (const std::function<void(bool)>& callback : std::exchange(_connectCallback, {})) {
        if (callback) callback(success);
    }
}

Routine ChatMqttClient::ConnectionRoutine(std::string host, int port, bool useSSL,
                                          CertificateValidation certificateValidation) {
    if (!_client) CreateClient();
    _networkState.reset();
    _logger.Log(fmt::format("InitClient {} :: {} :: {}", host, port, useSSL));
    try {
        // The broker's client may still report as this one goes.
        const auto report = [self = Ref(this)](NetWorkState state) {
            if (self) self->_networkState = state;
        };
        if (useSSL && !certificateValidation) {
            // A broker named for TLS is never reached in the clear: without the pinned-key check there is no safe way
            // to talk to it, so the attempt fails rather than falling back to a plain connection.
            _logger.Log("chat connection fail: TLS asked without a certificate check");
            FinishConnect(false);
            co_return;
        }
        _client->InitClient(host, static_cast<uint16_t>(port), useSSL, certificateValidation, report);
    } catch (const net::mqtt::MqttNotConnectedException&) {
        _logger.Log("chat connection fail know exception");
        FinishConnect(false);
        co_return;
    } catch (const net::mqtt::MqttBrokerUnavailableException&) {
        // The library throws no socket or authentication error of its own: a socket that fails comes wrapped in this
        // one, and a refused login comes as the connection's state.
        _logger.Log("chat connection fail know exception");
        FinishConnect(false);
        co_return;
    } catch (const std::exception& error) {
        _logger.Log(std::string("chat connection fail unknown exception ") + error.what());
        FinishConnect(false);
        co_return;
    }
    co_await Until([this] { return _networkState.has_value(); });
    if (*_networkState == NetWorkState::CONNECTING || *_networkState == NetWorkState::CONNECTED) {
        co_await RealSeconds(static_cast<float>(connectionTimeout));
        if (_client && _client->IsConnected()) {
            _logger.Log("Connected manually without callback");
            OnConnected();
            co_return;
        }
        _logger.Log("Connection Timeout");
    }
    _logger.Log(std::string("Connection ERROR :: ") + NetWorkStateName(_networkState));
    if (_connectionState != MqttConnectionState::Connected) FinishConnect(false);
}

Routine ChatMqttClient::DrainRoutine(Ref<ChatMqttClient> self) {
    while (self) {
        co_await Until([&self] { return !self || !self->_scheduledActions.empty(); });
        if (!self) co_return;
        // Oldest first: a burst reaches the rooms in the order it came, and a loss after a connection stays after it.
        std::function<void()> action = std::move(self->_scheduledActions.front());
        self->_scheduledActions.pop_front();
        action();
        co_await NextFrame();
    }
}

Routine ChatMqttClient::Timeout(Ref<ChatMqttClient> self, int seconds, std::function<void(ChatMqttClient&)> expire) {
    co_await RealSeconds(static_cast<float>(seconds));
    if (self) expire(*self);
}

// The MQTT client reports on the main thread, at the start of a frame, so neither the reports nor the connection's
// state need a lock: the reports only wait here to reach the rooms one a frame.
void ChatMqttClient::Schedule(std::function<void()> action) {
    _scheduledActions.push_back(std::move(action));
}

void ChatMqttClient::OnConnected() {
    _logger.Log("Connected");
    _connectionState = MqttConnectionState::Connected;
    Schedule([this] {
        _connectionRoutine.Stop();
        _logger.Log("Connect Callback");
        FinishConnect(true);
    });
}

void ChatMqttClient::OnConnectionLost() {
    _logger.Log("ConnectionLost");
    _connectionState = MqttConnectionState::Disconnected;
    // Raised when the report is handed on, to whoever listens then: a room disposed while the report waited has
    // taken its handler away and is not called after it has gone.
    Schedule([this] { _connectionLost(); });
}

void ChatMqttClient::OnSubscribed(const net::mqtt::CompleteArgs& complete) {
    const int id = complete.MessageID();
    _logger.Log(fmt::format("Subscribed :: {}", id));
    Schedule([this, id] {
        if (const auto pending = _subscribeCallbacks.extract(id); pending && pending.mapped()) pending.mapped()(true);
    });
}

void ChatMqttClient::OnUnsubscribed(const net::mqtt::CompleteArgs& complete) {
    const int id = complete.MessageID();
    _logger.Log(fmt::format("Unsubscribed :: {}", id));
    Schedule([this, id] {
        if (const auto pending = _unsubscribeCallbacks.extract(id); pending && pending.mapped()) pending.mapped()(true);
    });
}

void ChatMqttClient::OnPublishArrived(const net::mqtt::PublishArrivedArgs& arrived, bool& accepted) {
    accepted = true;
    const std::string payload = arrived.Payload().ToString();
    _logger.Log("MessageArrived :: " + payload + " :: " + arrived.Topic());
    std::optional<ChatMessage> message = ChatMessage::Parse(payload);
    // What is no chat message never reaches a room.
    if (!message) return;
    Schedule([this, topic = arrived.Topic(), message = std::move(*message)]() mutable {
        Deliver(topic, std::move(message));
    });
}

void ChatMqttClient::Moderate(ChatMessage& message) const {
    if (!message.blocked) return;
    // The author's public id alone does not make a message the player's: anybody in the room can write it into a
    // message of their own, and would then show the player a moderation warning worded as they like. Only a message
    // that this client published shows the server's reason; every other blocked one shows the moderation text and
    // keeps no reason for a screen to show.
    if (message.GetPublicIdIfPlayerExists() == _chatCredentials.Username && _publishedIds.contains(message.id)) {
        message.message = message.blockedReason;
        return;
    }
    message.message = localization::Localization::Get(blockedMessageKey);
    message.blockedReason.clear();
}

void ChatMqttClient::Deliver(const std::string& topic, ChatMessage message) {
    Moderate(message);
    if (auto pending = _messagesCallbacks.extract(message.id); pending && pending.mapped()) {
        pending.mapped()(true, message.blocked);
    }
    const auto handler = _messageReceivedCallbacks.find(topic);
    if (handler == _messageReceivedCallbacks.end() || !handler->second) {
        _logger.Log("Callback missing for topic " + topic);
        return;
    }
    // A copy, so that a handler that subscribes again does not pull the ground from under itself.
    const MessageHandler receive = handler->second;
    receive(message);
}

void ChatMqttClient::Disconnect() {
    _connectionRoutine.Stop();
    try {
        if (_client) {
            if (_connectionState == MqttConnectionState::Disconnected) {
                _client->DisposeClient();
            } else {
                _client->Disconnect();
            }
            DropClient();
        }
    } catch (const std::exception& error) {
        _logger.Log(std::string("Chat could not disconnected ") + error.what());
        return;
    }
    _connectionState = MqttConnectionState::Disconnected;
    _disconnected();
}

void ChatMqttClient::Subscribe(const std::string& topic, std::function<void(bool)> callback,
                               MessageHandler messageReceived) {
    // Without a client (before the first connection, or after a disconnection) there is nothing to ask: this fails as
    // the library does when it has no connection, which the chat client turns into a failed request.
    if (!_client) throw net::mqtt::MqttNotConnectedException("The chat has no broker connection");
    const int id = _client->Subscribe(std::vector<net::mqtt::Subscription>{{topic, net::mqtt::QoS::BestEfforts}});
    _subscribeCallbacks.insert_or_assign(id, std::move(callback));
    _messageReceivedCallbacks.insert_or_assign(topic, std::move(messageReceived));
    _routines.StartRoutine(Timeout(this, subscribeTimeout, [id, topic](ChatMqttClient& self) {
        if (const auto pending = self._subscribeCallbacks.extract(id)) {
            self._logger.Log("Subscribe :: TIMEOUT :: " + topic);
            if (pending.mapped()) pending.mapped()(false);
        }
    }));
}

void ChatMqttClient::Unsubscribe(const std::string& topic, std::function<void(bool)> callback) {
    // Without a client, as for a subscription.
    if (!_client) throw net::mqtt::MqttNotConnectedException("The chat has no broker connection");
    const int id = _client->Unsubscribe(std::vector<std::string>{topic});
    _unsubscribeCallbacks.insert_or_assign(id, std::move(callback));
    _routines.StartRoutine(Timeout(this, subscribeTimeout, [id, topic](ChatMqttClient& self) {
        if (const auto pending = self._unsubscribeCallbacks.extract(id)) {
            self._logger.Log("Unsubscribed :: TIMEOUT :: " + topic);
            if (pending.mapped()) pending.mapped()(false);
        }
    }));
}

void ChatMqttClient::Publish(const std::string& topic, const ChatMessage& message,
                             std::function<void(bool success, bool blocked)> callback) {
    _logger.Log("Publish message at " + topic + " :: " + message.message);
    // Without a client, as for a subscription.
    if (!_client) throw net::mqtt::MqttNotConnectedException("The chat has no broker connection");
    _client->Publish({.topic = topic, .payload = message.ToJsonText(), .qos = net::mqtt::QoS::BestEfforts});
    _publishedIds.insert(message.id);
    _messagesCallbacks.insert_or_assign(message.id, std::move(callback));
    _routines.StartRoutine(
        Timeout(this, messageSentTimeout, [id = message.id, topic, text = message.message](ChatMqttClient& self) {
            if (const auto pending = self._messagesCallbacks.extract(id)) {
                self._logger.Log("Publish :: TIMEOUT :: " + topic + " :: " + text);
                if (pending.mapped()) pending.mapped()(false, false);
            }
        }));
}

void ChatMqttClient::GetHistory(const std::string& historyUrl, const std::string& username, const std::string& topic,
                                int maxChatHistory, std::function<void(std::vector<ChatMessage>)> callback) {
    // The history service keeps what was said as it was said: a blocked message is shown from it as it is live, or
    // its text, which moderation took out of the room, would come back with the next visit.
    ChatHistoryClient::GetHistory(
        historyUrl, username, topic, maxChatHistory,
        [self = Ref(this), callback = std::move(callback)](std::vector<ChatMessage> messages) {
            if (!self) return;
            for (ChatMessage& message : messages) self->Moderate(message);
            if (callback) callback(std::move(messages));
        });
}

}  // namespace karvex::chat
