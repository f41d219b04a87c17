#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/screens/screen_input.h"
#include "game/chat/chat_config.h"

namespace karvex {
class Button;
class Label;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::clans {
enum class ClanRoles;
enum class PlayerRoleChangeStatus;
}  // namespace karvex::clans

namespace karvex::chat {

class Chat;
class ChatService;
class ChatsView;
class ChatsViewController;
class IChatInfo;
struct ChatMessage;

struct ChatPreviewMessage {
    std::string PlayerName;
    std::string Message;
    void Describe(Fields& fields);
    bool operator==(const ChatPreviewMessage&) const = default;
};

/// The last lines of the clan, regional and global rooms, kept in the preferences across runs so that the home
/// preview has something to show before a room's history arrives. A damaged store starts an empty cache in silence.
class ChatPreviewCache {
public:
    static constexpr std::string_view cacheKey = "chatpreview::history";
    static constexpr std::size_t maximumMessagesToSave = 2;

    struct ChatPreviewCacheData {
        std::vector<ChatPreviewMessage> ClanMessages;
        std::vector<ChatPreviewMessage> RegionMessages;
        std::vector<ChatPreviewMessage> GlobalMessages;
        std::string ClanId;
        void Describe(Fields& fields);
    };

    /// Made and loaded on first use.
    static ChatPreviewCache& Instance();
    /// Loads from the preferences.
    ChatPreviewCache();

    void AddMessage(const ChatPreviewMessage& message, ChatsData::ChatId chatId);
    const std::vector<ChatPreviewMessage>& GetMessages(ChatsData::ChatId chatId);
    void ResetClanChat();
    void SaveData() const;
    static std::string GetCurrentClanId();

private:
    std::map<ChatsData::ChatId, std::vector<ChatPreviewMessage>> _savedHistory;
    std::string _currentChatClanId;
    core::TagLogger _logger{"chat-preview-cache"};
};

/// One line of the preview: "[name]" and the text, with a mark when the text is cut.
class ChatPreviewElementView : public Component {
public:
    static constexpr float textPadding = 11;

    void Describe(Fields& fields) override;
    void Setup(const std::string& playerName, const std::string& message);

protected:
    void OnEnable() override;

private:
    static Routine CheckEllipsis(Ref<ChatPreviewElementView> self);

    /// The line's own object.
    Ref<SceneObject> _root;
    Ref<Label> _messageSender;
    Ref<Label> _messageContext;
    Ref<SceneObject> _ellipsis;
};

/// The strip of the home screen's bottom bar: a room's title and its two latest lines, a new one gliding in from below.
class ChatPreviewView : public Component {
public:
    static constexpr int MaxNumberOfMessages = 2;
    static constexpr std::string_view loadingKey = "Loading";

    Signal<> ButtonClicked;

    void Describe(Fields& fields) override;

    void SetLoading();
    void SetChatType(const std::string& type);
    void HideLoading();
    void Clear();
    void AddNewMessage(const std::string& playerName, const std::string& message);
    void ScrollBack();
    /// The scrollbar's value a frame on, not yet clamped.
    float GetNextScrollStep() const;
    void DestroyOldMessage();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float ScrollValue() const;
    void SetScrollValue(float value);

    Ref<Transform> _chatMessagesRoot;
    Ref<Label> _chatType;
    Ref<ChatPreviewElementView> _chatMessageTemplate;
    Ref<Button> _chatPreviewButton;
    Ref<SceneObject> _loadingCircle;
    Ref<ScrollView> _scroll;
    float _scrollSpeed = 15;
    int _messagesCount = 0;
};

/// Shows the player's most relevant room in the preview, and opens the chats window at it when tapped.
class ChatPreviewViewController : public Tracked {
public:
    ChatPreviewViewController(const ui::ScreenViewControllerInput& input, ChatPreviewView& view,
                              ChatService* chatService, bool isEnabled);
    ~ChatPreviewViewController() override;

    void Connect();
    void Dismiss();
    /// No room is shown, or the shown one has no `Chat`.
    bool IsChatUnavailable() const;
    void HideChat();
    /// Shows the room that fits the player now.
    void ResetChat();
    /// Joining or leaving a clan moves the strip between the clan room and the regional or global one.
    void UpdateChatType(const std::string& clanName, clans::ClanRoles role, clans::PlayerRoleChangeStatus status);
    /// Whether the player entered or left a clan.
    static bool SquadMembershipStatusChanged(clans::PlayerRoleChangeStatus status);

private:
    void SetupChat();
    const IChatInfo* GetChatToDisplay() const;
    void PopulateChat();
    void AddHistory(const std::vector<ChatMessage>& messages);
    void ShowMessages(const std::vector<ChatPreviewMessage>& messages);
    void AddMessage(const ChatMessage& message);
    void ShowMessage(const std::string& playerName, const std::string& message, bool saveCache);
    void RegisterEvents();
    void UnregisterEvents();
    void OnButtonClicked();
    Chat* ShownChat() const;

    ui::ScreenViewControllerInput _input;
    /// The strip is the home screen's and goes with it; a connection or a room event that comes after finds it
    /// empty, so each use checks it.
    Ref<ChatPreviewView> _view;
    ChatPreviewCache& _cache;
    /// None while the application has no chat service to give (the chat not available, or the application being
    /// made again by a restart); each use checks it.
    Ref<ChatService> _chatService;
    const IChatInfo* _chatInfo = nullptr;
    /// Made when the strip first finds a chat service, so none before that or without a chat.
    std::unique_ptr<ChatsViewController> _chatsViewController;
    bool _dismissed = false;
    bool _isEnabled = false;
};

}  // namespace karvex::chat
