/*
 * Drives a chat room's view from the room's signals, and the room from what the player does in the
 * view. Showing binds the handlers, picks one state (banned, messages or connecting) and replays
 * the history through the same path that live messages take; dismissing unbinds them. Sending
 * passes through a per-room cooldown whose start is kept in the preferences. Tapping an author
 * leads from the profile popup through two report popups to a mute, a report or both. The clan
 * variant reuses all this, turns membership notices into items of their own, and offers a clan
 * search to a player without a clan.
 */
#include "game/chat/ui/chat_view_controller.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/preference_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/chat/chat.h"
#include "game/chat/chat_analytics.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_message.h"
#include "game/chat/ui/chat_view.h"
#include "game/chat/ui/report_popups.h"
#include "game/clans/service/clans_interactor.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::chat {

using app::App;
using localization::Localization;

namespace {

// Empty while the app is not up. The message handlers test `App::IsValid()` before they compare
// with it, so an empty id is not matched against an author there.
std::string LocalPublicId() {
    return App::IsValid() ? App::PvpManager().Player().publicId : std::string();
}

// Null until the service is registered, so each caller tests the result. It is looked up anew each
// time rather than kept, which lets a service that arrives after this controller be found.
clans::ClansInteractor* ClansService() {
    return app::Holdings::Find<clans::ClansInteractor>();
}

}  // namespace

ChatViewController::ChatViewController(Chat* chat, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
                                       ChatAnalytics& chatAnalytics, ChatView& view,
                                       Ref<profilehub::PlayerProfileInfoPopupViewController> profilePopup,
                                       ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
                                       ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup)
    : _chat(chat),
      _view(&view),
      _chatAnalytics(chatAnalytics),
      _playerProfileInfoPopupViewController(std::move(profilePopup)),
      _reportPlayerStep1Popup(std::move(reportPlayerStep1Popup)),
      _reportPlayerStep2Popup(std::move(reportPlayerStep2Popup)),
      _id(chatData.id),
      _messageCooldownInSeconds(config.MessageCooldownInSeconds) {
    view.autoScroll = true;
    // With nothing stored the date is `MinValue`, so the elapsed time is huge and the first
    // message may be sent at once. The key is built from `_chat`, which the initializer list has
    // already set.
    _lastMessageSentDateTime = core::KarvexUtils::PlayerPrefsGetDate(MessageCooldownPrefsKey(), DateTime::MinValue());
    ChatView::ChatUiSetupInfo setup{
        .MarkMessageAsRead = Guard(this,
                                   [this] {
                                       if (_chat) _chat->MarkMessagesAsRead();
                                   }),
        .SendChatMessage = Guard(this, &ChatViewController::OnSendChatMessage),
        // Without a room (one the chat service could not give) the limits come from its configuration block.
        .MaxChatHistory = chat ? chat->MaxChatHistory() : config.NumberOfMessagesDisplayed,
        .MessageCharacterLimit = chat ? chat->MessageCharacterLimit() : config.MessageCharacterLimit,
    };
    view.Setup(std::move(setup), chatData.chatNameKey, chatData.mainBlockingSprite);
}

// The room is handed in, not made here, so its signals may still fire once this object is gone; a
// handler left bound would then run on a destroyed controller.
ChatViewController::~ChatViewController() {
    Unsubscribe();
}

// Starts with the room's name, so a message sent in one room does not hold up another. A change to
// the key loses the cooldowns already stored under it.
std::string ChatViewController::MessageCooldownPrefsKey() const {
    return (_chat ? _chat->RoomName() : std::string()) + "ChatMessageCooldown";
}

// Binds without looking for handlers already there: called twice in a row, it would show each
// message twice. `Show` therefore calls `Unsubscribe` first. Each signal bound here must also
// stand in that method's list.
void ChatViewController::Subscribe() {
    if (!_chat || !_view) return;
    Chat& chat = *_chat;
    ChatView& view = *_view;
    chat.Disconnected.Subscribe(this, [this] {
        if (_view) _view->OnDisconnected();
    });
    chat.SubscriptionFailed.Subscribe(this, &ChatViewController::OnSubscriptionFailed);
    chat.Unsubscribed.Subscribe(this, [this] { OnUnsubscribed(); });
    chat.Subscribed.Subscribe(this, &ChatViewController::SetupMessagesAndErrors);
    chat.HistoryReceived.Subscribe(this, &ChatViewController::OnHistoryReceived);
    chat.MessageReceived.Subscribe(this, [this](const ChatMessage& message) { OnMessageReceived(message); });
    chat.MessageSent.Subscribe(this, [&view] { view.OnMessageSent(); });
    chat.MessageSentSuccessful.Subscribe(this, [&view] { view.OnMessageSentResponse(); });
    chat.MessageSentFail.Subscribe(this, [&view] { view.OnMessageSentResponse(); });
    chat.MuteTimerEnded.Subscribe(this, [&view] { view.SetupNotMuted(); });
    chat.BanTimerEnded.Subscribe(this, &ChatViewController::SetupMessagesAndErrors);
    // Silencing a player rebuilds the whole list from the room's history instead of picking items
    // out of it.
    chat.PlayerSilenced.Subscribe(this, &ChatViewController::ShowMessage);
}

// Harmless when nothing is bound. A signal bound in `Subscribe` but absent from this list would
// stay bound after a dismissal and gain one more handler at each showing.
void ChatViewController::Unsubscribe() {
    if (!_chat) return;
    Chat& chat = *_chat;
    for (SignalBase* signal : std::initializer_list<SignalBase*>{
             &chat.Disconnected, &chat.SubscriptionFailed, &chat.Unsubscribed, &chat.Subscribed, &chat.HistoryReceived,
             &chat.MessageReceived, &chat.MessageSent, &chat.MessageSentSuccessful, &chat.MessageSentFail,
             &chat.MuteTimerEnded, &chat.BanTimerEnded, &chat.PlayerSilenced}) {
        signal->UnsubscribeAll(this);
    }
}

void ChatViewController::Show() {
    if (!_view) return;
    _view->Show();
    // Shown again without a dismissal in between (the same tab chosen twice), each handler stays bound once.
    Unsubscribe();
    // Bound before the state is read below, so a change of the room that follows the reading still
    // reaches a handler.
    Subscribe();
    SetupMessagesAndErrors();
    // Picks up a cooldown begun before this showing, even by an earlier controller of the same
    // room, since the start time comes from the preferences.
    if (const int left = CooldownSecondsLeft(); left < 1) {
        _view->HideCooldown();
    } else {
        _view->StartMessageCooldown(static_cast<float>(left));
    }
    _chatAnalytics.ChatsRoomOpen(_chat ? _chat->RoomName() : std::string());
}

void ChatViewController::Dismiss() {
    if (_view) _view->GetSceneObject().SetActive(false);
    if (_chat) _chat->MarkMessagesAsRead();
    Unsubscribe();
}

// Chooses the one state to show, the strictest first: a permanent ban hides a timed one, and
// either hides the messages even if the room is subscribed. Run at each showing, when the
// subscription succeeds and when a ban's timer ends, so it reads everything afresh from the room.
void ChatViewController::SetupMessagesAndErrors() {
    // A room that the chat service could not give has nothing to connect to: it shows the not-connected error.
    if (!_chat || !_view) {
        if (_view) _view->ShowError();
        return;
    }
    if (_chat->IsPermanentBanned()) {
        ShowPermanentBannedError();
    } else if (_chat->IsBanned()) {
        ShowBannedError();
    } else if (_chat->IsSubscribed()) {
        ShowMessage();
    } else {
        _view->ShowLoading();
        // A wait already running is left alone. If this runs again 7 seconds into the wait, the
        // error still comes 10 seconds after the first call, not 17.
        if (!_view->IsNotConnectedTimerPending()) _view->StartNotConnectedTimer(10);
    }
}

// Uses `_view` unchecked, as `ShowBannedError` does with `_chat` too: both callers have tested the
// two before they get here.
void ChatViewController::ShowPermanentBannedError() {
    _view->SetupError(Localization::Get("ChatPermanentBannedMessage"));
}

// The server's end times are read against the trusted clock, which the room's own timers read: against the device's
// clock, which the player may set, the time shown would disagree with when the room lifts the ban or the mute.
void ChatViewController::ShowBannedError() {
    // Both sides must be in UTC. For a player two hours ahead of it, a ban that ends at 15:00
    // local time ends at 13:00 UTC; at 12:30 UTC that leaves 30 minutes, where subtracting from
    // the local time would give two and a half hours.
    _view->ShowBannedError(_chat->BanEndDate().ToUniversalTime() - core::TrustedClock::UtcNow());
}

// Rebuilds the list from nothing. It is cleared first because the whole history is added again
// below and would otherwise appear twice. A mute only changes the input side: a muted player still
// gets the messages.
void ChatViewController::ShowMessage() {
    if (!_chat || !_view) return;
    if (_chat->IsMuted()) {
        // Against the trusted clock, as the ban's time left is, and for the same reason.
        _view->SetupMuted(_chat->MutedEndDate().ToUniversalTime() - core::TrustedClock::UtcNow());
    } else {
        _view->SetupNotMuted();
    }
    _view->ClearChat();
    // The welcome goes in before the history, so it stands ahead of it in the list. It appears on
    // a first visit even if there are messages, and on any later one while the room is empty.
    if (!_chat->HasSeenChatOnce() || _chat->IsEmpty()) {
        _view->AddSystemMessage(systemWelcomeTitleKey, systemWelcomeMessageKey);
    }
    OnHistoryReceived(_chat->History());
    _view->MessagesOpen();
}

// Appends only. `ShowMessage` clears the list before calling it, while the room's own signal adds
// to what is already there.
void ChatViewController::OnHistoryReceived(const std::vector<ChatMessage>& messages) {
    // A copy: a handler may change the room's history.
    const std::vector<ChatMessage> shown = messages;
    for (const ChatMessage& message : shown) OnMessageReceived(message);
}

// Adds one authored message to the list, live or from the history. A message without a player is
// dropped, since the item needs a name and a profile to open.
void ChatViewController::OnMessageReceived(const ChatMessage& message) {
    if (!App::IsValid() || !message.player || !_view) return;
    std::string clanName;
    std::string clanBadgeName;
    // Means that the author's clan is the local player's own. It stays false for an author without
    // a clan and while the clans service is absent.
    bool warTeamA = false;
    if (message.clan) {
        clanName = message.clan->name;
        clanBadgeName = message.clan->metadata ? message.clan->metadata->emblem : std::string();
        if (const clans::ClansInteractor* service = ClansService()) {
            // Only a player in a clan has a side: without one, an author's clan that came without an id is not his.
            warTeamA = service->ClanPlayer().HasMembershipInClan() &&
                       message.clan->publicID == service->ClanPlayer().Clan().Id();
        }
    }
    const bool isLocalPlayer = message.player->publicID == LocalPublicId();
    // The callback holds its own copy of the message, because it runs when the item is tapped,
    // long after this reference has ended.
    _view->AddNormalMessage(message.message, message.player->name, isLocalPlayer, message.timestamp, message.League(),
                            message.clan.has_value(), clanName, clanBadgeName, warTeamA,
                            Guard(this, [this, message] { OpenProfilePopup(message); }));
    // Only the author is warned. A blocked message whose reason is empty or just spaces brings no
    // warning.
    if (isLocalPlayer && message.blocked && !Trim(message.blockedReason).empty()) {
        _view->ShowMessageBlockedByModerationServicesWarning(message.id, message.blockedReason);
    }
}

// Unlike `SetupMessagesAndErrors`, goes straight to the error without the loading state and its
// wait, as the attempt is already known to have failed. Bans are tested first so that the player
// sees the reason and not a plain connection error.
void ChatViewController::OnSubscriptionFailed() {
    if (!_chat || !_view) return;
    if (_chat->IsPermanentBanned()) {
        ShowPermanentBannedError();
    } else if (_chat->IsBanned()) {
        ShowBannedError();
    } else {
        _view->ShowError();
    }
}

void ChatViewController::OnUnsubscribed() {
    if (!_view) return;
    _view->ClearChat();
    _view->ShowError();
}

// Whole seconds, rounded up for display: with a cooldown of 5 and 2.3 seconds gone, 2.7 is cut to
// 2 and gives 3. Long after the last message the clamp gives -1 and the result is 0, which the
// callers take as free to send. The upper bound leaves room for the added 1 in an int.
int ChatViewController::CooldownSecondsLeft() const {
    // The stored date was taken from the device's local clock, so it must be read against that
    // same clock; a UTC reading would be off by the time zone.
    const double elapsed = (core::DeviceLocalNow() - _lastMessageSentDateTime).TotalSeconds();
    // Long past, or a date ahead of the clock, is held to what an int can count.
    const double left = std::clamp(_messageCooldownInSeconds - elapsed, -1.0, 1e9);
    return static_cast<int>(left) + 1;
}

// The view's send callback. A message that comes during the cooldown is dropped here, whatever the
// view's button shows.
void ChatViewController::OnSendChatMessage(const std::string& message) {
    if (!_chat) return;
    // A room without a cooldown stores no date and starts no countdown.
    if (_messageCooldownInSeconds == 0) {
        _chat->SendChatMessage(message);
        return;
    }
    if (CooldownSecondsLeft() > 0) return;
    // The cooldown counts from the attempt: it is recorded before the message goes out, and no
    // handler here takes it back if the sending fails.
    _lastMessageSentDateTime = core::DeviceLocalNow();
    core::KarvexUtils::PlayerPrefsSetDate(MessageCooldownPrefsKey(), _lastMessageSentDateTime);
    _chat->SendChatMessage(message);
    if (_view) _view->StartMessageCooldown(static_cast<float>(_messageCooldownInSeconds));
}

// Entry to the report path: profile popup, `OnReportClick`, first step, second step,
// `ProcessPlayerReport`. Taps are ignored while the view shows a warning.
void ChatViewController::OpenProfilePopup(const ChatMessage& message) {
    // The profile is the author's: a message without one (only items of authored messages call this) has none.
    if (!_view || _view->IsShowingWarning() || !message.player) return;
    _chatAnalytics.OpenProfilePopup(_chat ? _chat->RoomName() : std::string());
    if (!_playerProfileInfoPopupViewController) return;
    // The profile's controller forgets its listeners when its popup closes; a second tap on an author while the card
    // is still open keeps this room's one listener rather than adding another.
    _playerProfileInfoPopupViewController->ReportClicked.UnsubscribeAll(this);
    _playerProfileInfoPopupViewController->ReportClicked.Subscribe(this, &ChatViewController::OnReportClick);
    _playerProfileInfoPopupViewController->Show(message.player->publicID);
    // Kept until `ProcessPlayerReport` sends it, because the profile's signal carries only the
    // player's id and name. Opening another author's profile replaces it.
    _reportMessage = message.message;
}

// The handlers are bound before the popup is shown, so an answer or a dismissal cannot come ahead
// of them.
void ChatViewController::OnReportClick(const std::string& publicId, const std::string& playerName) {
    const Ref<ReportPlayerStep1Popup> popup = _reportPlayerStep1Popup.Value();
    if (!popup) return;
    // A report started again before the popup closed keeps one handler of each.
    popup->ContinuePlayerReportAction.UnsubscribeAll(this);
    popup->Dismissed.UnsubscribeAll(this);
    popup->ContinuePlayerReportAction.Subscribe(this, &ChatViewController::ContinuePlayerReportFromStep1ToStep2);
    popup->Dismissed.Subscribe(this, &ChatViewController::OnReportPlayerStep1PopupDismiss);
    popup->Show(publicId, playerName);
}

// The signal hands over the base window, so the cast is needed to reach the popup's own signal.
// Both bindings go, leaving none behind on a popup that may be shown again.
void ChatViewController::OnReportPlayerStep1PopupDismiss(ui::WindowView& window) {
    window.Dismissed.UnsubscribeAll(this);
    if (auto* popup = dynamic_cast<ReportPlayerStep1Popup*>(&window))
        popup->ContinuePlayerReportAction.UnsubscribeAll(this);
}

void ChatViewController::ContinuePlayerReportFromStep1ToStep2(const ReportData& reportData) {
    const Ref<ReportPlayerStep2Popup> popup = _reportPlayerStep2Popup.Value();
    if (!popup) return;
    // As for the first step: one handler of each, however often the step opens.
    popup->ContinuePlayerReportAction.UnsubscribeAll(this);
    popup->Dismissed.UnsubscribeAll(this);
    popup->ContinuePlayerReportAction.Subscribe(this, &ChatViewController::ProcessPlayerReport);
    popup->Dismissed.Subscribe(this, &ChatViewController::OnReportPlayerStep2PopupDismiss);
    popup->Show(reportData);
}

void ChatViewController::OnReportPlayerStep2PopupDismiss(ui::WindowView& window) {
    window.Dismissed.UnsubscribeAll(this);
    if (auto* popup = dynamic_cast<ReportPlayerStep2Popup*>(&window))
        popup->ContinuePlayerReportAction.UnsubscribeAll(this);
}

// The mute and the report are independent: with 24 hours chosen and no reason, the player is
// silenced and nothing is reported; with both set, both happen.
void ChatViewController::ProcessPlayerReport(const ReportData& reportData, const std::string& reportMotivation) {
    if (!_chat) return;
    if (reportData.MuteForHours) _chat->SilencePlayer(reportData.PlayerPublicId, *reportData.MuteForHours);
    if (reportData.ReportReason) {
        _chat->ReportPlayer(reportData.PlayerPublicId, std::string(EnumName(*reportData.ReportReason)),
                            reportMotivation, _reportMessage);
    }
}

// The base constructor runs first and sets up the common view, so the clan's part is added to a
// view already prepared. `_clanView` is the same view as the base's, kept under its own type for
// the clan's methods.
ClanChatViewController::ClanChatViewController(ClanChatInfo& chatInfo, const ChatsData::ChatData& chatData,
                                               const ChatConfig::Chat& config, ChatAnalytics& chatAnalytics,
                                               ClanChatView& view,
                                               Ref<profilehub::PlayerProfileInfoPopupViewController> profilePopup,
                                               ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
                                               ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup,
                                               std::function<void()> openClanSearch)
    : ChatViewController(chatInfo.Chat(), chatData, config, chatAnalytics, view, std::move(profilePopup),
                         std::move(reportPlayerStep1Popup), std::move(reportPlayerStep2Popup)),
      _clanView(&view),
      _chatInfo(&chatInfo) {
    view.SetupClanChat(std::move(openClanSearch));
}

// Without a clan the base's showing is skipped, so no room handlers are bound and no connection
// wait starts; only the search is offered.
void ClanChatViewController::Show() {
    if (!_clanView) return;
    _clanView->GetSceneObject().SetActive(true);
    if (!ClanChatInfo::HasClan()) {
        // The view is a window, and activating it is showing it, as the base's showing does too; the room's events
        // stay unregistered.
        _clanView->Show();
        _clanView->ShowFindClan();
        return;
    }
    ChatViewController::Show();
    if (ClansService()) {
        SetupClanInfoBar();
    } else {
        // The bar is filled in once the app's services exist; `Dismiss` drops this handler if the
        // player leaves before that.
        App::OnDependenciesConfigured().Subscribe(this, &ClanChatViewController::SetupClanInfoBar);
    }
}

void ClanChatViewController::Dismiss() {
    ChatViewController::Dismiss();
    if (App::IsValid()) App::OnDependenciesConfigured().UnsubscribeAll(this);
}

// Points into the service's data and owns nothing: use it at once, as the callers here do, and do
// not store it. `ClanInfo` below works the same way.
const clans::ClanPlayerDataFull* ClanChatViewController::ClanPlayer() {
    const clans::ClansInteractor* service = ClansService();
    return service ? &service->ClanPlayer() : nullptr;
}

const clans::ClanInfoFull* ClanChatViewController::ClanInfo() {
    const clans::ClansInteractor* service = ClansService();
    return service ? service->PlayerClanInfo().get() : nullptr;
}

// Both sources are needed because the bar draws on both: the name and score come from the player's
// data, the emblem and member count from the clan's. Each getter below falls back to an empty,
// zero, `None` or false value when its source is missing.
bool ClanChatViewController::Clan::IsReady() {
    return ClanPlayer() && ClanInfo();
}

std::string ClanChatViewController::Clan::Name() {
    return ClanPlayer() ? ClanPlayer()->Clan().Name() : std::string();
}

clans::ClanEmblem ClanChatViewController::Clan::Emblem() {
    return ClanInfo() ? ClanInfo()->Emblem : clans::ClanEmblem::None;
}

int ClanChatViewController::Clan::NumMembers() {
    return ClanInfo() ? ClanInfo()->MembersNum : 0;
}

int ClanChatViewController::Clan::PvpScore() {
    return ClanPlayer() ? ClanPlayer()->PvpScore() : 0;
}

// `None` while the player's data is missing, which leaves the buttons of a join request disabled.
clans::ClanRoles ClanChatViewController::Clan::PlayerRole() {
    return ClanPlayer() ? ClanPlayer()->role : clans::ClanRoles::None;
}

bool ClanChatViewController::Clan::AutoJoin() {
    return ClanInfo() && ClanInfo()->AutoJoin;
}

bool ClanChatViewController::Clan::IsMember(const std::string& id) {
    return ClanInfo() && ClanInfo()->IsMember(id);
}

// Does nothing until the view, the clan and both data sources are there, so it may be called early
// and repeated. It is reached from the showing, from the services' arrival and after each refresh.
void ClanChatViewController::SetupClanInfoBar() {
    if (!_clanView || !ClanChatInfo::HasClan() || !Clan::IsReady()) return;
    _clanView->SetupClanInfoBar(Clan::Name(), std::string(EnumName(Clan::Emblem())), Clan::NumMembers(),
                                Clan::PvpScore());
}

// Asks the service to read the clan again after someone enters or leaves, then redraws the bar.
// Calls made while a reading is under way are dropped, not queued: five notices in a row cause one
// request if the first is still unanswered.
void ClanChatViewController::RefreshClanInfoBar() {
    clans::ClansInteractor* service = ClansService();
    // The history's notices come together: one reading of the squad answers them all.
    if (_refreshingClanInfo || !service || !ClanChatInfo::HasClan()) return;
    _refreshingClanInfo = true;
    service->GetClanInfo(service->ClanPlayer().Clan().id,
                         Guard(this, [this](bool, const std::shared_ptr<clans::ClanInfoFull>&) {
                             // Cleared on failure as well as success, or one failed reading would
                             // block all later ones. The bar is then drawn from the service's own
                             // data, not from the callback's arguments.
                             _refreshingClanInfo = false;
                             SetupClanInfoBar();
                         }));
}

// False when the clan lets players in by itself, as the notice then means an entry, and when the
// applicant is already a member. Also false while the clan's data is missing, since neither can be
// told.
bool ClanChatViewController::ShouldShowMembershipRequest(const std::string& publicId) const {
    if (!App::IsValid() || !ClanChatInfo::HasClan() || publicId.empty() || !ClansService() || !ClanInfo()) {
        return false;
    }
    return !Clan::AutoJoin() && !Clan::IsMember(publicId);
}

// Sorts the room's messages by type and leaves normal ones to the base. A `MembershipCreated`
// notice becomes a request if the clan does not join players by itself and the applicant is not
// yet a member, an entry if it does, and nothing if the applicant has been let in since. Once the
// player has no clan, everything is dropped.
void ClanChatViewController::OnMessageReceived(const ChatMessage& message) {
    using Type = ChatMessage::ChatMessageType;
    if (!App::IsValid() || !ClanChatInfo::HasClan() || !message.player || !_clanView) return;
    const bool autoJoin = Clan::AutoJoin();
    const std::string& name = message.player->name;
    const bool isLocalPlayer = message.GetPublicIdIfPlayerExists() == LocalPublicId();
    const int league = message.League();
    const auto openProfile = Guard(this, [this, message] { OpenProfilePopup(message); });
    const Type type = message.Type();
    if (type == Type::MembershipCreated && ShouldShowMembershipRequest(message.player->publicID)) {
        // Every member sees the request, but its buttons work only for an official or the owner,
        // and not once the requestor is a member.
        const clans::ClanRoles role = Clan::PlayerRole();
        const std::string requestor = message.requestor ? message.requestor->publicID : std::string();
        const bool enable =
            (role == clans::ClanRoles::Official || role == clans::ClanRoles::Owner) && !Clan::IsMember(requestor);
        const std::string applicant = message.player->publicID;
        const std::string id = message.id;
        _clanView->AddJoinClanRequestMessage(
            id, name, isLocalPlayer, enable, message.timestamp, league,
            Guard(this,
                  [this, applicant, id] {
                      if (_chatInfo)
                          _chatInfo->AcceptRequest(applicant,
                                                   Guard(this, [this, id](bool s) { MembershipCallback(id, s); }));
                  }),
            Guard(this,
                  [this, applicant, id] {
                      // The answer is inverted because the item is told whether the player was let
                      // in: a denial that succeeds must be shown as false.
                      if (_chatInfo)
                          _chatInfo->DenyRequest(applicant,
                                                 Guard(this, [this, id](bool s) { MembershipCallback(id, !s); }));
                  }),
            openProfile);
        return;
    }
    // One entry, one item: with automatic joining the created notice is the entry and a later
    // approval is skipped; without it, the approval counts.
    if ((type == Type::MembershipApproved && !autoJoin) || (type == Type::MembershipCreated && autoJoin)) {
        _clanView->AddMemberEnterClanMessage(name, isLocalPlayer, message.timestamp, league, openProfile);
        ShowApprovedOnMatchingRequestItem(message, true);
        RefreshClanInfoBar();
        return;
    }
    if (type == Type::MemberLeft) {
        _clanView->AddMemberLeftClanMessage(name, isLocalPlayer, message.timestamp, league, openProfile);
        RefreshClanInfoBar();
        return;
    }
    // No refresh of the bar here: it shows the name, emblem, member count and score, and a change
    // of role alters none of them.
    if (type == Type::MemberPromoted || type == Type::MemberDemoted) {
        _clanView->AddMemberRoleChangedMessage(name, isLocalPlayer, message.timestamp, league,
                                               type == Type::MemberPromoted, openProfile);
        return;
    }
    if (type == Type::ClanOwnerLeft) {
        // The item names the new owner; a notice that names none has nobody to show, and is left out.
        if (!message.newOwner) return;
        // The league shown belongs to the new owner, like the name, and is 0 when the owner has no
        // metadata.
        const int ownerLeague = message.newOwner->metadata ? message.newOwner->metadata->league : 0;
        _clanView->AddOwnerLeftMessage(message.newOwner->name, isLocalPlayer, message.timestamp, ownerLeague,
                                       openProfile);
        return;
    }
    // Types not handled above end here unshown, among them a membership request that was not to be
    // displayed.
    if (type == Type::Normal) ChatViewController::OnMessageReceived(message);
}

// Marks the request that an entry notice settles. Nothing happens if the notice is not in the
// history or no earlier request by the same player is found.
void ClanChatViewController::ShowApprovedOnMatchingRequestItem(const ChatMessage& message, bool approved) {
    if (!_chat || !_clanView) return;
    const std::vector<ChatMessage>& history = _chat->History();
    const auto position = std::ranges::find(history, message.id, &ChatMessage::id);
    if (position == history.end()) return;
    const std::string applicant = message.GetPublicIdIfPlayerExists();
    // A reverse iterator made from `position` starts at the element before it, so the notice never
    // matches itself. With requests by one player at 0 and 2 and the approval at 3, the search
    // looks at 2 first and marks that one, leaving 0 alone.
    for (auto earlier = std::make_reverse_iterator(position); earlier != history.rend(); ++earlier) {
        if (earlier->Type() == ChatMessage::ChatMessageType::MembershipCreated &&
            earlier->GetPublicIdIfPlayerExists() == applicant) {
            _clanView->ShowRequestAnswer(earlier->id, approved);
            return;
        }
    }
}

// The flag is the answer the item shows, true for let in and false for turned away, and is passed
// on as it is.
void ClanChatViewController::MembershipCallback(const std::string& messageId, bool success) {
    if (_clanView) _clanView->ShowRequestAnswer(messageId, success);
}

// Losing the room can mean that the player has left the clan, so membership is tested again here
// and the search is offered after the error.
void ClanChatViewController::OnUnsubscribed() {
    if (!_clanView) return;
    _clanView->ClearChat();
    _clanView->ShowError();
    if (!ClanChatInfo::HasClan()) _clanView->ShowFindClan();
}

}  // namespace karvex::chat
