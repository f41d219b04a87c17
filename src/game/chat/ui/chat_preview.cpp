/*
 * Runs the strip that previews the latest lines of one chat room and opens the chats window on a
 * click. Connect waits for the chat service; SetupChat then picks the room, fills the view from
 * its history or else from the cache, and subscribes to the room, to the player's clan changes and
 * to the button. New lines go to the view, which scrolls and drops the oldest, and to
 * ChatPreviewCache, which holds them in memory until Dismiss saves them to Preferences. The app,
 * the service or the view may go first, hence the tests for them.
 */
#include "game/chat/ui/chat_preview.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/chat/chat.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_message.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_item_view.h"
#include "game/chat/ui/chats_view.h"
#include "game/chat/ui/report_popups.h"
#include "game/clans/service/clans_interactor.h"
#include "game/menus/menu_music.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::chat {

using app::App;
using localization::Localization;

KARVEX_COMPONENT(ChatPreviewElementView);
KARVEX_COMPONENT(ChatPreviewView);

void ChatPreviewMessage::Describe(Fields& fields) {
    fields("PlayerName", PlayerName);
    fields("Message", Message);
}

void ChatPreviewCache::ChatPreviewCacheData::Describe(Fields& fields) {
    fields("ClanMessages", ClanMessages);
    fields("RegionMessages", RegionMessages);
    fields("GlobalMessages", GlobalMessages);
    fields("ClanId", ClanId);
}

ChatPreviewCache& ChatPreviewCache::Instance() {
    static Global<std::unique_ptr<ChatPreviewCache>> instance;
    if (!*instance) *instance = std::make_unique<ChatPreviewCache>();
    return **instance;
}

ChatPreviewCache::ChatPreviewCache() {
    ChatPreviewCacheData data;
    // A stored text that is no cache starts an empty one.
    if (!ReadJsonText(Preferences::GetString(cacheKey), data)) data = {};
    _savedHistory[ChatsData::ChatId::Clan] = std::move(data.ClanMessages);
    _savedHistory[ChatsData::ChatId::Region] = std::move(data.RegionMessages);
    _savedHistory[ChatsData::ChatId::Global] = std::move(data.GlobalMessages);
    _currentChatClanId = std::move(data.ClanId);
}

// Changes memory only; SaveData writes it out. A full room gives up its first line for the new
// one, so the lines run from oldest to newest and do not grow past the limit. A room without an
// entry is ignored.
void ChatPreviewCache::AddMessage(const ChatPreviewMessage& message, ChatsData::ChatId chatId) {
    const auto room = _savedHistory.find(chatId);
    if (room == _savedHistory.end()) return;
    if (room->second.size() >= maximumMessagesToSave) room->second.erase(room->second.begin());
    room->second.push_back(message);
}

const std::vector<ChatPreviewMessage>& ChatPreviewCache::GetMessages(ChatsData::ChatId chatId) {
    // Cached clan lines belong to the clan whose id is stored with them: lines kept for clan "17"
    // are dropped once the player is in "42". An empty stored id matches no clan, so it drops them
    // as well. The reference returned leads into the cache, so a caller must not add messages
    // while reading it.
    if (chatId == ChatsData::ChatId::Clan && (_currentChatClanId.empty() || _currentChatClanId != GetCurrentClanId())) {
        ResetClanChat();
    }
    return _savedHistory[chatId];
}

void ChatPreviewCache::ResetClanChat() {
    _savedHistory[ChatsData::ChatId::Clan] = {};
    _currentChatClanId = GetCurrentClanId();
}

void ChatPreviewCache::SaveData() const {
    const auto of = [this](ChatsData::ChatId id) {
        const auto room = _savedHistory.find(id);
        return room == _savedHistory.end() ? std::vector<ChatPreviewMessage>() : room->second;
    };
    // The values go in by position, and three of them are vectors of one type: swapping two would
    // compile and file one room's lines under another.
    const ChatPreviewCacheData data{of(ChatsData::ChatId::Clan), of(ChatsData::ChatId::Region),
                                    of(ChatsData::ChatId::Global), _currentChatClanId};
    Preferences::SetString(cacheKey, ToJsonText(data));
    Preferences::Save();
}

std::string ChatPreviewCache::GetCurrentClanId() {
    return App::IsValid() ? App::PvpManager().Player().clanId : std::string();
}

void ChatPreviewElementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("root", _root);
    fields.Required("messageSender", _messageSender);
    fields.Required("messageContext", _messageContext);
    fields("ellipsis", _ellipsis);
}

void ChatPreviewElementView::Setup(const std::string& playerName, const std::string& message) {
    // A name and a line are what players wrote: the name loses its tags (its colour and bold codes among them), and
    // neither is read as markup, so no tag a player types can restyle the strip.
    _messageSender->SetMarkup(false);
    _messageSender->SetText("[" + localization::NameForDisplay(StripMarkup(playerName)) + "]");
    _messageContext->SetMarkup(false);
    _messageContext->SetText(localization::WrittenTextForDisplay(message));
}

void ChatPreviewElementView::OnEnable() {
    StartRoutine(CheckEllipsis(this));
}

// AddNewMessage switches a line on before it sets the text, so the width is measured a frame
// later, when the text is in. The line may be destroyed during that wait, hence the static routine
// with a Ref that is tested afterwards.
Routine ChatPreviewElementView::CheckEllipsis(Ref<ChatPreviewElementView> self) {
    co_await NextFrame();
    if (!self || !self->_ellipsis) co_return;
    const float width = self->_messageContext->GetComponent<RectTransform>()->Size().x;
    // In a box 200 wide, a text printed 230 wide gets the ellipsis as long as textPadding is under
    // 30.
    self->_ellipsis->SetActive(self->_messageContext->PrintedSize().x > width + textPadding);
}

void ChatPreviewView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("chatMessagesRoot", _chatMessagesRoot);
    fields.Required("chatType", _chatType);
    fields.Required("chatMessageTemplate", _chatMessageTemplate);
    fields.Required("chatPreviewButton", _chatPreviewButton);
    fields.Required("loadingCircle", _loadingCircle);
    fields.Required("scroll", _scroll);
    fields("scrollSpeed", _scrollSpeed);
}

void ChatPreviewView::OnCreate() {
    _chatPreviewButton->Clicked.Subscribe(this, [this] {
        if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
        ButtonClicked();
    });
}

float ChatPreviewView::ScrollValue() const {
    return _scroll->NormalizedPosition().y;
}

void ChatPreviewView::SetScrollValue(float value) {
    _scroll->SetNormalizedPosition({0, value});
}

void ChatPreviewView::SetLoading() {
    _chatType->SetText(ToUpper(Localization::Get(loadingKey)));
    _loadingCircle->SetActive(true);
    _chatMessagesRoot->GetSceneObject().SetActive(false);
}

void ChatPreviewView::SetChatType(const std::string& type) {
    _loadingCircle->SetActive(false);
    _chatMessagesRoot->GetSceneObject().SetActive(true);
    _chatType->SetText(type);
}

void ChatPreviewView::HideLoading() {
    _loadingCircle->SetActive(false);
    _chatMessagesRoot->GetSceneObject().SetActive(true);
}

void ChatPreviewView::Clear() {
    for (int child = _chatMessagesRoot->ChildCount() - 1; child >= 0; --child) {
        Destroy(_chatMessagesRoot->GetChild(child).GetSceneObject());
    }
    // Kept apart from ChildCount, because destroyed lines remain children until the frame ends.
    _messagesCount = 0;
}

void ChatPreviewView::AddNewMessage(const std::string& playerName, const std::string& message) {
    const Ref<ChatPreviewElementView> line = Instantiate(_chatMessageTemplate, *_chatMessagesRoot);
    line->GetSceneObject().SetActive(true);
    line->Setup(playerName, message);
    ++_messagesCount;
    ScrollBack();
}

// Sets the start of the scroll that OnUpdate runs down to 0: 1 over the number of surplus lines,
// so 1 surplus line gives 1, the full range, and 2 give 0.5. The present position is kept if it is
// larger, so a scroll under way does not jump ahead. The early return also keeps the divisor at 1
// or more.
void ChatPreviewView::ScrollBack() {
    if (_messagesCount <= MaxNumberOfMessages) {
        SetScrollValue(0);
        return;
    }
    SetScrollValue(std::max(ScrollValue(), 1.0F / static_cast<float>(_messagesCount - MaxNumberOfMessages)));
}

// Eases toward 0 and takes off deltaTime on top: from 0.5, with a deltaTime of 0.02 and a
// _scrollSpeed of 5, it goes to 0.5 - 0.05 - 0.02 = 0.43. The fixed part makes it arrive, where
// easing alone would slow down ever more near 0. The result can fall below 0, so OnUpdate clamps
// it.
float ChatPreviewView::GetNextScrollStep() const {
    const float deltaTime = Time::DeltaTime();
    const float value = ScrollValue();
    return value + (0 - value) * deltaTime * _scrollSpeed - deltaTime;
}

void ChatPreviewView::DestroyOldMessage() {
    // The oldest line that is still to go: lines destroyed this frame stay children until the frame ends.
    for (int child = 0; child < _chatMessagesRoot->ChildCount(); ++child) {
        SceneObject& line = _chatMessagesRoot->GetChild(child).GetSceneObject();
        if (!line.ActiveSelf()) continue;
        line.SetActive(false);
        Destroy(line);
        break;
    }
    --_messagesCount;
    if (const Ref<RectTransform> content = _chatMessagesRoot->GetComponent<RectTransform>()) {
        content->SetAnchoredPosition({0, 0});
    }
}

void ChatPreviewView::OnUpdate() {
    // Nothing moves until there is one line too many. Then the strip scrolls down to 0 first, and
    // only there loses its oldest line, one per update. The small threshold counts as 0, since a
    // float position may not land on it exactly.
    if (_messagesCount < MaxNumberOfMessages + 1) return;
    if (ScrollValue() > 0.00001F) {
        SetScrollValue(std::clamp(GetNextScrollStep(), 0.0F, 1.0F));
        return;
    }
    DestroyOldMessage();
}

namespace {

// GetChatToDisplay returns this in place of null, so _chatInfo can be followed after SetupChat;
// whether there is a room to show is asked through ShownChat.
const NullChatInfo noChat;

}  // namespace

ChatPreviewViewController::ChatPreviewViewController(const ui::ScreenViewControllerInput& input, ChatPreviewView& view,
                                                     ChatService* chatService, bool isEnabled)
    : _input(input), _view(&view), _cache(ChatPreviewCache::Instance()), _chatService(chatService) {
    const ChatConfig config = ChatConfig::Get();
    _isEnabled = isEnabled && config.IsEnabled && config.IsPreviewEnabled;
    view.GetSceneObject().SetActive(_isEnabled);
}

ChatPreviewViewController::~ChatPreviewViewController() {
    UnregisterEvents();
}

void ChatPreviewViewController::Connect() {
    // A strip that the bar or the configuration turned off is not connected: the bar calls this only when it carries
    // the strip, and a chat turned off by the configuration is one this player is not to be connected to.
    if (!_isEnabled || !_view) return;
    if (!_chatService) _chatService = App::GetOrCreateChatService();
    if (!_chatService) {
        HideChat();
        return;
    }
    // The chats window needs the chat service, which the bar may not have had when it made this controller: the
    // window's controller is made here, once, rather than with this one.
    if (!_chatsViewController) {
        _chatsViewController = std::make_unique<ChatsViewController>(
            std::make_shared<profilehub::PlayerProfileInfoPopupViewController>(
                *_input.ViewPresenter, _input.SceneObjectsReferences,
                _input.PopupRepository()->GetLazy<profilehub::PlayerProfileInfoPopup>()),
            _input.PopupRepository()->GetLazy<ReportPlayerStep1Popup>(),
            _input.PopupRepository()->GetLazy<ReportPlayerStep2Popup>(),
            _input.WindowRepository()->GetLazy<ChatsView>(), *_input.ViewPresenter, *_chatService);
    }
    // This and SetLoading come before the callback is handed over, in case it runs at once:
    // SetupChat does nothing while _dismissed is set, and a later SetLoading would cover the room
    // just shown.
    _dismissed = false;
    _view->SetLoading();
    _chatService->ExecuteOnConnect(Guard(this, &ChatPreviewViewController::SetupChat));
}

// Unsubscribes before saving, so the cache is written with no more lines coming in. The flag makes
// a SetupChat still waiting for the connection do nothing; Connect clears it again.
void ChatPreviewViewController::Dismiss() {
    UnregisterEvents();
    if (_chatsViewController) _chatsViewController->Dismiss();
    _cache.SaveData();
    _dismissed = true;
}

bool ChatPreviewViewController::IsChatUnavailable() const {
    return !ShownChat();
}

void ChatPreviewViewController::HideChat() {
    if (_view) _view->GetSceneObject().SetActive(false);
}

void ChatPreviewViewController::ResetChat() {
    UnregisterEvents();
    SetupChat();
}

const IChatInfo* ChatPreviewViewController::GetChatToDisplay() const {
    const ChatConfig config = ChatConfig::Get();
    if (!_chatService || !config.IsEnabled || !config.IsPreviewEnabled) return &noChat;
    // The first room that is enabled and present wins: clan, then region, then global. A player
    // without a clan gets the region's room, if that is enabled, even when clan chat is enabled
    // too.
    if (config.Clan.IsEnabled && _chatService->ClanChatInfo() && ClanChatInfo::HasClan()) {
        return _chatService->ClanChatInfo();
    }
    if (config.Region.IsEnabled && _chatService->RegionChatInfo()) return _chatService->RegionChatInfo();
    if (config.Global.IsEnabled && _chatService->GlobalChatInfo()) return _chatService->GlobalChatInfo();
    return &noChat;
}

void ChatPreviewViewController::SetupChat() {
    if (!App::IsValid() || _dismissed || !_view) return;
    // Has to precede the new _chatInfo: UnregisterEvents reaches the room through it, so the old
    // room would otherwise stay subscribed.
    if (_chatInfo) UnregisterEvents();
    _chatInfo = GetChatToDisplay();
    if (IsChatUnavailable()) {
        HideChat();
        return;
    }
    _view->SetChatType(ChatLocalizationHelper::GetLocalizedChatName(_chatInfo->Id()));
    PopulateChat();
    RegisterEvents();
}

// Needs a room: SetupChat has returned already if ShownChat is null. The cache fills in only while
// the room has no history, and a HistoryReceived later replaces those lines.
void ChatPreviewViewController::PopulateChat() {
    const Chat& chat = *ShownChat();
    if (!chat.History().empty()) {
        AddHistory(chat.History());
    } else {
        ShowMessages(_cache.GetMessages(_chatInfo->Id()));
    }
}

void ChatPreviewViewController::AddHistory(const std::vector<ChatMessage>& messages) {
    _view->Clear();
    // Of 5 messages, indexes 3 and 4 are taken. The size is unsigned, so taking 2 from a size of 1
    // would wrap round, hence the test. Messages are picked before they are filtered, so a system
    // message among the last two leaves one line fewer.
    const std::size_t first = messages.size() > 2 ? messages.size() - 2 : 0;
    for (std::size_t index = first; index < messages.size(); ++index) {
        const ChatMessage& message = messages[index];
        // A message without author has no name to show in front of its line; it is left out like a system message.
        if (message.Type() == ChatMessage::ChatMessageType::Normal && message.player) {
            ShowMessage(message.player->name, message.message, true);
        }
    }
}

void ChatPreviewViewController::ShowMessages(const std::vector<ChatPreviewMessage>& messages) {
    _view->Clear();
    const std::size_t first = messages.size() > 2 ? messages.size() - 2 : 0;
    for (std::size_t index = first; index < messages.size(); ++index) {
        // Goes straight to the view and not through ShowMessage, which can write to the cache:
        // these lines come from there, and adding to the vector while the loop reads it would
        // invalidate the references.
        _view->AddNewMessage(messages[index].PlayerName, messages[index].Message);
    }
}

void ChatPreviewViewController::AddMessage(const ChatMessage& message) {
    // As in the history: no author, no line.
    if (message.Type() == ChatMessage::ChatMessageType::Normal && message.player) {
        ShowMessage(message.player->name, message.message, true);
    }
}

void ChatPreviewViewController::ShowMessage(const std::string& playerName, const std::string& message, bool saveCache) {
    _view->AddNewMessage(playerName, message);
    if (saveCache && _chatInfo) _cache.AddMessage({playerName, message}, _chatInfo->Id());
}

Chat* ChatPreviewViewController::ShownChat() const {
    // The rooms live as long as the chat service, which may go before the bar.
    return _chatService && _chatInfo ? _chatInfo->Chat() : nullptr;
}

void ChatPreviewViewController::RegisterEvents() {
    if (Chat* chat = ShownChat()) {
        chat->HistoryReceived.Subscribe(this, &ChatPreviewViewController::AddHistory);
        chat->MessageReceived.Subscribe(this, &ChatPreviewViewController::AddMessage);
    }
    if (auto* clans = app::Holdings::Find<clans::ClansInteractor>()) {
        clans->OnPlayerRoleChanged.Subscribe(this, &ChatPreviewViewController::UpdateChatType);
    }
    if (_view) _view->ButtonClicked.Subscribe(this, &ChatPreviewViewController::OnButtonClicked);
}

void ChatPreviewViewController::UnregisterEvents() {
    if (Chat* chat = ShownChat()) {
        chat->HistoryReceived.UnsubscribeAll(this);
        chat->MessageReceived.UnsubscribeAll(this);
    }
    // The destructor may run after the app is gone, so the clans are looked up only while it is
    // valid. RegisterEvents has no such test, as SetupChat makes it first.
    if (App::IsValid()) {
        if (auto* clans = app::Holdings::Find<clans::ClansInteractor>())
            clans->OnPlayerRoleChanged.UnsubscribeAll(this);
    }
    if (_view) _view->ButtonClicked.UnsubscribeAll(this);
}

bool ChatPreviewViewController::SquadMembershipStatusChanged(clans::PlayerRoleChangeStatus status) {
    using Status = clans::PlayerRoleChangeStatus;
    return status == Status::CreatedClan || status == Status::EnteredClan || status == Status::LeftClan ||
           status == Status::Kicked;
}

void ChatPreviewViewController::UpdateChatType(const std::string&, clans::ClanRoles,
                                               clans::PlayerRoleChangeStatus status) {
    if (!SquadMembershipStatusChanged(status)) return;
    // Emptied before ResetChat, which may fill the strip from the cache, so that no line of the
    // former clan is shown.
    _cache.ResetClanChat();
    ResetChat();
}

void ChatPreviewViewController::OnButtonClicked() {
    // The window opens on the room the strip shows. Its controller exists only after a Connect
    // that had a chat service.
    if (_chatsViewController && ShownChat()) _chatsViewController->Show(_chatInfo->Id());
}

}  // namespace karvex::chat
