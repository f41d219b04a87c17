#pragma once

#include <string>
#include <vector>

#include "framework/core/logging/tag_logger.h"

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::chat {

/// What the chat's core reports of connections, rooms and messages.
class IChatAnalytics {
public:
    virtual ~IChatAnalytics() = default;
    virtual void TryToConnect() = 0;
    virtual void Disconnect() = 0;
    virtual void ConnectionSucceeded() = 0;
    virtual void Disconnected() = 0;
    virtual void RoomSubscriptionResult(const std::string& roomType, bool success, bool isMuted, bool isBanned,
                                        bool isPermanentBanned) = 0;
    virtual void UnsubscribeFromRoom(const std::string& roomType, bool success) = 0;
    virtual void HistoryReceived(const std::string& roomType, int historyLength) = 0;
    virtual void MessageSent(const std::string& roomType, bool success, int messageLength, bool chatModerated) = 0;
    virtual void MessageSentFailBlackList(const std::string& roomType) = 0;
    virtual void PlayerSilenced(const std::string& roomType, int nHours, bool success) = 0;
    virtual void PlayerReported(bool success, const std::string& reason, const std::string& roomType) = 0;
};

/// The chat's events, through the game's analytics; and those of its screens.
class ChatAnalytics : public IChatAnalytics {
public:
    explicit ChatAnalytics(analytics::IAnalytics& analytics) : _analytics(analytics) {}

    void TryToConnect() override;
    void Disconnect() override;
    void ConnectionSucceeded() override;
    void Disconnected() override;
    void RoomSubscriptionResult(const std::string& roomType, bool success, bool isMuted, bool isBanned,
                                bool isPermanentBanned) override;
    void UnsubscribeFromRoom(const std::string& roomType, bool success) override;
    void HistoryReceived(const std::string& roomType, int historyLength) override;
    void MessageSent(const std::string& roomType, bool success, int messageLength, bool chatModerated) override;
    void MessageSentFailBlackList(const std::string& roomType) override;
    void PlayerSilenced(const std::string& roomType, int nHours, bool success) override;
    void PlayerReported(bool success, const std::string& reason, const std::string& roomType) override;

    /// These name the room by its current name.
    void ChatsRoomOpen(const std::string& roomName);
    void ChatsWindowClose();
    void ChatsWindowOpen();
    void OpenProfilePopup(const std::string& roomName);
    void ClanWarChatOpen();
    void ClanWarChatClose();

private:
    analytics::IAnalytics& _analytics;
};

/// Where the chat's components write their steps: a logger tagged "chat" and the extra tags. The chat's lines are for
/// development only, so it discards them. Our engine has no logger interface for it to implement: its log (base/log.h)
/// is a set of free functions with no logger object, handler, switch or level filter to hand over, so the chat's logger
/// has only the `Log` that the chat writes through, and no members that would stand for that interface's others.
class ChatLogger {
public:
    /// Tagged "chat", and then each extra tag.
    explicit ChatLogger(std::vector<std::string> extraTags = {});

    /// Discards the line.
    void Log(const std::string& message) const;

private:
    core::TagLogger _tagLogger;
};

}  // namespace karvex::chat
