/*
 * Sends the chat's reports to the game's analytics, one event per call, with no state kept between
 * calls. The rooms and the connection process reach it through IChatAnalytics, so event names and
 * parameter keys stay here. MessageSent alone fills a catalog message instead of naming its event
 * and keys by hand. The logger at the end holds its tags but writes nothing.
 */
#include "game/chat/chat_analytics.h"

#include "framework/analytics/analytics_wrapper.h"
#include "framework/analytics/catalog/games/karvex/chat_message_sent.pb.h"

namespace karvex::chat {

void ChatAnalytics::TryToConnect() {
    _analytics.LogEvent("ChatTryToConnect");
}

void ChatAnalytics::Disconnect() {
    _analytics.LogEvent("ChatDisconnect");
}

void ChatAnalytics::ConnectionSucceeded() {
    _analytics.LogEvent("ChatConnectionSucceeded");
}

void ChatAnalytics::Disconnected() {
    _analytics.LogEvent("ChatDisconnected");
}

// The last flag, the permanent ban, is accepted because the interface passes it, but the event
// leaves it out. When a subscription fails, Chat passes the mute and ban flags it already held.
void ChatAnalytics::RoomSubscriptionResult(const std::string& roomType, bool success, bool isMuted, bool isBanned,
                                           bool) {
    _analytics.LogEvent("ChatRoomSubscriptionResult",
                        {{"room", roomType}, {"success", success}, {"muted", isMuted}, {"banned", isBanned}});
}

void ChatAnalytics::UnsubscribeFromRoom(const std::string& roomType, bool success) {
    _analytics.LogEvent("ChatUnsubscribeFromRoom", {{"room", roomType}, {"success", success}});
}

// Chat reports the length before it drops silenced players: 50 messages, 3 of them from a silenced
// player, are reported as 50.
void ChatAnalytics::HistoryReceived(const std::string& roomType, int historyLength) {
    _analytics.LogEvent("ChatHistoryReceived", {{"room", roomType}, {"historyLength", historyLength}});
}

// Chat measures the length in UTF-16 units after cutting the text, so a character that needs a
// surrogate pair counts as two.
void ChatAnalytics::MessageSent(const std::string& roomType, bool success, int messageLength, bool chatModerated) {
    catalog::games::karvex::ChatMessageSent message;
    message.set_room(roomType);
    message.set_success(success);
    message.set_length(messageLength);
    message.set_moderated(chatModerated);
    _analytics.LogEvent(message);
}

void ChatAnalytics::MessageSentFailBlackList(const std::string& roomType) {
    _analytics.LogEvent("ChatMessageSentFailBlackList", {{"room", roomType}});
}

void ChatAnalytics::PlayerSilenced(const std::string& roomType, int nHours, bool success) {
    _analytics.LogEvent("ChatPlayerSilenced", {{"room", roomType}, {"success", success}, {"nHours", nHours}});
}

void ChatAnalytics::PlayerReported(bool success, const std::string& reason, const std::string& roomType) {
    _analytics.LogEvent("ChatPlayerReported", {{"room", roomType}, {"success", success}, {"reason", reason}});
}

void ChatAnalytics::ChatsRoomOpen(const std::string& roomName) {
    _analytics.LogEvent("ChatsRoomOpen", {{"room", roomName}});
}

void ChatAnalytics::ChatsWindowClose() {
    _analytics.LogEvent("ChatsWindowClose");
}

void ChatAnalytics::ChatsWindowOpen() {
    _analytics.LogEvent("ChatsWindowOpen");
}

void ChatAnalytics::OpenProfilePopup(const std::string& roomName) {
    _analytics.LogEvent("ChatOpenProfilePopup", {{"room", roomName}});
}

void ChatAnalytics::ClanWarChatOpen() {
    _analytics.LogEvent("ClanWarChatOpen");
}

void ChatAnalytics::ClanWarChatClose() {
    _analytics.LogEvent("ClanWarChatClose");
}

ChatLogger::ChatLogger(std::vector<std::string> extraTags) : _tagLogger{"chat"} {
    for (const std::string& tag : extraTags) _tagLogger = _tagLogger.WithTags({tag});
}

// Callers build the whole string before it is dropped here, so an expensive argument still costs
// its time.
void ChatLogger::Log(const std::string&) const {}

}  // namespace karvex::chat
