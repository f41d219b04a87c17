#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

class ChatNotificationCounterView;
class ChatNotificationCounterViewController;
class ChatService;
class ChatView;
class ChatViewController;
class ClanChatView;
class ReportPlayerStep1Popup;
class ReportPlayerStep2Popup;

/// One tab of the chats window, with its room's unread counter.
class ChatTabButton : public Component {
public:
    Signal<> Clicked;

    void Describe(Fields& fields) override;

    void SetLabel(const std::string& text);
    void SetListener(std::function<void()> action);
    void Select();
    void Deselect();
    ChatNotificationCounterView* CounterView() const { return _chatNotificationCounterView.Get(); }

protected:
    void OnCreate() override;

private:
    Ref<Label> _label;
    Ref<Button> _button;
    Ref<SceneObject> _line;
    Ref<ChatNotificationCounterView> _chatNotificationCounterView;
};

/// The chats window: a tab for each room over the selected room's screen, sliding in from the side.
class ChatsView : public ui::WindowView {
public:
    static constexpr float AnimationSeconds = 0.4F;
    static constexpr float OpenAlpha = 0.75F;

    void Describe(Fields& fields) override;

    void Init(std::function<void()> onClose);
    void AddTab(int index, const std::string& title, std::function<void()> onClick);
    void SelectChat(int index);
    void ToggleShowChat(bool open, std::function<void()> animationFinished);
    void SetPanelAsClosed();
    Ref<ChatView> GetOrCreateNormalChat(int index);
    Ref<ClanChatView> GetOrCreateClanChat(int index);
    ChatNotificationCounterView* GetNotificationCounterForTab(int index) const;
    bool IsAnimating() const { return _animating; }
    const std::vector<Ref<ChatTabButton>>& TabButtons() const { return _tabButtons; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    static Routine AnimateChat(Ref<ChatsView> self, bool show, std::function<void()> animationFinished);

    Ref<Button> _closeButton;
    Ref<ChatTabButton> _tabTemplate;
    Ref<Transform> _tabsRoot;
    Ref<Transform> _chatsRoot;
    Ref<RectTransform> _mainPanel;
    Ref<Image> _backgroundImage;
    Ref<ChatView> _chatViewTemplate;
    Ref<ClanChatView> _clanChatViewTemplate;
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
    void Show(ChatId id);
    void Dismiss();
    void SelectChat(int index);
    void SelectChatById(ChatId chatId);
    ChatId GetDefaultChatId() const;
    static const ChatConfig::Chat* GetChatConfig(const ChatConfig& config, ChatId id);
    static Ref<ChatsData> GetChatsData();
    std::optional<int> SelectedChat() const { return _selectedChat; }
    const std::vector<std::unique_ptr<ChatViewController>>& Controllers() const { return _chatViewControllers; }

private:
    void Awake();
    void AddChat(const ChatsData::ChatData& chatData, const ChatConfig::Chat& config);
    void OnWindowDismissed(ui::WindowView& window);
    void InternalDismiss();

    ui::LazyViewReference<ChatsView> _view;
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
