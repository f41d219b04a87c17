#include "game/chat/ui/chat_view.h"

#include <fmt/core.h>

#include "base/log.h"
#include "engine/device/device.h"
#include "engine/device/screen_keyboard.h"
#include "engine/routines/waits.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/text/utf8.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/chat/ui/chat_item_view.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/model/clan_utils.h"
#include "game/menus/menu_music.h"

namespace karvex::chat {

using localization::Localization;

KARVEX_COMPONENT(PopKeyboard);
KARVEX_COMPONENT(ChatView);
KARVEX_COMPONENT(ClanChatView);
KARVEX_COMPONENT(SquadWarsLiveEventChatView);

namespace {

void PlayButtonSound() {
    if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
}

// Every button it is given is required by its view.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    component->GetSceneObject().SetActive(active);
}

}  // namespace

void PopKeyboard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("desktopInputFieldSendButton", _desktopInputFieldSendButton);
    fields.Required("desktopInputFieldText", _desktopInputFieldText);
    fields("sendText", sendText);
    fields.Method("OpenKeyboard", &PopKeyboard::OpenKeyboard);
    fields.Method("OpenKeyboardEditor", &PopKeyboard::OpenKeyboardEditor);
}

void PopKeyboard::OnCreate() {
    // The field's send button is bound here with the return key, which only code can hear, so that both send alike.
    _desktopInputFieldSendButton->Clicked.Subscribe(this, &PopKeyboard::Send);
    _desktopInputFieldText->Submitted.Subscribe(this, [this](const std::string&) { Send(); });
}

void PopKeyboard::OnStart() {
    DesktopInputSetActive(false);
}

void PopKeyboard::OnDisable() {
    if (_keyboard && _keyboard->IsVisible()) _keyboard->Close();
    _isOpen = false;
}

void PopKeyboard::OpenKeyboard() {
    _isOpen = true;
    _keyboard = ScreenKeyboard::Open("", ScreenKeyboardType::Default, true, false);
}

// The text is trimmed on the keyboard itself, so that the player sees where the message ends. Done with nothing typed
// sends nothing, and the typing counts as still open.
void PopKeyboard::OnUpdate() {
    if (!_keyboard || _keyboard->Text().empty() || !_isOpen) return;
    // Held here: what hears the text may open the keyboard again.
    const std::shared_ptr<ScreenKeyboard> keyboard = _keyboard;
    if (CharacterLimit > 0) {
        std::u32string characters = DecodeUtf8(keyboard->Text());
        if (std::ssize(characters) > CharacterLimit) {
            characters.resize(static_cast<std::size_t>(CharacterLimit));
            keyboard->SetText(EncodeUtf8(characters));
        }
    }
    if (keyboard->GetStatus() == ScreenKeyboard::Status::Done) {
        _isOpen = false;
        const std::string text = keyboard->Text();
        sendText.Invoke(*this, text);
        keyboard->SetText({});
    }
}

void PopKeyboard::OpenKeyboardEditor() {
    DesktopInputSetActive(true);
    _desktopInputFieldText->SetCharacterLimit(CharacterLimit > 0 ? CharacterLimit : 0);
    _desktopInputFieldText->Focus();
}

void PopKeyboard::DesktopInputSetActive(bool active) {
    if (Transform* parent = _desktopInputFieldText->GetTransform().Parent()) parent->GetSceneObject().SetActive(active);
}

bool PopKeyboard::IsDesktopInputActive() const {
    const Transform* parent = _desktopInputFieldText->GetTransform().Parent();
    return parent && parent->GetSceneObject().ActiveInHierarchy();
}

// As the keyboard's Done: an empty text sends nothing and the typing goes on; otherwise the text is handed on and the
// field emptied after it.
void PopKeyboard::Send() {
    const std::string text = _desktopInputFieldText->Text();
    if (text.empty()) return;
    _isOpen = false;
    sendText.Invoke(*this, text);
    _desktopInputFieldText->SetText({});
}

ChatItemObjectPool::Made ChatItemObjectPool::GetOrCreate(const Ref<ChatItemView>& itemTemplate, Transform& parent) {
    Made made;
    // A limit of 0 or less (a room configured without a history size) keeps every item rather than destroying from
    // an empty store.
    if (_maxItems > 0 && static_cast<int>(_objects.size()) >= _maxItems) {
        if (const Ref<SceneObject> oldest = _objects.front()) Destroy(*oldest);
        _objects.pop_front();
        made.droppedOldest = true;
    }
    made.item = Instantiate(itemTemplate, parent);
    if (made.item) _objects.push_back(&made.item->GetSceneObject());
    return made;
}

void ChatItemObjectPool::Clear() {
    while (!_objects.empty()) {
        if (const Ref<SceneObject> oldest = _objects.front()) Destroy(*oldest);
        _objects.pop_front();
    }
}

void ChatView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("chatNameText", _chatNameText);
    fields.Required("chatBlockingMessage", _chatBlockingMessage);
    fields.Required("mainBlockingImage", _mainBlockingImage);
    fields.Required("blockMessageText", _blockMessageText);
    fields.Required("appealButton", _appealButton);
    fields.Required("closeWarningButton", _closeWarningButton);
    fields.Required("codeOfConductButton", _codeOfConductButton);
    fields.Required("loadingBlocking", _loadingBlocking);
    fields.Required("inputButtonUi", _inputButtonUi);
    fields.Required("inputButtonLoadingUi", _inputButtonLoadingUi);
    fields.Required("inputButton", _inputButton);
    fields.Required("cooldownUi", _cooldownUi);
    fields.Required("cooldownText", _cooldownText);
    fields.Required("popKeyboard", _popKeyboard);
    fields.Required("chatMessageScroll", _chatMessageScroll);
    fields.Required("scrollContent", _scrollContent);
    fields.Required("messageItemViewReference", _messageItemViewReference);
    fields.Required("muteInfoBar", _muteInfoBar);
    fields.Required("muteMessage", _muteMessage);
    fields.Method("OnCloseWarningButtonClick", &ChatView::OnCloseWarningButtonClick);
    fields.Method("OpenAppealLink", &ChatView::OpenAppealLink);
    fields.Method("OpenCodeOfConductLink", &ChatView::OpenCodeOfConductLink);
    fields.Method("SendChatMessage", &ChatView::SendChatMessage);
}

void ChatView::OnCreate() {
    WindowView::OnCreate();
    _chatMessageScroll->Scrolled.Subscribe(this, [this](Vector2 position) {
        // At the bottom within a thousandth: a list laid out again may stop a hair above 0, and would then stop
        // following new messages though the player never scrolled it.
        if (!_autoScrolling) autoScroll = position.y <= 0.001F;
    });
    // The warning's three buttons, the input button, which opens the keyboard, and the keyboard's finished text, which
    // is sent, are bound in the layout.
}

void ChatView::OnDisable() {
    WindowView::OnDisable();
    _autoScrolling = false;
    _goToBottom.Stop();
    if (_cooldown) {
        _cooldown.Stop();
        HideCooldown();
    }
    _notConnectedTimer.Stop();
}

void ChatView::Setup(ChatUiSetupInfo setupInfo, const std::string& chatNameKey, const Sprite& mainBlockingSprite) {
    if (setupInfo.MarkMessageAsRead) _markMessagesAsRead = std::move(setupInfo.MarkMessageAsRead);
    if (setupInfo.SendChatMessage) _sendChatMessageEvent = std::move(setupInfo.SendChatMessage);
    _maxChatHistory = setupInfo.MaxChatHistory;
    // Set once for the view's whole life: held as a key, the title follows a change of the device's language, which the
    // game takes up as it resumes.
    _chatNameText->SetKey(chatNameKey);
    if (mainBlockingSprite) _mainBlockingImage->SetSprite(mainBlockingSprite);
    _popKeyboard->CharacterLimit = setupInfo.MessageCharacterLimit;
}

void ChatView::ClearChat() {
    ChatItemsPool().Clear();
    _chatItemsList.clear();
    _messagesCount = 0;
}

ChatItemObjectPool& ChatView::ChatItemsPool() {
    if (!_chatItemsPool) _chatItemsPool = std::make_unique<ChatItemObjectPool>(_maxChatHistory);
    return *_chatItemsPool;
}

void ChatView::RemoveOldest() {
    if (!_chatItemsList.empty()) _chatItemsList.erase(_chatItemsList.begin());
}

Ref<ChatItemView> ChatView::GetOrCreateItem() {
    const ChatItemObjectPool::Made made = ChatItemsPool().GetOrCreate(_messageItemViewReference, *_scrollContent);
    // The list holds what the pool holds: the item it destroyed goes from the list too.
    if (made.droppedOldest) RemoveOldest();
    if (!made.item) {
        Log::Error("Could not instantiate chat message");
        return {};
    }
    _chatItemsList.push_back(made.item);
    ++_messagesCount;
    made.item->SetBackgroundColor(_messagesCount);
    // Numbered so that an item can be told apart in the scene tree and found by the drive scripts.
    made.item->GetSceneObject().SetName("Message " + std::to_string(_messagesCount));
    core::KarvexUtils::ResetLocal(made.item->GetTransform());
    made.item->GetSceneObject().SetActive(true);
    if (IsActiveAndEnabled()) {
        _markMessagesAsRead();
        if (autoScroll) RestartGoToBottom();
    }
    return made.item;
}

void ChatView::AddNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                                const std::string& clanBadgeName, bool, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupNormalMessage(message, authorName, isLocalPlayer, timestamp, league, hasClan, clanName,
                                 clanBadgeName, std::move(openProfile));
    }
}

void ChatView::AddSystemMessage(std::string_view titleKey, std::string_view messageKey) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupSystemMessage(Localization::Get(titleKey), Localization::Get(messageKey));
        // The notice stays at the top of the list for as long as the room is shown, across a change of the device's
        // language that the game takes up as it resumes: like the room's title, it keeps its keys.
        item->FollowSystemMessageKeys(titleKey, messageKey);
    }
}

void ChatView::MessagesOpen() {
    _markMessagesAsRead();
    ShowMessages();
    if (GetSceneObject().ActiveInHierarchy() && autoScroll) RestartGoToBottom();
}

// Each restart starts its routine only on an active view: the engine runs no routine on an inactive object, and
// the next showing starts what it needs again.
void ChatView::RestartGoToBottom() {
    _goToBottom.Stop();
    if (IsActiveAndEnabled()) _goToBottom = StartRoutine(GoToBottom(this));
}

Routine ChatView::GoToBottom(Ref<ChatView> self) {
    co_await EndOfFrame();
    if (!self) co_return;
    self->_autoScrolling = true;
    self->_chatMessageScroll->SetDraggable(false);
    const float initial = self->_chatMessageScroll->NormalizedPosition().y;
    constexpr float end = 0;
    constexpr float totalTime = 0.3F;
    float elapsedTime = 0;
    float percentage = 0;
    // The list settles at the first frame that finds the time run out, the frame after its last step.
    while (percentage < 1) {
        elapsedTime += Time::DeltaTime();
        percentage = elapsedTime / totalTime;
        self->_chatMessageScroll->SetNormalizedPosition(
            {0, std::clamp(initial + (end - initial) * percentage, 0.0F, 1.0F)});
        co_await NextFrame();
        if (!self) co_return;
    }
    self->_chatMessageScroll->SetNormalizedPosition({0, 0});
    self->_chatMessageScroll->SetDraggable(true);
    self->_autoScrolling = false;
}

void ChatView::SetWarningButtons(bool shown) {
    SetActive(_appealButton, shown);
    SetActive(_closeWarningButton, shown);
    SetActive(_codeOfConductButton, shown);
}

void ChatView::ShowLoading() {
    _chatBlockingMessage->SetActive(true);
    _blockMessageText->SetText(Localization::Get(chatTryToConnectKey));
    SetWarningButtons(false);
    _loadingBlocking->SetActive(true);
    _inputButtonUi->SetActive(false);
    _inputButtonLoadingUi->SetActive(false);
}

void ChatView::SetupError(const std::string& message) {
    _chatBlockingMessage->SetActive(true);
    _blockMessageText->SetText(message);
    SetWarningButtons(false);
    _loadingBlocking->SetActive(false);
    _inputButtonUi->SetActive(false);
    _inputButtonLoadingUi->SetActive(false);
}

void ChatView::SetupClosableWarning(const std::string& message) {
    _chatBlockingMessage->SetActive(true);
    _blockMessageText->SetText(message);
    SetWarningButtons(true);
    _loadingBlocking->SetActive(false);
    _inputButtonUi->SetActive(false);
    _inputButtonLoadingUi->SetActive(false);
}

void ChatView::ShowMessages() {
    _notConnectedTimer.Stop();
    _chatBlockingMessage->SetActive(false);
    SetWarningButtons(false);
    _inputButtonLoadingUi->SetActive(false);
    _inputButton->SetInteractable(true);
}

void ChatView::ShowError() {
    SetupError(Localization::Get(chatNotConnectedKey));
}

void ChatView::ShowPermanentBannedError() {
    SetupError(Localization::Get("ChatPermanentBannedMessage"));
}

void ChatView::ShowBannedError(TimeSpan timeLeft) {
    SetupError(
        Localization::Format("ChatBannedMessage", ui::WidgetUtils::FormatTimeSpanByBiggestUnit(timeLeft, false)));
    RestartBanRoutine(timeLeft);
}

void ChatView::SetupMuted(TimeSpan timeLeft) {
    _muteInfoBar->SetActive(true);
    _inputButtonUi->SetActive(false);
    RestartMuteRoutine(timeLeft);
}

void ChatView::SetupNotMuted() {
    _muteInfoBar->SetActive(false);
    _inputButtonUi->SetActive(true);
}

// The countdowns read the trusted clock, as the room's own timers do: against the device's clock, which the player
// may set, they would reach zero before or after the room lifts the mute or the ban.
void ChatView::RestartMuteRoutine(TimeSpan timeLeft) {
    _muteRoutine.Stop();
    if (IsActiveAndEnabled()) _muteRoutine = StartRoutine(MuteCountdown(this, timeLeft));
}

void ChatView::RestartBanRoutine(TimeSpan timeLeft) {
    _banRoutine.Stop();
    if (IsActiveAndEnabled()) _banRoutine = StartRoutine(BanCountdown(this, timeLeft));
}

namespace {

/// The time left, in its biggest unit; false once it has run out.
bool CountDown(Label& label, std::string_view key, DateTime until) {
    const TimeSpan remaining = until - core::TrustedClock::UtcNow();
    const std::string text = Localization::Format(key, ui::WidgetUtils::FormatTimeSpanByBiggestUnit(remaining, false));
    // Written only when it changes: an hour or more reads the same for many frames.
    if (label.Text() != text) label.SetText(text);
    return remaining.TotalSeconds() >= 1;
}

}  // namespace

// A countdown goes on to the end, also past the hour: a two-hour mute that said "2 hours" to the last minute would
// tell the player nothing true.
// Each countdown holds the view weakly across its frames, so it looks again after each wait.
Routine ChatView::MuteCountdown(Ref<ChatView> self, TimeSpan timeSpan) {
    const DateTime muteDate = core::TrustedClock::UtcNow() + timeSpan;
    while (self && CountDown(*self->_muteMessage, "ChatMutedMessage", muteDate)) co_await NextFrame();
    if (self) self->_muteRoutine.Stop();
}

Routine ChatView::BanCountdown(Ref<ChatView> self, TimeSpan timeSpan) {
    const DateTime banDate = core::TrustedClock::UtcNow() + timeSpan;
    while (self) {
        const bool running = CountDown(*self->_blockMessageText, "ChatBannedMessage", banDate);
        self->SetWarningButtons(false);
        if (!running) {
            self->_banRoutine.Stop();
            co_return;
        }
        co_await NextFrame();
    }
}

void ChatView::OnDisconnected() {
    ClearChat();
    ShowError();
}

void ChatView::OnUnsubscribed() {
    ClearChat();
    ShowError();
}

void ChatView::OnSubscriptionFailed() {
    ShowError();
}

void ChatView::ShowMessageBlockedByModerationServicesWarning(const std::string& messageId,
                                                             const std::string& blockedReason) {
    const std::scoped_lock lock(_shownWarningForMessagesIdsLock);
    if (std::ranges::find(_shownWarningForMessagesIds, messageId) != _shownWarningForMessagesIds.end()) return;
    _shownWarningForMessagesIds.push_back(messageId);
    SetupClosableWarning(blockedReason + ".\n" + Localization::Get("ChatFollowCodeOfConduct"));
}

bool ChatView::IsShowingWarning() const {
    return _closeWarningButton && _closeWarningButton->GetSceneObject().ActiveInHierarchy() &&
           _closeWarningButton->IsActiveAndEnabled();
}

void ChatView::ShowLoadingOrWaitForError() {
    ShowLoading();
    if (!IsNotConnectedTimerPending()) StartNotConnectedTimer(10);
}

bool ChatView::IsNotConnectedTimerPending() const {
    return _notConnectedTimer.IsRunning();
}

void ChatView::StartNotConnectedTimer(float seconds) {
    // An inactive view runs no routine; the controller's next showing decides the state again.
    if (IsActiveAndEnabled()) _notConnectedTimer = StartRoutine(NotConnectedTimer(this, seconds));
}

// The view is held weakly across the wait.
Routine ChatView::NotConnectedTimer(Ref<ChatView> self, float seconds) {
    co_await Seconds(seconds);
    if (self) self->ShowError();
}

void ChatView::SendChatMessage(const std::string& text) {
    _sendChatMessageEvent(text);
}

void ChatView::OnMessageSent() {
    _inputButtonLoadingUi->SetActive(true);
    _inputButton->SetInteractable(false);
}

void ChatView::OnMessageSentResponse() {
    _inputButtonLoadingUi->SetActive(false);
    UpdateInputButtonInteraction();
}

void ChatView::UpdateInputButtonInteraction() {
    _inputButton->SetInteractable(!_cooldownUi->ActiveSelf() && !_inputButtonLoadingUi->ActiveSelf());
}

void ChatView::StartMessageCooldown(float seconds) {
    _cooldown.Stop();
    if (IsActiveAndEnabled()) _cooldown = StartRoutine(Cooldown(this, seconds));
}

void ChatView::HideCooldown() {
    _cooldownUi->SetActive(false);
}

Routine ChatView::Cooldown(Ref<ChatView> self, float seconds) {
    self->_cooldownUi->SetActive(true);
    self->UpdateInputButtonInteraction();
    while (self) {
        if (seconds < 0) {
            self->HideCooldown();
            // Forgotten once ended: a handle stays set after its routine, and would read as a cooldown still started.
            self->_cooldown.Stop();
            self->UpdateInputButtonInteraction();
            co_return;
        }
        self->_cooldownText->SetText(
            fmt::format("{}{}", static_cast<int>(seconds), Localization::Get("SecondsAbbreviation")));
        seconds -= Time::DeltaTime();
        co_await NextFrame();
    }
}

void ChatView::OnCloseWarningButtonClick() {
    PlayButtonSound();
    _inputButtonUi->SetActive(true);
    ShowMessages();
}

void ChatView::OpenAppealLink() {
    PlayButtonSound();
    Device::OpenUrl(app::App::AppealURL());
}

void ChatView::OpenCodeOfConductLink() {
    PlayButtonSound();
    Device::OpenUrl(app::App::CodeOfConductURL());
}

void ClanChatView::Describe(Fields& fields) {
    ChatView::Describe(fields);
    fields.Required("clanInfoBar", _clanInfoBar);
    fields.Required("clanBadgeImage", _clanBadgeImage);
    fields.Required("clanNameLabel", _clanNameLabel);
    fields.Required("clanMemberCount", _clanMemberCount);
    fields.Required("clanTotalPoints", _clanTotalPoints);
    fields.Required("findClanButton", _findClanButton);
}

void ClanChatView::SetupClanChat(std::function<void()> openClanSearch) {
    _openClanSearch = std::move(openClanSearch);
    _findClanButton->Clicked.Clear();
    _findClanButton->Clicked.Subscribe(this, [this] {
        if (_openClanSearch) _openClanSearch();
    });
}

void ClanChatView::SetupClanInfoBar(const std::string& clanName, const std::string& clanEmblem, int membersCount,
                                    int pvpScore) {
    _clanInfoBar->SetActive(true);
    const std::optional<Sprite> badge = clans::ClanBadgeFactory::GetClanSprite(clanEmblem);
    // A clan without an emblem has no picture: its badge is hidden rather than drawn as a blank square.
    _clanBadgeImage->GetSceneObject().SetActive(badge.has_value());
    if (badge) _clanBadgeImage->SetSprite(*badge);
    // A clan's name is what a player wrote: shown as it stands, never read as markup.
    _clanNameLabel->SetMarkup(false);
    _clanNameLabel->SetText(localization::NameForDisplay(clanName));
    _clanMemberCount->SetText(localization::Number(membersCount) + "/50");
    // Written in decimal, and grouped as the game writes every quantity on screen: a squad's points pass 999.
    _clanTotalPoints->SetText(localization::Number(pvpScore));
}

void ClanChatView::ShowFindClan() {
    SetActive(_findClanButton, true);
    HideClanInfoBar();
    SetupError(Localization::Get("ChatJoinSquadMessage"));
}

void ClanChatView::HideClanInfoBar() {
    _clanInfoBar->SetActive(false);
}

void ClanChatView::ShowRequestAnswer(const std::string& messageId, bool answer) {
    for (const Ref<ChatItemView>& item : ChatItemsList()) {
        if (item && item->MessageItemId() == messageId) item->ShowRequestAnswer(answer);
    }
}

void ClanChatView::AddJoinClanRequestMessage(const std::string& messageId, const std::string& authorName,
                                             bool isLocalPlayer, bool enableButtons, DateTime timestamp, int league,
                                             std::function<void()> acceptMembership,
                                             std::function<void()> denyMembership, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupJoinClanRequestMessage(messageId, Localization::Get("ClanChatJoinRequest"), authorName,
                                          isLocalPlayer, enableButtons, timestamp, league, std::move(acceptMembership),
                                          std::move(denyMembership), std::move(openProfile));
    }
}

void ClanChatView::AddMemberEnterClanMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp,
                                             int league, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupMemberEnterLeftClanMessage(Localization::Get("ChatJoinMessage"), authorName, isLocalPlayer,
                                              timestamp, league, true, std::move(openProfile));
    }
}

void ClanChatView::AddMemberLeftClanMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp,
                                            int league, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupMemberEnterLeftClanMessage(Localization::Get("ChatLeaveMessage"), authorName, isLocalPlayer,
                                              timestamp, league, false, std::move(openProfile));
    }
}

void ClanChatView::AddMemberRoleChangedMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp,
                                               int league, bool promoted, std::function<void()> openProfile) {
    // A promotion makes an official, a demotion a plain member again.
    const std::string role =
        clans::ClanUtils::GetLocalizedRole(promoted ? clans::ClanRoles::Official : clans::ClanRoles::Member);
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupMemberRoleChangedMessage(
            Localization::Format(promoted ? "ClanChatPromotedMsg" : "ClanChatDemotedMsg", role), authorName,
            isLocalPlayer, timestamp, league, std::move(openProfile));
    }
}

void ClanChatView::AddOwnerLeftMessage(const std::string& authorName, bool isLocalPlayer, DateTime timestamp,
                                       int league, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupMemberRoleChangedMessage(Localization::Get("ClanChatMsgNewOwner"), authorName, isLocalPlayer,
                                            timestamp, league, std::move(openProfile));
    }
}

void ClanChatView::AddNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                    DateTime timestamp, int league, bool, const std::string&, const std::string&, bool,
                                    std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupNormalMessage(message, authorName, isLocalPlayer, timestamp, league, false, {}, {},
                                 std::move(openProfile));
    }
}

void ClanChatView::ShowError() {
    ChatView::ShowError();
    SetActive(_findClanButton, false);
    HideClanInfoBar();
}

void ClanChatView::ShowLoading() {
    ChatView::ShowLoading();
    SetActive(_findClanButton, false);
    HideClanInfoBar();
}

void SquadWarsLiveEventChatView::AddNormalMessage(const std::string& message, const std::string& authorName,
                                                  bool isLocalPlayer, DateTime timestamp, int league, bool hasClan,
                                                  const std::string& clanName, const std::string& clanBadgeName,
                                                  bool warTeamA, std::function<void()> openProfile) {
    if (const Ref<ChatItemView> item = GetOrCreateItem()) {
        item->SetupWarMessage(message, authorName, isLocalPlayer, timestamp, league, hasClan, clanName, clanBadgeName,
                              warTeamA, std::move(openProfile));
    }
}

}  // namespace karvex::chat
