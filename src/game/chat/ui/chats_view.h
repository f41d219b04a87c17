#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/tracked.h"
#include "engine/math/color.h"
#include "engine/routines/routine.h"
#include "framework/ui/windows/lazy_view.h"
#include "framework/ui/windows/window_view.h"
#include "game/chat/chat_config.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::chat {

class ChatAnalytics;
class ChatNotificationCounterView;
class ChatNotificationCounterViewController;
class ChatService;
class ChatView;
class ClanChatView;
class ReportPlayerStep1Popup;
class ReportPlayerStep2Popup;

class ChatViewController;
class ClanChatViewController;

/// Makes a room's view from its stored window, for a place of the chats window that its layout leaves empty.
struct ChatWindowFactory {
    /// The shipped window templates, which the window factory draws on too, and the two rooms' windows among them.
    static constexpr std::string_view WindowTemplatesPath = "ui/ViewTemplates";
    static constexpr std::string_view ChatViewTemplate = "ChatView";
    static constexpr std::string_view ClanChatViewTemplate = "ClanChatView";

    /// A hidden copy under the root; none when the stored window is missing.
    static Ref<ChatView> LoadChatView(Transform& root);
    static Ref<ClanChatView> LoadClanChatView(Transform& root);
};

/// Builds a room's screen by the kind of room: the clan's, or any other.
struct ChatViewControllerFactory {
    struct ChatViewControllerFactoryArgs {
        Ref<profilehub::PlayerProfileInfoPopupViewController> PlayerProfileInfoPopupViewController;
        ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup;
        ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup;
        std::function<void()> openClanSearch;
        Ref<chat::ChatView> ChatView;
        Ref<chat::ClanChatView> ClanChatView;
        chat::ChatAnalytics* ChatAnalytics = nullptr;
    };

    /// None for a kind of room that the window cannot show.
    static std::unique_ptr<ChatViewController> GetChatViewController(ChatService& chatService,
                                                                     const ChatsData::ChatData& chatData,
                                                                     const ChatConfig::Chat& config,
                                                                     const ChatViewControllerFactoryArgs& args);
    static std::unique_ptr<ChatViewController> GetNormalChatViewController(ChatService& chatService,
                                                                           const ChatsData::ChatData& chatData,
                                                                           const ChatConfig::Chat& config,
                                                                           const ChatViewControllerFactoryArgs& args);
    /// None without a clan room.
    static std::unique_ptr<ChatViewController> GetClanChatViewController(ChatService& chatService,
                                                                         const ChatsData::ChatData& chatData,
                                                                         const ChatConfig::Chat& config,
                                                                         const ChatViewControllerFactoryArgs& args);
};

/// One tab of the chats window, with its room's unread counter.
class ChatTabButton : public Component {
public:
    Signal<> Clicked;

    void Describe(Fields& fields) override;

    void SetLabel(const std::string& text);
    /// The text of the key, in the language of the moment.
    void SetLabelKey(const std::string& key);
    void SetListener(std::function<void()> action);
    void Select();
    void Deselect();
    chat::ChatNotificationCounterView* ChatNotificationCounterView() const {
        return _chatNotificationCounterView.Get();
    }

protected:
    void OnCreate() override;

private:
    Ref<Label> _label;
    Ref<Button> _button;
    Ref<SceneObject> _line;
    Ref<chat::ChatNotificationCounterView> _chatNotificationCounterView;
};

/// The chats window: a tab for each room over the selected room's screen, sliding in from the side.
/// It keeps the depth its layout gives it when it shows, rather than rising above the highest panel, and so has no
/// showing step or canvas of its own (see `ChatsViewController::Show`).
class ChatsView : public ui::WindowView {
public:
    static constexpr float AnimationSeconds = 0.4F;
    static constexpr float OpenAlpha = 0.75F;

    void Describe(Fields& fields) override;

    void Init(std::function<void()> onClose);
    /// A new tab's object is named "Tab " and the chat's id, the same in every language. The label shows the text of
    /// `titleKey` and follows a change of language.
    void AddTab(int index, const std::string& titleKey, std::function<void()> onClick, std::string_view chatId);
    void SelectChat(int index);
    void ToggleShowChat(bool open, std::function<void()> animationFinished);
    void SetPanelAsClosed();
    Ref<ChatView> GetOrCreateNormalChat(int index);
    Ref<ClanChatView> GetOrCreateClanChat(int index);
    ChatNotificationCounterView* GetNotificationCounterForTab(int index) const;
    bool IsAnimating() const { return _animating; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    /// Started only by `ToggleShowChat`, which keeps one slide at a time; it holds the window weakly across frames.
    static Routine AnimateChat(Ref<ChatsView> self, bool show, std::function<void()> animationFinished);

    Ref<Button> _closeButton;
    Ref<ChatTabButton> _chatTabButtonTemplate;
    Ref<Transform> _tabsRoot;
    Ref<Transform> _chatsRoot;
    Ref<RectTransform> _mainPanel;
    Ref<Image> _backgroundImage;
    std::vector<Ref<ChatTabButton>> _tabButtons;
    float _mainPanelStartX = 0;
    Color _backgroundImageStartColor;
    Color _backgroundImageAnimationColor;
    bool _animating = false;
    RoutineHandle _animation;
};

/// Opens and closes the chats window, builds its tabs and room screens once, and keeps each tab's unread counter.
class ChatsViewController : public Tracked {
public:
    ChatsViewController(
        std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> playerProfileInfoPopupViewController,
        ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
        ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup, ui::LazyViewReference<ChatsView> window,
        ui::ScreenViewPresenter& viewPresenter, ChatService& chatService);
    ~ChatsViewController() override;

    Signal<> ChatOpen;
    Signal<> ChatClose;

    /// None opens the tab chosen last, else the default one.
    void Show(ChatsData::ChatId id);
    void Dismiss();
    void SelectChat(int index);
    /// The first tab of that room, else the first tab.
    void SelectChat(ChatsData::ChatId chatId);
    ChatsData::ChatId GetDefaultChatId() const;
    /// The block of the chat's configuration for the room; none for an id that has no block.
    static std::optional<ChatConfig::Chat> GetChatConfig(ChatsData::ChatId id);
    static Ref<ChatsData> GetChatsData();

private:
    void Awake();
    void AddChat(const ChatsData::ChatData& chatData, const ChatConfig::Chat& config);
    void OnWindowDismissed(ui::WindowView& window);
    void InternalDismiss();

    ui::LazyViewReference<ChatsView> _view;
    /// Held weakly: the application makes its chat service again when it restarts.
    Ref<ChatService> _chatService;
    std::vector<std::unique_ptr<ChatViewController>> _chatViewControllers;
    std::vector<std::unique_ptr<ChatNotificationCounterViewController>> _chatNotificationCounterViews;
    std::optional<int> _selectedChat;
    std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfileInfoPopupViewController;
    ui::LazyViewReference<ReportPlayerStep1Popup> _reportPlayerStep1Popup;
    ui::LazyViewReference<ReportPlayerStep2Popup> _reportPlayerStep2Popup;
    std::function<void()> _openClanSearch;
    bool _awaken = false;
};

}  // namespace karvex::chat
