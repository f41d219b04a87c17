#include "game/chat/ui/chats_view.h"

#include "base/guard.h"
#include "engine/content/resources.h"
#include "engine/routines/waits.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/local_asset_bundle.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/chat/chat.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chat_view.h"
#include "game/chat/ui/chat_view_controller.h"
#include "game/chat/ui/report_popups.h"
#include "game/menus/menus_screen.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"

namespace karvex::chat {

KARVEX_COMPONENT(ChatTabButton);
KARVEX_COMPONENT(ChatsView);

namespace {

// The room templates ship with the game; a resource set without one gives no room view, which the callers check.
template <class View>
Ref<View> LoadRoomView(std::string_view name, Transform& root) {
    const Ref<core::LocalAssetBundle> windows =
        Resources::Load<core::LocalAssetBundle>(std::string(ChatWindowFactory::WindowTemplatesPath));
    const Ref<SceneObject> stored = windows ? windows->LoadAsset<SceneObject>(name) : nullptr;
    if (!stored || !stored->GetComponent<View>()) return {};
    // Hidden from the start: the room's screen shows it when its tab is chosen.
    const bool wasActive = stored->ActiveSelf();
    stored->SetActive(false);
    const Ref<SceneObject> copy = Instantiate(stored, root);
    stored->SetActive(wasActive);
    return copy ? copy->GetComponent<View>() : Ref<View>();
}

}  // namespace

Ref<ChatView> ChatWindowFactory::LoadChatView(Transform& root) {
    return LoadRoomView<ChatView>(ChatViewTemplate, root);
}

Ref<ClanChatView> ChatWindowFactory::LoadClanChatView(Transform& root) {
    return LoadRoomView<ClanChatView>(ClanChatViewTemplate, root);
}

std::unique_ptr<ChatViewController> ChatViewControllerFactory::GetChatViewController(
    ChatService& chatService, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
    const ChatViewControllerFactoryArgs& args) {
    switch (chatData.type) {
        case ChatsData::ChatType::Clan: return GetClanChatViewController(chatService, chatData, config, args);
        case ChatsData::ChatType::Normal: return GetNormalChatViewController(chatService, chatData, config, args);
    }
    return nullptr;
}

std::unique_ptr<ChatViewController> ChatViewControllerFactory::GetNormalChatViewController(
    ChatService& chatService, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
    const ChatViewControllerFactoryArgs& args) {
    if (!args.ChatView || !args.ChatAnalytics) return nullptr;
    return std::make_unique<ChatViewController>(chatService.GetChat(chatData.id), chatData, config, *args.ChatAnalytics,
                                                *args.ChatView, args.PlayerProfileInfoPopupViewController,
                                                args.reportPlayerStep1Popup, args.reportPlayerStep2Popup);
}

std::unique_ptr<ChatViewController> ChatViewControllerFactory::GetClanChatViewController(
    ChatService& chatService, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
    const ChatViewControllerFactoryArgs& args) {
    ClanChatInfo* clanInfo = chatService.ClanChatInfo();
    if (!clanInfo || !args.ClanChatView || !args.ChatAnalytics) return nullptr;
    return std::make_unique<ClanChatViewController>(
        *clanInfo, chatData, config, *args.ChatAnalytics, *args.ClanChatView, args.PlayerProfileInfoPopupViewController,
        args.reportPlayerStep1Popup, args.reportPlayerStep2Popup, args.openClanSearch);
}

void ChatTabButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("label", _label);
    fields.Required("button", _button);
    fields.Required("line", _line);
    fields("chatNotificationCounterView", _chatNotificationCounterView);
}

void ChatTabButton::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { Clicked(); });
}

void ChatTabButton::SetLabel(const std::string& text) {
    _label->SetText(text);
}

void ChatTabButton::SetLabelKey(const std::string& key) {
    _label->SetKey(key);
}

void ChatTabButton::SetListener(std::function<void()> action) {
    Clicked.Clear();
    Clicked.Subscribe(this, std::move(action));
}

void ChatTabButton::Select() {
    _button->SetInteractable(true);
    _line->SetActive(false);
}

void ChatTabButton::Deselect() {
    _button->SetInteractable(false);
    _line->SetActive(true);
}

void ChatsView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("closeButton", _closeButton);
    fields.Required("chatTabButtonTemplate", _chatTabButtonTemplate);
    fields.Required("tabsRoot", _tabsRoot);
    fields.Required("chatsRoot", _chatsRoot);
    fields.Required("mainPanel", _mainPanel);
    fields.Required("backgroundImage", _backgroundImage);
}

void ChatsView::OnCreate() {
    WindowView::OnCreate();
    _mainPanelStartX = _mainPanel->AnchoredPosition().x;
    _backgroundImageStartColor = _backgroundImage->GetColor();
    _backgroundImageAnimationColor = _backgroundImageStartColor;
}

void ChatsView::OnDisable() {
    SetPanelAsClosed();
    WindowView::OnDisable();
}

void ChatsView::SetPanelAsClosed() {
    _mainPanel->SetAnchoredPosition({_mainPanelStartX, _mainPanel->AnchoredPosition().y});
    _backgroundImageAnimationColor.a = _backgroundImageStartColor.a;
    _backgroundImage->SetColor(_backgroundImageAnimationColor);
    _animating = false;
}

void ChatsView::Init(std::function<void()> onClose) {
    _closeButton->Clicked.Clear();
    _closeButton->Clicked.Subscribe(this, std::move(onClose));
}

void ChatsView::AddTab(int index, const std::string& titleKey, std::function<void()> onClick, std::string_view chatId) {
    Ref<ChatTabButton> tab;
    if (index < static_cast<int>(_tabButtons.size())) {
        tab = _tabButtons[static_cast<std::size_t>(index)];
    } else {
        tab = Instantiate(_chatTabButtonTemplate, *_tabsRoot);
        tab->GetSceneObject().SetName("Tab " + std::string(chatId));
        tab->GetSceneObject().SetActive(true);
        _tabButtons.push_back(tab);
    }
    // The label holds the key rather than its text: the tabs are made once for the window's whole life, and the game
    // takes up a change of the device's language as it resumes, after which a fixed text would stay in the old one.
    tab->SetLabelKey(titleKey);
    tab->SetListener(std::move(onClick));
}

// The window sets its tabs through the tabs' own operations, which set the label, the click action, the
// interactability and the line exactly as the window would itself, so that the game has a caller for each of them.
void ChatsView::SelectChat(int index) {
    for (int tab = 0; tab < static_cast<int>(_tabButtons.size()); ++tab) {
        tab == index ? _tabButtons[static_cast<std::size_t>(tab)]->Deselect()
                     : _tabButtons[static_cast<std::size_t>(tab)]->Select();
    }
}

Ref<ChatView> ChatsView::GetOrCreateNormalChat(int index) {
    if (index < _chatsRoot->ChildCount()) {
        if (const Ref<ChatView> view = _chatsRoot->GetChild(index).GetComponent<ChatView>()) return view;
    }
    const Ref<ChatView> view = ChatWindowFactory::LoadChatView(*_chatsRoot);
    if (view) view->GetSceneObject().SetName("Chat " + std::to_string(index));
    return view;
}

Ref<ClanChatView> ChatsView::GetOrCreateClanChat(int index) {
    if (index < _chatsRoot->ChildCount()) {
        if (const Ref<ClanChatView> view = _chatsRoot->GetChild(index).GetComponent<ClanChatView>()) return view;
    }
    const Ref<ClanChatView> view = ChatWindowFactory::LoadClanChatView(*_chatsRoot);
    if (view) view->GetSceneObject().SetName("Chat " + std::to_string(index));
    return view;
}

ChatNotificationCounterView* ChatsView::GetNotificationCounterForTab(int index) const {
    if (index < 0 || index >= static_cast<int>(_tabButtons.size())) return nullptr;
    return _tabButtons[static_cast<std::size_t>(index)]->ChatNotificationCounterView();
}

void ChatsView::ToggleShowChat(bool open, std::function<void()> animationFinished) {
    if (_animating) return;
    if (open || GetSceneObject().ActiveInHierarchy()) {
        _animation.Stop();
        _animation = StartRoutine(AnimateChat(this, open, std::move(animationFinished)));
        return;
    }
    if (animationFinished) animationFinished();
}

Routine ChatsView::AnimateChat(Ref<ChatsView> self, bool show, std::function<void()> animationFinished) {
    const float startX = show ? self->_mainPanel->AnchoredPosition().x : 0;
    const float endX = show ? 0 : self->_mainPanelStartX;
    const float startAlpha = show ? self->_backgroundImage->GetColor().a : OpenAlpha;
    const float endAlpha = show ? OpenAlpha : self->_backgroundImageStartColor.a;
    self->_animating = true;
    float elapsedTime = 0;
    // The slide ends at the first frame that finds the time run out, the frame after the panel's last move.
    while (elapsedTime < AnimationSeconds) {
        elapsedTime += Time::DeltaTime();
        const float t = std::clamp(elapsedTime / AnimationSeconds, 0.0F, 1.0F);
        self->_mainPanel->SetAnchoredPosition({startX + (endX - startX) * t, self->_mainPanel->AnchoredPosition().y});
        self->_backgroundImageAnimationColor.a = startAlpha + (endAlpha - startAlpha) * t;
        self->_backgroundImage->SetColor(self->_backgroundImageAnimationColor);
        co_await NextFrame();
        if (!self) co_return;
    }
    self->_animating = false;
    self->_animation = {};
    if (animationFinished) animationFinished();
}

ChatsViewController::ChatsViewController(
    std::shared_ptr<profilehub::PlayerProfileInfoPopupViewController> playerProfileInfoPopupViewController,
    ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
    ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup, ui::LazyViewReference<ChatsView> window,
    ui::ScreenViewPresenter& viewPresenter, ChatService& chatService)
    : _view(std::move(window)),
      _chatService(&chatService),
      _playerProfileInfoPopupViewController(std::move(playerProfileInfoPopupViewController)),
      _reportPlayerStep1Popup(std::move(reportPlayerStep1Popup)),
      _reportPlayerStep2Popup(std::move(reportPlayerStep2Popup)) {
    // Held weakly: the presenter is an object of its scene, which may be gone by the tap.
    _openClanSearch = [presenter = Ref(&viewPresenter)] {
        if (presenter) presenter->PresentScreenViewController(menus::MenusScreen::ClanScreen);
    };
}

ChatsViewController::~ChatsViewController() {
    if (_view.Initialized() && _view.Value()) _view->Dismissed.UnsubscribeAll(this);
}

Ref<ChatsData> ChatsViewController::GetChatsData() {
    return Resources::Load<ChatsData>(std::string(ChatsData::Path));
}

std::optional<ChatConfig::Chat> ChatsViewController::GetChatConfig(ChatsData::ChatId id) {
    const ChatConfig config = ChatConfig::Get();
    switch (id) {
        case ChatsData::ChatId::Global: return config.Global;
        case ChatsData::ChatId::Region: return config.Region;
        case ChatsData::ChatId::League: return config.League;
        case ChatsData::ChatId::Clan: return config.Clan;
        case ChatsData::ChatId::War: return config.War;
        default: return std::nullopt;
    }
}

void ChatsViewController::Awake() {
    if (!_chatService) return;
    const Ref<ChatsData> data = GetChatsData();
    if (data) {
        for (const ChatsData::ChatData& chatData : data->chats) {
            const std::optional<ChatConfig::Chat> block = GetChatConfig(chatData.id);
            // A tab needs its room's block: ids without one have no room in the window. Nor has the squad war's,
            // which has a block but only its own window on the war screen.
            if (!block || !block->IsEnabled || chatData.id == ChatsData::ChatId::War) continue;
            // A room that the player does not have, such as a country's without one, has no tab either: its screen
            // could only ever say that the chat is not connected while the other rooms are.
            if (chatData.type == ChatsData::ChatType::Normal && !_chatService->GetChat(chatData.id)) continue;
            AddChat(chatData, *block);
        }
    }
    _view->Init(Guard(this, &ChatsViewController::Dismiss));
    _awaken = true;
}

void ChatsViewController::AddChat(const ChatsData::ChatData& chatData, const ChatConfig::Chat& config) {
    const int index = static_cast<int>(_chatViewControllers.size());
    ChatViewControllerFactory::ChatViewControllerFactoryArgs args{
        .PlayerProfileInfoPopupViewController = _playerProfileInfoPopupViewController.get(),
        .reportPlayerStep1Popup = _reportPlayerStep1Popup,
        .reportPlayerStep2Popup = _reportPlayerStep2Popup,
        .openClanSearch = _openClanSearch,
        .ChatAnalytics = &_chatService->ChatAnalytics(),
    };
    if (chatData.type == ChatsData::ChatType::Clan) {
        args.ClanChatView = _view->GetOrCreateClanChat(index);
    } else {
        args.ChatView = _view->GetOrCreateNormalChat(index);
    }
    std::unique_ptr<ChatViewController> controller =
        ChatViewControllerFactory::GetChatViewController(*_chatService, chatData, config, args);
    // A room the factory builds no screen for (no view could be made, or no clan room) gets no tab either: a tab
    // without a screen would select nothing.
    if (!controller) return;
    _chatViewControllers.push_back(std::move(controller));
    _view->AddTab(index, chatData.chatButtonLabelKey, Guard(this, [this, index] { SelectChat(index); }),
                  EnumName(chatData.id));
    // A tab template without a counter view gives its tabs no counter.
    if (ChatNotificationCounterView* counter = _view->GetNotificationCounterForTab(index)) {
        auto& counterController = _chatNotificationCounterViews.emplace_back(
            std::make_unique<ChatNotificationCounterViewController>(*counter));
        counterController->AddChat(_chatService->GetChat(chatData.id));
    }
}

ChatsData::ChatId ChatsViewController::GetDefaultChatId() const {
    const ChatConfig config = ChatConfig::Get();
    if (!config.IsEnabled) return ChatsData::ChatId::None;
    if (config.Clan.IsEnabled && ClanChatInfo::HasClan()) return ChatsData::ChatId::Clan;
    // A player without a country has no regional room, and so no tab for it to open (see `Awake`).
    if (config.Region.IsEnabled && _chatService && _chatService->GetChat(ChatsData::ChatId::Region))
        return ChatsData::ChatId::Region;
    if (config.Global.IsEnabled) return ChatsData::ChatId::Global;
    return ChatsData::ChatId::None;
}

void ChatsViewController::Show(ChatsData::ChatId id) {
    if (!_chatService) return;
    if (!_awaken) Awake();
    // Shown again while open (the preview's room asked for over the top bar's), the handler stays bound once.
    _view->Dismissed.UnsubscribeAll(this);
    _view->Dismissed.Subscribe(this, &ChatsViewController::OnWindowDismissed);
    _view->Show();
    if (!_view->IsAnimating()) _view->ToggleShowChat(true, nullptr);
    if (id != ChatsData::ChatId::None) {
        SelectChat(id);
    } else if (_selectedChat) {
        SelectChat(*_selectedChat);
    } else {
        SelectChat(GetDefaultChatId());
    }
    for (const auto& counter : _chatNotificationCounterViews) counter->Show();
    _chatService->ChatAnalytics().ChatsWindowOpen();
    ChatOpen();
    // The window neither blocks the widgets' touches while it shows nor lifts itself above the highest panel when it
    // opens. Our widgets are one system, in which a block stops every touch, the window's own too; its dim layer, which
    // covers the screen and takes touches from the moment it opens until it has closed, keeps them from the screens
    // under it. And the highest panel is that of the screen overlay, the loading views or the toasts, so the window
    // keeps its own depth, above the menus' bars and below the popups that it opens itself (a player's profile, the
    // report steps).
}

void ChatsViewController::SelectChat(ChatsData::ChatId chatId) {
    int index = 0;
    for (int controller = 0; controller < static_cast<int>(_chatViewControllers.size()); ++controller) {
        if (_chatViewControllers[static_cast<std::size_t>(controller)]->GetChatId() == chatId) {
            index = controller;
            break;
        }
    }
    SelectChat(index);
}

void ChatsViewController::SelectChat(int index) {
    // Without tabs (every room off) index 0 names none, and nothing is selected.
    if (index < 0 || index >= static_cast<int>(_chatViewControllers.size())) return;
    if (_selectedChat && *_selectedChat < static_cast<int>(_chatViewControllers.size())) {
        _chatViewControllers[static_cast<std::size_t>(*_selectedChat)]->Dismiss();
    }
    _chatViewControllers[static_cast<std::size_t>(index)]->Show();
    _selectedChat = index;
    _view->SelectChat(index);
}

void ChatsViewController::Dismiss() {
    if (_view.Initialized() && _view.Value() && _view->IsShowing()) {
        const Ref<ChatsView> window = _view.Value();
        // The closing slide may end after the window has gone with its scene.
        _view->ToggleShowChat(false, [window] {
            if (window) window->Dismiss(false);
        });
        if (_chatService) _chatService->ChatAnalytics().ChatsWindowClose();
        return;
    }
    InternalDismiss();
}

void ChatsViewController::OnWindowDismissed(ui::WindowView&) {
    if (_view.Value()) _view->Dismissed.UnsubscribeAll(this);
    InternalDismiss();
}

void ChatsViewController::InternalDismiss() {
    if (_selectedChat && *_selectedChat < static_cast<int>(_chatViewControllers.size())) {
        _chatViewControllers[static_cast<std::size_t>(*_selectedChat)]->Dismiss();
    }
    for (const auto& counter : _chatNotificationCounterViews) counter->ClearChats();
    ChatClose();
}

}  // namespace karvex::chat
