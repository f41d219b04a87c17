#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/tracked.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/chat/chat_config.h"

namespace karvex::ui {
class WindowView;
}  // namespace karvex::ui

namespace karvex::profilehub {
class PlayerProfileInfoPopupViewController;
}

namespace karvex::clans {
class ClanInfoFull;
class ClanPlayerDataFull;
enum class ClanEmblem;
enum class ClanRoles;
}  // namespace karvex::clans

namespace karvex::chat {

class Chat;
class ChatAnalytics;
class ChatView;
class ClanChatInfo;
class ClanChatView;
class ReportPlayerStep1Popup;
class ReportPlayerStep2Popup;
struct ChatMessage;
struct ReportData;

/// Drives one room's view: which state it shows, an item for each message, sending with the room's cooldown, the
/// author's profile and the two-step report.
class ChatViewController : public Tracked {
public:
    static constexpr std::string_view systemWelcomeTitleKey = "ChatFirstMessageTitle";
    static constexpr std::string_view systemWelcomeMessageKey = "ChatFirstMessageContent";

    ChatViewController(Chat* chat, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
                       ChatAnalytics& chatAnalytics, ChatView& view,
                       Ref<profilehub::PlayerProfileInfoPopupViewController> playerProfileInfoPopupViewController,
                       ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
                       ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup);
    ~ChatViewController() override;

    virtual void Show();
    virtual void Dismiss();
    ChatsData::ChatId GetChatId() const { return _id; }

    void SetupMessagesAndErrors();
    void ShowMessage();
    void OnHistoryReceived(const std::vector<ChatMessage>& messages);
    virtual void OnMessageReceived(const ChatMessage& message);
    virtual void OnUnsubscribed();
    void OnSubscriptionFailed();
    void ShowPermanentBannedError();
    void ShowBannedError();

    void OnSendChatMessage(const std::string& message);
    int CooldownSecondsLeft() const;
    std::string MessageCooldownPrefsKey() const;

    void OpenProfilePopup(const ChatMessage& message);
    void OnReportClick(const std::string& publicId, const std::string& playerName);
    /// Each step's popup lets go of this controller once it is dismissed.
    void OnReportPlayerStep1PopupDismiss(ui::WindowView& window);
    void ContinuePlayerReportFromStep1ToStep2(const ReportData& reportData);
    void OnReportPlayerStep2PopupDismiss(ui::WindowView& window);
    void ProcessPlayerReport(const ReportData& reportData, const std::string& reportMotivation);

protected:
    void Subscribe();
    void Unsubscribe();

    /// The squad and war rooms come from their holders, whose room may be unset (null for no room), so each use
    /// checks it.
    Ref<Chat> _chat;
    /// The view is the window's and goes with it when the scene is unloaded, which a room event or the destructor's
    /// unsubscription may follow; so each use checks it.
    Ref<ChatView> _view;
    ChatAnalytics& _chatAnalytics;
    /// The profile card goes with the menus' popups; a tap after they have gone opens nothing.
    Ref<profilehub::PlayerProfileInfoPopupViewController> _playerProfileInfoPopupViewController;
    ui::LazyViewReference<ReportPlayerStep1Popup> _reportPlayerStep1Popup;
    ui::LazyViewReference<ReportPlayerStep2Popup> _reportPlayerStep2Popup;
    ChatsData::ChatId _id;
    int _messageCooldownInSeconds = 0;
    DateTime _lastMessageSentDateTime;
    std::string _reportMessage;
};

/// The clan room's screen: the clan's bar, the way to a clan for a player without one, and the clan's own events.
class ClanChatViewController : public ChatViewController {
public:
    /// The clans service's record of the local player; null without the service.
    static const clans::ClanPlayerDataFull* ClanPlayer();
    /// The full record of the player's clan; null without it.
    static const clans::ClanInfoFull* ClanInfo();

    /// The player's clan as the clans service knows it; each answers its empty value where a record is missing.
    struct Clan {
        /// Both the player's record and his clan's are there.
        static bool IsReady();
        static std::string Name();
        static clans::ClanEmblem Emblem();
        static int NumMembers();
        /// Never below 0.
        static int PvpScore();
        static clans::ClanRoles PlayerRole();
        static bool AutoJoin();
        static bool IsMember(const std::string& id);
    };

    ClanChatViewController(ClanChatInfo& chatInfo, const ChatsData::ChatData& chatData, const ChatConfig::Chat& config,
                           ChatAnalytics& chatAnalytics, ClanChatView& view,
                           Ref<profilehub::PlayerProfileInfoPopupViewController> playerProfileInfoPopupViewController,
                           ui::LazyViewReference<ReportPlayerStep1Popup> reportPlayerStep1Popup,
                           ui::LazyViewReference<ReportPlayerStep2Popup> reportPlayerStep2Popup,
                           std::function<void()> openClanSearch);

    void Show() override;
    void Dismiss() override;
    void OnMessageReceived(const ChatMessage& message) override;
    void OnUnsubscribed() override;

    void SetupClanInfoBar();
    bool ShouldShowMembershipRequest(const std::string& publicId) const;
    void ShowApprovedOnMatchingRequestItem(const ChatMessage& message, bool approved);
    void MembershipCallback(const std::string& messageId, bool success);
    /// Reads the squad again after a member came or went, and shows its new count in the bar, which would otherwise
    /// keep the count of when the screen opened.
    void RefreshClanInfoBar();

private:
    /// The same view as the base's `_view`, as the clan room's view, and checked for the same reason.
    Ref<ClanChatView> _clanView;
    Ref<ClanChatInfo> _chatInfo;
    bool _refreshingClanInfo = false;
};

}  // namespace karvex::chat
