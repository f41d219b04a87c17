#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"

namespace karvex::backend {

/// The stand-in's own connection to the chat's MQTT broker: it hears every room ("chat/karvex/room/#") to keep each
/// one's recent messages for the history service, and publishes what the world says into rooms. It connects again
/// whenever the broker goes away. Safe on any thread.
class ChatRelay {
public:
    /// How many messages a room keeps.
    static constexpr std::size_t KeptPerRoom = 200;

    ChatRelay(std::string host, int port);
    ~ChatRelay();

    /// Publishes a message's JSON text on a topic; false while there is no connection.
    bool Publish(const std::string& topic, const std::string& payload);
    /// The latest messages of a topic, oldest first, as JSON texts.
    std::vector<std::string> History(const std::string& topic, std::size_t limit) const;
    bool IsConnected() const { return _connected; }

private:
    void Run();
    bool Open();
    void Read();
    bool Send(const std::string& packet);

    std::string _host;
    int _port;
    std::atomic<bool> _stopping = false;
    std::atomic<bool> _connected = false;
    std::atomic<int> _socket = -1;
    std::mutex _writeMutex;
    mutable std::mutex _historyMutex;
    std::map<std::string, std::deque<std::string>> _history;
    std::thread _thread;
};

/// The chat as the stand-in's world knows it: where the broker and the history service are, and the relay that
/// speaks to the broker. Without a broker the chat is unavailable.
class ChatRooms {
public:
    static constexpr std::string_view TopicPrefix = "chat/karvex/room/";

    /// "host:port" of the broker; empty for none.
    void Start(const std::string& brokerAddress, const std::string& historyUrl);
    void Stop();

    const std::string& BrokerAddress() const { return _brokerAddress; }
    const std::string& HistoryUrl() const { return _historyUrl; }
    /// Null without a broker.
    ChatRelay* Relay() const { return _relay.get(); }
    /// Publishes a chat message into a room; false without a broker connection.
    bool Post(const std::string& roomName, const JsonValue& message) const;

private:
    std::string _brokerAddress;
    std::string _historyUrl;
    std::shared_ptr<ChatRelay> _relay;
};

}  // namespace karvex::backend
