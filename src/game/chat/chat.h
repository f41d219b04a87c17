#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "game/chat/chat_analytics.h"
#include "game/chat/chat_message.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::chat {

class ChatClient;
struct SubscriptionAuthenticationResult;

/// One chat room as the screens see it: its name, its subscription after the game server's authorisation, its
/// messages and unread count, the player's sending, the moderation that the server reports and the local silencing.
class Chat : public Tracked {
public:
    /// After a refused authorisation the room tries again after this pause, doubled each time up to the longest.
    static constexpr float firstRetryPause = 1;
    static constexpr float longestRetryPause = 30;

    Chat(ChatClient& chatClient, std::string roomType, int maxChatHistory, int messageCharacterLimit,
         core::IRoutineHelper& routines, IChatMessageBuilder& messageBuilder, IChatAnalytics& analytics,
         ChatLogger logger);
    ~Chat() override;

    Signal<> Disconnected;
    Signal<> Subscribed;
    Signal<> SubscriptionFailed;
    Signal<> Unsubscribed;
    Signal<const ChatMessage&> MessageReceived;
    Signal<const std::vector<ChatMessage>&> HistoryReceived;
    Signal<> MessageSent;
    Signal<> MessageSentSuccessful;
    Signal<> MessageSentFail;
    Signal<> NotificationStatusChange;
    Signal<> MuteTimerEnded;
    Signal<> BanTimerEnded;
    Signal<> PlayerSilenced;

    const std::string& RoomName() const { return _roomName; }
    /// Neither subscribes nor unsubscribes.
    void SetRoomName(const std::string& roomName);
    /// The kind of room it was made as ("global", "clan", ...); the tests check the rooms made by it.
    const std::string& RoomType() const { return _roomType; }
    bool CanSubscribe() const { return !_roomName.empty(); }

    int UnreadMessages() const { return _unreadMessages; }
    int MaxChatHistory() const { return _maxChatHistory; }
    bool IsSubscribed() const { return _isSubscribed; }
    const std::vector<ChatMessage>& History() const { return _history; }
    bool IsMuted() const { return _isMuted; }
    DateTime MutedEndDate() const { return _mutedEndDate; }
    bool IsBanned() const { return _isBanned; }
    DateTime BanEndDate() const { return _banEndDate; }
    bool IsPermanentBanned() const { return _isPermanentBanned; }
    int MessageCharacterLimit() const { return _messageCharacterLimit; }

    void Subscribe();
    void Unsubscribe();
    void SendChatMessage(const std::string& text);
    void MarkMessagesAsRead();
    bool HasSeenChatOnce() const { return _lastSeenTime.has_value(); }
    void SilencePlayer(const std::string& playerPublicId, int nHours);
    void ReportPlayer(const std::string& playerPublicId, const std::string& reportReason,
                      const std::string& reportMotivation, const std::string& messageBeingReported);
    bool IsEmpty() const { return _history.empty(); }
    void Dispose();
    bool IsPlayerSilenced(const std::string& publicId) const;
    bool HasReadMessage(DateTime timestamp) const;

    /// The text as it is sent: trimmed, and cut to the limit without splitting a character.
    static std::string CutToLimit(const std::string& text, int limit);

private:
    struct Attempt {
        bool subscribing = false;
        bool ended = false;
        bool refused = false;
    };

    Routine SubscriptionRoutine();
    static Routine MuteTimer(Ref<Chat> self);
    static Routine BanTimer(Ref<Chat> self);
    void OnAuth(const SubscriptionAuthenticationResult& result, const std::shared_ptr<Attempt>& attempt);
    void OnHistoryReceived(std::vector<ChatMessage> messages);
    void OnMessageReceived(const ChatMessage& message);
    /// Shapes a message that another client sent as the game sends its own: on one line, and cut to the room's limit.
    void KeepToLimit(ChatMessage& message) const;
    void OnDisconnection();
    void ResetMessages();
    void SetUnreadMessages(int count);
    int CountUnread() const;
    /// Further ahead of the game's time than two clocks that both follow the game server's drift apart.
    static bool IsStampedAhead(DateTime timestamp);
    void StartTimers();

    std::string _roomName;
    int _unreadMessages = 0;
    int _maxChatHistory;
    bool _isSubscribed = false;
    std::vector<ChatMessage> _history;
    bool _isMuted = false;
    DateTime _mutedEndDate;
    bool _isBanned = false;
    DateTime _banEndDate;
    bool _isPermanentBanned = false;
    int _messageCharacterLimit;
    ChatClient& _chatClient;
    std::vector<std::string> _silencedPlayers;
    std::string _roomType;
    std::optional<DateTime> _lastSeenTime;
    core::IRoutineHelper& _routines;
    IChatAnalytics& _analytics;
    ChatLogger _logger;
    IChatMessageBuilder& _messageBuilder;
    RoutineHandle _subscriptionRoutine;
    RoutineHandle _muteTimer;
    RoutineHandle _banTimer;
};

}  // namespace karvex::chat
