#include "game/chat/chat.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "game/chat/chat_client.h"

namespace karvex::chat {

using ResponseType = SubscriptionAuthenticationResult::ResponseType;

Chat::Chat(ChatClient& chatClient, std::string roomType, int maxChatHistory, int messageCharacterLimit,
           core::IRoutineHelper& routines, IChatMessageBuilder& messageBuilder, IChatAnalytics& analytics,
           ChatLogger logger)
    : _maxChatHistory(maxChatHistory),
      _messageCharacterLimit(messageCharacterLimit),
      _chatClient(chatClient),
      _roomType(std::move(roomType)),
      _routines(routines),
      _analytics(analytics),
      _logger(std::move(logger)),
      _messageBuilder(messageBuilder) {
    _chatClient.ConnectionLost().Subscribe(this, &Chat::OnDisconnection);
    _chatClient.Disconnected().Subscribe(this, &Chat::OnDisconnection);
    _logger.Log("Create chat");
}

Chat::~Chat() {
    Dispose();
    _muteTimer.Stop();
    _banTimer.Stop();
}

void Chat::SetRoomName(const std::string& roomName) {
    if (roomName == _roomName) return;
    _logger.Log(Format("RoomName changed from {0} to {1}", _roomName, roomName));
    _roomName = roomName;
}

void Chat::Subscribe() {
    if (_subscriptionRoutine.IsRunning()) {
        _logger.Log("Subscription already under way");
        return;
    }
    _subscriptionRoutine = _routines.StartRoutine(SubscriptionRoutine());
}

Routine Chat::SubscriptionRoutine() {
    const auto attempt = std::make_shared<Attempt>();
    float pause = firstRetryPause;
    while (!attempt->ended) {
        co_await Until([this] { return CanSubscribe(); });
        _logger.Log("Can subscribe to room: " + _roomName);
        attempt->subscribing = true;
        attempt->refused = false;
        _chatClient.Subscribe(
            _chatClient.Topic(_roomName), _roomName,
            Guard(this, [this, attempt](const SubscriptionAuthenticationResult& result) { OnAuth(result, attempt); }),
            Guard(this, &Chat::OnMessageReceived));
        co_await While([attempt] { return attempt->subscribing; });
        if (attempt->refused) {
            // A refusal is not answered with a flood: the next attempt waits, longer each time.
            co_await RealSeconds(pause);
            pause = std::min(pause * 2, longestRetryPause);
        }
    }
    // A banned player's room is never authorised, so its ban timer starts without the subscription: otherwise the ban
    // would never end in this run.
    if (_isSubscribed || _isBanned) StartTimers();
}

void Chat::OnAuth(const SubscriptionAuthenticationResult& result, const std::shared_ptr<Attempt>& attempt) {
    attempt->subscribing = false;
    _isSubscribed = result.Authenticated;
    if (result.result != ResponseType::Success) {
        if (result.result == ResponseType::FailChatDisconnected) {
            attempt->ended = true;
        } else {
            attempt->refused = true;
        }
        _analytics.RoomSubscriptionResult(_roomType, false, _isMuted, _isBanned, _isPermanentBanned);
        SubscriptionFailed();
        return;
    }
    _isMuted = result.Muted;
    _mutedEndDate = result.MutedEndDate;
    _isBanned = result.Banned;
    _banEndDate = result.BanEndDate;
    _isPermanentBanned = result.PermanentBanned;
    if (result.Authenticated || result.Banned || result.PermanentBanned) attempt->ended = true;
    if (!result.Authenticated) {
        // Refused with no ban: try again after the pause.
        if (!attempt->ended) attempt->refused = true;
        return;
    }
    _chatClient.GetSilencedPlayers(
        [this](bool, const std::vector<std::string>& players) { _silencedPlayers = players; });
    _chatClient.GetChatHistory(
        _chatClient.Topic(_roomName), _maxChatHistory,
        Guard(this, [this](std::vector<ChatMessage> messages) { OnHistoryReceived(std::move(messages)); }));
    _chatClient.GetLastReadDate(_roomName, Guard(this, [this](bool success, DateTime date) {
                                    if (success) _lastSeenTime = date;
                                }));
    _analytics.RoomSubscriptionResult(_roomType, true, _isMuted, _isBanned, _isPermanentBanned);
    Subscribed();
}

void Chat::StartTimers() {
    if (_isMuted) {
        _muteTimer.Stop();
        _muteTimer = _routines.StartRoutine(MuteTimer(this));
    }
    if (_isBanned) {
        _banTimer.Stop();
        _banTimer = _routines.StartRoutine(BanTimer(this));
    }
}

// The server's end times are read against the trusted clock, so that moving the device's clock ends nothing early.
Routine Chat::MuteTimer(Ref<Chat> self) {
    co_await While([&self] { return self && self->_isMuted && self->_mutedEndDate > core::TrustedClock::UtcNow(); });
    if (!self) co_return;
    self->_isMuted = false;
    self->MuteTimerEnded();
}

Routine Chat::BanTimer(Ref<Chat> self) {
    co_await While([&self] { return self && self->_isBanned && self->_banEndDate > core::TrustedClock::UtcNow(); });
    if (!self) co_return;
    self->_isBanned = false;
    self->Subscribe();
    self->BanTimerEnded();
}

void Chat::Unsubscribe() {
    if (!_isSubscribed || _roomName.empty()) return;
    _chatClient.Unsubscribe(_chatClient.Topic(_roomName), _roomName, Guard(this, [this](bool success) {
                                _isSubscribed = !success;
                                _analytics.UnsubscribeFromRoom(_roomType, success);
                                if (!success) return;
                                ResetMessages();
                                Unsubscribed();
                            }));
}

void Chat::ResetMessages() {
    SetUnreadMessages(0);
    _history.clear();
}

void Chat::SetUnreadMessages(int count) {
    _unreadMessages = count;
    NotificationStatusChange();
}

int Chat::CountUnread() const {
    // A message without author stays in the room but no screen shows it, so no badge counts it either. Nor does one
    // stamped ahead of the game's time: only a client whose clock or code is wrong writes one, and it would be later
    // than every read mark, unread for good, and its room's badge would never clear.
    return static_cast<int>(std::ranges::count_if(_history, [this](const ChatMessage& message) {
        return message.player && !HasReadMessage(message.timestamp) && !IsStampedAhead(message.timestamp);
    }));
}

bool Chat::IsStampedAhead(DateTime timestamp) {
    return timestamp.ToUniversalTime() > core::TrustedClock::UtcNow() + TimeSpan::FromMinutes(1);
}

bool Chat::HasReadMessage(DateTime timestamp) const {
    return _lastSeenTime && timestamp.ToUniversalTime() < *_lastSeenTime;
}

bool Chat::IsPlayerSilenced(const std::string& publicId) const {
    return std::ranges::find(_silencedPlayers, publicId) != _silencedPlayers.end();
}

void Chat::KeepToLimit(ChatMessage& message) const {
    // The game types a message on one line. Another client can send one of nothing but line breaks, which would take
    // the room's whole screen, so each run of them reads as one space.
    if (message.message.find_first_of("\r\n") != std::string::npos) {
        std::string oneLine;
        for (const char letter : message.message) {
            const bool lineBreak = letter == '\r' || letter == '\n';
            if (!lineBreak) {
                oneLine += letter;
            } else if (oneLine.empty() || oneLine.back() != ' ') {
                oneLine += ' ';
            }
        }
        message.message = std::move(oneLine);
    }
    // Another client may send more than the room lets the player send; the room shows no more than that either.
    if (_messageCharacterLimit < 0 || message.message.size() <= static_cast<std::size_t>(_messageCharacterLimit))
        return;
    const std::size_t length = ToUtf16(message.message).size();
    if (length <= static_cast<std::size_t>(_messageCharacterLimit)) return;
    // To the game's log rather than the chat's, which discards its lines: a client that breaks the room's limit is
    // worth seeing in a build that players run.
    Log::Warning("Chat {0}: a received message of {1} characters is cut to the room's {2}", _roomType, length,
                 _messageCharacterLimit);
    message.message = CutToLimit(message.message, _messageCharacterLimit);
}

void Chat::OnHistoryReceived(std::vector<ChatMessage> messages) {
    for (ChatMessage& message : messages) KeepToLimit(message);
    _history = std::move(messages);
    _analytics.HistoryReceived(_roomType, static_cast<int>(_history.size()));
    std::erase_if(_history,
                  [this](const ChatMessage& message) { return IsPlayerSilenced(message.GetPublicIdIfPlayerExists()); });
    std::ranges::stable_sort(_history, {}, &ChatMessage::timestamp);
    SetUnreadMessages(CountUnread());
    HistoryReceived(_history);
}

void Chat::OnMessageReceived(const ChatMessage& message) {
    if (!_isSubscribed || IsPlayerSilenced(message.GetPublicIdIfPlayerExists())) return;
    // The history may have brought it already, when the answer overtook the broker.
    if (std::ranges::any_of(_history, [&](const ChatMessage& kept) { return kept.id == message.id; })) return;
    _history.push_back(message);
    KeepToLimit(_history.back());
    SetUnreadMessages(CountUnread());
    MessageReceived(_history.back());
}

void Chat::OnDisconnection() {
    _isSubscribed = false;
    ResetMessages();
    Disconnected();
}

std::string Chat::CutToLimit(const std::string& text, int limit) {
    const std::string trimmed = Trim(text);
    std::u16string units = ToUtf16(trimmed);
    // A negative limit, which no configured room has, would leave nothing to send: it is taken as no limit.
    if (limit < 0 || units.size() <= static_cast<std::size_t>(limit)) return trimmed;
    std::size_t cut = static_cast<std::size_t>(limit);
    // Never half a character: a high surrogate at the cut goes with its pair.
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    units.resize(cut);
    return ToUtf8(units);
}

void Chat::SendChatMessage(const std::string& text) {
    if (_isMuted || _isBanned || !_chatClient.IsConnected()) return;
    MessageSent();
    ChatMessage message = _messageBuilder.BuildMessage();
    _chatClient.SanitizeMessage(text, Guard(this, [this, message](const std::string& cleaned) mutable {
                                    const std::string trimmed = Trim(cleaned);
                                    if (trimmed.empty()) {
                                        _analytics.MessageSentFailBlackList(_roomType);
                                        MessageSentFail();
                                        return;
                                    }
                                    message.message = CutToLimit(trimmed, _messageCharacterLimit);
                                    message.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
                                    const int length = static_cast<int>(ToUtf16(message.message).size());
                                    _chatClient.Publish(_chatClient.Topic(_roomName), message,
                                                        Guard(this, [this, length](bool success, bool blocked) {
                                                            _analytics.MessageSent(_roomType, success, length, blocked);
                                                            if (success) {
                                                                MessageSentSuccessful();
                                                            } else {
                                                                MessageSentFail();
                                                            }
                                                        }));
                                }));
}

void Chat::MarkMessagesAsRead() {
    _chatClient.UpdateLastReadDate(_roomName, Guard(this, [this](bool success, DateTime date) {
                                       if (success) _lastSeenTime = date;
                                   }));
    SetUnreadMessages(0);
}

void Chat::SilencePlayer(const std::string& playerPublicId, int nHours) {
    _chatClient.SilencePlayer(playerPublicId, nHours, Guard(this, [=, this](bool success) {
                                  _analytics.PlayerSilenced(_roomType, nHours, success);
                                  if (!success) return;
                                  _silencedPlayers.push_back(playerPublicId);
                                  std::erase_if(_history, [&](const ChatMessage& message) {
                                      return message.GetPublicIdIfPlayerExists() == playerPublicId;
                                  });
                                  PlayerSilenced();
                              }));
}

void Chat::ReportPlayer(const std::string& playerPublicId, const std::string& reportReason,
                        const std::string& reportMotivation, const std::string& messageBeingReported) {
    _chatClient.ReportPlayer(playerPublicId, messageBeingReported, _roomName, reportReason, reportMotivation,
                             Guard(this, [this, reportReason](bool success) {
                                 _analytics.PlayerReported(success, reportReason, _roomType);
                             }));
}

void Chat::Dispose() {
    _logger.Log("Dispose chat");
    _chatClient.ConnectionLost().UnsubscribeAll(this);
    _chatClient.Disconnected().UnsubscribeAll(this);
    _subscriptionRoutine.Stop();
}

}  // namespace karvex::chat
