/*
 * Sends chat messages to an MQTT broker and keeps the latest of each topic for reading back. A
 * background thread connects, subscribes and files what arrives, and connects again after a pause
 * when the connection breaks. Publishing uses the same socket from the caller's thread, so one
 * mutex guards writing and another the history. A published message enters the history only when
 * the broker sends it back.
 */
#include "backend/world/chat_rooms.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>

namespace karvex::backend {
namespace {

// The few packets of MQTT 3.1.1 that a listening, publishing client needs; quality of service 0 throughout.

void AppendLength(std::string& packet, std::size_t length) {
    // Seven bits to a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC
    // 0x02. A length of 0 still needs its one byte, hence the do loop.
    do {
        auto byte = static_cast<char>(length % 128);
        length /= 128;
        if (length > 0) byte = static_cast<char>(byte | 0x80);
        packet.push_back(byte);
    } while (length > 0);
}

// The length goes first in two bytes, the high one leading, so the text must not exceed 65535
// bytes.
void AppendText(std::string& body, std::string_view text) {
    body.push_back(static_cast<char>(text.size() >> 8));
    body.push_back(static_cast<char>(text.size() & 0xFF));
    body.append(text);
}

std::string Packet(unsigned char header, const std::string& body) {
    std::string packet(1, static_cast<char>(header));
    AppendLength(packet, body.size());
    return packet + body;
}

std::string ConnectPacket(std::string_view clientId) {
    std::string body;
    AppendText(body, "MQTT");
    body.push_back(4);     // protocol level 3.1.1
    body.push_back(0x02);  // a clean session
    body.push_back(0);     // no keep-alive
    body.push_back(0);
    AppendText(body, clientId);
    return Packet(0x10, body);
}

std::string SubscribePacket(std::string_view filter) {
    std::string body;
    body.push_back(0);
    body.push_back(1);  // packet id 1
    AppendText(body, filter);
    body.push_back(0);
    return Packet(0x82, body);
}

// At quality of service 0 there is no packet id, and the payload has no length of its own: it runs
// to the end of the packet.
std::string PublishPacket(std::string_view topic, std::string_view payload) {
    std::string body;
    AppendText(body, topic);
    body.append(payload);
    return Packet(0x30, body);
}

// TCP may deliver a packet in pieces, so one recv is not enough. False means that the connection
// ended or failed.
bool ReadExactly(int socket, char* into, std::size_t count) {
    while (count > 0) {
        const ssize_t read = recv(socket, into, count, 0);
        if (read <= 0) return false;
        into += read;
        count -= static_cast<std::size_t>(read);
    }
    return true;
}

}  // namespace

// The thread starts during construction, so _thread must be declared after the members that Run
// uses.
ChatRelay::ChatRelay(std::string host, int port) : _host(std::move(host)), _port(port), _thread([this] { Run(); }) {}

ChatRelay::~ChatRelay() {
    _stopping = true;
    if (const int socket = _socket.exchange(-1); socket >= 0) {
        // Wakes the thread if it is blocked in recv, which would otherwise hold up the join.
        shutdown(socket, SHUT_RDWR);
        close(socket);
    }
    _thread.join();
}

void ChatRelay::Run() {
    while (!_stopping) {
        if (Open()) Read();
        _connected = false;
        {
            const std::lock_guard lock(_writeMutex);
            // The exchange lets only one of this thread and the destructor close the socket; the
            // lock keeps this thread from closing it while a Send is writing.
            if (const int socket = _socket.exchange(-1); socket >= 0) close(socket);
        }
        // Half a second between attempts, in slices of 50 ms so that a stop is noticed soon.
        for (int wait = 0; wait < 10 && !_stopping; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ChatRelay::Open() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return false;
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(_port)), .sin_addr = {}};
    if (inet_pton(AF_INET, _host == "localhost" ? "127.0.0.1" : _host.c_str(), &address.sin_addr) != 1 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return false;
    }
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Stored before _stopping is checked, while the destructor sets _stopping before it takes the
    // socket, so a stop at this moment is not missed. From here on a failure just returns, as Run
    // closes the socket.
    _socket = socket;
    if (_stopping) return false;
    const std::string clientId = "karvex-stand-in-" + std::to_string(getpid()) + "-" + std::to_string(_port);
    if (!Send(ConnectPacket(clientId))) return false;
    char connack[4];
    if (!ReadExactly(socket, connack, 4) || static_cast<unsigned char>(connack[0]) != 0x20 || connack[3] != 0) {
        return false;
    }
    // The broker's answer is not awaited; Read passes over it.
    if (!Send(SubscribePacket(std::string(ChatRooms::TopicPrefix) + "#"))) return false;
    _connected = true;
    return true;
}

void ChatRelay::Read() {
    const int socket = _socket;
    while (!_stopping) {
        char header = 0;
        if (!ReadExactly(socket, &header, 1)) return;
        std::size_t length = 0;
        // Takes at most four length bytes, with shifts 0, 7, 14 and 21; a fifth ends the reading,
        // and Run connects anew. 0xAC 0x02 gives 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            char byte = 0;
            if (shift > 21 || !ReadExactly(socket, &byte, 1)) return;
            length |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        std::string body(length, '\0');
        if (!ReadExactly(socket, body.data(), length)) return;
        // The whole body has been read by now, so passing over a packet leaves the stream at the
        // start of the next.
        if ((static_cast<unsigned char>(header) & 0xF0) != 0x30 || body.size() < 2) continue;
        const std::size_t topicLength =
            static_cast<std::size_t>(static_cast<unsigned char>(body[0])) << 8 | static_cast<unsigned char>(body[1]);
        if (body.size() < 2 + topicLength) continue;
        std::size_t payloadStart = 2 + topicLength;
        // A message of a higher quality of service carries its id before the payload.
        if ((static_cast<unsigned char>(header) & 0x06) != 0) payloadStart += 2;
        if (payloadStart > body.size()) continue;
        std::string topic = body.substr(2, topicLength);
        const std::lock_guard lock(_historyMutex);
        std::deque<std::string>& kept = _history[topic];
        kept.push_back(body.substr(payloadStart));
        if (kept.size() > KeptPerRoom) kept.pop_front();
    }
}

// The lock is held for the whole packet, so packets from two threads do not mix. MSG_NOSIGNAL
// turns a broken connection into a false result instead of a signal that would end the process.
bool ChatRelay::Send(const std::string& packet) {
    const std::lock_guard lock(_writeMutex);
    const int socket = _socket;
    if (socket < 0) return false;
    std::size_t sent = 0;
    while (sent < packet.size()) {
        const ssize_t written = send(socket, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool ChatRelay::Publish(const std::string& topic, const std::string& payload) {
    return _connected && Send(PublishPacket(topic, payload));
}

std::vector<std::string> ChatRelay::History(const std::string& topic, std::size_t limit) const {
    const std::lock_guard lock(_historyMutex);
    const auto kept = _history.find(topic);
    if (kept == _history.end()) return {};
    // With 5 kept and a limit of 2 this is 3, so the newest two come back, the older one first.
    const std::size_t first = kept->second.size() > limit ? kept->second.size() - limit : 0;
    return {kept->second.begin() + static_cast<std::ptrdiff_t>(first), kept->second.end()};
}

void ChatRooms::Start(const std::string& brokerAddress, const std::string& historyUrl) {
    Stop();
    _brokerAddress = brokerAddress;
    _historyUrl = historyUrl;
    const std::size_t colon = brokerAddress.rfind(':');
    // Without a colon there is no relay, and Post returns false.
    if (brokerAddress.empty() || colon == std::string::npos) return;
    int port = 0;
    std::from_chars(brokerAddress.data() + colon + 1, brokerAddress.data() + brokerAddress.size(), port);
    _relay = std::make_shared<ChatRelay>(brokerAddress.substr(0, colon), port);
}

// Unless something else still shares the relay, this waits for its thread to end.
void ChatRooms::Stop() {
    _relay.reset();
    _brokerAddress.clear();
}

bool ChatRooms::Post(const std::string& roomName, const JsonValue& message) const {
    return _relay && _relay->Publish(std::string(TopicPrefix) + roomName, message.Dump());
}

}  // namespace karvex::backend
