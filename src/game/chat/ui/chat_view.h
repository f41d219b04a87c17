#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScreenKeyboard;
class ScrollView;
class TextInput;
class Transform;
}  // namespace karvex

namespace karvex::clans {
enum class ClanRoles;
}

namespace karvex::chat {

class ChatItemView;

/// Where the player types a message: the input button opens the device's on-screen keyboard, whose text is kept within
/// the limit as it is typed and handed on when the player presses Done. The desktop text field, with its own send
/// button, is the way for a layout that binds `OpenKeyboardEditor`.
class PopKeyboard : public Component {
public:
    /// With the finished text: the layout names what it calls, which is handed the text.
    using StringEvent = Handlers;

    StringEvent sendText;

    void Describe(Fields& fields) override;

    /// 0 or less for none.
    int CharacterLimit = 0;

    void OpenKeyboard();
    void OpenKeyboardEditor();
    void DesktopInputSetActive(bool active);
    bool IsDesktopInputActive() const;

    /// The keyboard last opened; null before the first opening.
    const std::shared_ptr<ScreenKeyboard>& Keyboard() const { return _keyboard; }
    /// While a message is being typed on the keyboard.
    bool IsOpen() const { return _isOpen; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void OnUpdate() override;
    void Send();

    Ref<Button> _desktopInputFieldSendButton;
    Ref<TextInput> _desktopInputFieldText;
    bool _isOpen = false;
    std::shared_ptr<ScreenKeyboard> _keyboard;
};

/// The bounded store of a list's item objects: a new one beyond the limit destroys the oldest.
class ChatItemObjectPool {
public:
    explicit ChatItemObjectPool(int maxItems) : _maxItems(maxItems) {}

    /// Whether the oldest was destroyed to make room.
    struct Made {
        Ref<ChatItemView> item;
        bool droppedOldest = false;
    };
    Made GetOrCreate(const Ref<ChatItemView>& itemTemplate, Transform& parent);
    void Clear();
    int Count() const { return static_cast<int>(_objects.size()); }

private:
    int _maxItems;
    std::deque<Ref<SceneObject>> _objects;
};

/// One room's window view: its title, its list of messages, the input bar, and the panel that covers the list while
/// the room connects, is out of reach, is banned or warns the player.
class ChatView : public ui::WindowView {
public:
    static constexpr std::string_view chatNotConnectedKey = "ChatNotConnected";
    static constexpr std::string_view chatTryToConnectKey = "ChatTryToConnect";

    struct ChatUiSetupInfo {
        std::function<void()> MarkMessageAsRead;
        std::function<void(const std::string&)> SendChatMessage;
        int MaxChatHistory = 50;
        int MessageCharacterLimit = 280;
    };

    void Describe(Fields& fields) override;

    void Setup(ChatUiSetupInfo setupInfo, const std::string& chatNameKey, const Sprite& mainBlockingSprite);

    // The list.
    void ClearChat();
    Ref<ChatItemView> GetOrCreateItem();
    virtual void AddNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                  DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                                  const std::string& clanBadgeName, bool warTeamA, std::function<void()> openProfile);
    void AddSystemMessage(std::string_view titleKey, std::string_view messageKey);
    void MessagesOpen();
    const std::vector<Ref<ChatItemView>>& ChatItemsList() const { return _chatItemsList; }
    /// Drops the first item of the list, which the pool has destroyed.
    void RemoveOldest();
    /// The store of the list's items, made on first use.
    ChatItemObjectPool& ChatItemsPool();

    // The states.
    void ShowMessages();
    virtual void ShowError();
    virtual void ShowLoading();
    void SetupError(const std::string& message);
    void SetupClosableWarning(const std::string& message);
    void ShowBannedError(TimeSpan timeLeft);
    void ShowPermanentBannedError();
    void SetupMuted(TimeSpan timeLeft);
    void SetupNotMuted();
    void OnDisconnected();
    void OnUnsubscribed();
    void OnSubscriptionFailed();
    void ShowMessageBlockedByModerationServicesWarning(const std::string& messageId, const std::string& blockedReason);
    bool IsShowingWarning() const;
    /// The connecting state, and the 10-second wait after which it shows that it is not connected, unless one is
    /// waiting. Offered for other owners of a room view: the room screen runs these two steps itself.
    void ShowLoadingOrWaitForError();
    /// Whether a wait started by `StartNotConnectedTimer` has not yet shown the error.
    bool IsNotConnectedTimerPending() const;
    /// After `seconds` of game time the view shows that the room is not connected.
    void StartNotConnectedTimer(float seconds);

    // The input.
    void SendChatMessage(const std::string& text);
    void OnMessageSent();
    void OnMessageSentResponse();
    void UpdateInputButtonInteraction();
    void StartMessageCooldown(float seconds);
    void HideCooldown();
    /// The list follows the newest message again. Offered for other owners of a room view: the room screen sets
    /// `autoScroll` itself.
    void TurnOnAutoScroll() { autoScroll = true; }
    void RestartGoToBottom();
    void RestartMuteRoutine(TimeSpan timeLeft);
    void RestartBanRoutine(TimeSpan timeLeft);

    void OnCloseWarningButtonClick();
    void OpenAppealLink();
    void OpenCodeOfConductLink();

    bool autoScroll = true;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    static Routine NotConnectedTimer(Ref<ChatView> self, float seconds);
    static Routine GoToBottom(Ref<ChatView> self);
    static Routine Cooldown(Ref<ChatView> self, float seconds);
    static Routine MuteCountdown(Ref<ChatView> self, TimeSpan timeSpan);
    static Routine BanCountdown(Ref<ChatView> self, TimeSpan timeSpan);
    void SetWarningButtons(bool shown);

    Ref<Label> _chatNameText;
    Ref<SceneObject> _chatBlockingMessage;
    Ref<Image> _mainBlockingImage;
    Ref<Label> _blockMessageText;
    Ref<Button> _appealButton;
    Ref<Button> _closeWarningButton;
    Ref<Button> _codeOfConductButton;
    Ref<SceneObject> _loadingBlocking;
    Ref<SceneObject> _inputButtonUi;
    Ref<SceneObject> _inputButtonLoadingUi;
    Ref<Button> _inputButton;
    Ref<SceneObject> _cooldownUi;
    Ref<Label> _cooldownText;
    Ref<PopKeyboard> _popKeyboard;
    Ref<ScrollView> _chatMessageScroll;
    Ref<Transform> _scrollContent;
    Ref<ChatItemView> _messageItemViewReference;
    Ref<SceneObject> _muteInfoBar;
    Ref<Label> _muteMessage;

    std::function<void()> _markMessagesAsRead = [] {};
    std::function<void(const std::string&)> _sendChatMessageEvent = [](const std::string&) {};
    std::vector<Ref<ChatItemView>> _chatItemsList;
    std::vector<std::string> _shownWarningForMessagesIds;
    std::mutex _shownWarningForMessagesIdsLock;
    std::unique_ptr<ChatItemObjectPool> _chatItemsPool;
    int _messagesCount = 0;
    int _maxChatHistory = 50;
    bool _autoScrolling = false;
    RoutineHandle _notConnectedTimer;
    RoutineHandle _goToBottom;
    RoutineHandle _cooldown;
    RoutineHandle _muteRoutine;
    RoutineHandle _banRoutine;
};

/// The clan room's view: the clan's bar above the list, and the way to find a clan for a player without one.
class ClanChatView : public ChatView {
public:
    void Describe(Fields& fields) override;

    void SetupClanChat(std::function<void()> openClanSearch);
    void SetupClanInfoBar(const std::string& clanName, const std::string& clanEmblem, int membersCount, int pvpScore);
    void ShowFindClan();
    void HideClanInfoBar();
    void ShowRequestAnswer(const std::string& messageId, bool answer);

    void AddJoinClanRequestMessage(const std::string& messageId, const std::string& authorName, bool isLocalPlayer,
                                   bool enableButtons, DateTime timestamp, int league,
                                   std::function<void()> acceptMembership, std::function<void()> denyMembership,
                                   std::function<void()> openProfile);
    void AddMemberEnterClanMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                                   std::function<void()> openProfile);
    void AddMemberLeftClanMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                                  std::function<void()> openProfile);
    void AddMemberRoleChangedMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                                     bool promoted, std::function<void()> openProfile);
    void AddOwnerLeftMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                             std::function<void()> openProfile);

    void AddNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                          DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                          const std::string& clanBadgeName, bool warTeamA, std::function<void()> openProfile) override;
    void ShowError() override;
    void ShowLoading() override;

private:
    Ref<SceneObject> _clanInfoBar;
    Ref<Image> _clanBadgeImage;
    Ref<Label> _clanNameLabel;
    Ref<Label> _clanMemberCount;
    Ref<Label> _clanTotalPoints;
    Ref<Button> _findClanButton;
    std::function<void()> _openClanSearch;
};

/// The war room's view, whose messages show the author's clan in the colour of its side.
class SquadWarsLiveEventChatView : public ChatView {
public:
    void AddNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                          DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                          const std::string& clanBadgeName, bool warTeamA, std::function<void()> openProfile) override;
};

}  // namespace karvex::chat
