/*
 * Lays out one entry of a chat room's list from a shared set of widgets: the Setup methods fill
 * them and switch parts on and off to suit the kind of entry. The player kinds begin with
 * SetPlayerLine, for name, time, league and profile click, and add a message, a join request or a
 * clan event's notice; a system message goes without that line. RelativeTimeLabel shows the time
 * and rewrites it once a minute until it is an hour old. Clan names and event notices share one
 * label, and clan badges and event icons one image.
 */
#include "game/chat/ui/chat_item_view.h"

#include "engine/routines/waits.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/game_countries.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/ui/league_info_popup.h"

namespace karvex::chat {

using localization::Localization;

KARVEX_COMPONENT(RelativeTimeLabel);
KARVEX_COMPONENT(ChatItemView);

const Color ChatItemView::chatItemBackgroundColor[2] = {{0.2F, 0.2F, 0.2F, 1}, {0.13F, 0.13F, 0.13F, 1}};

void RelativeTimeLabel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("timeFormat", _timeFormat);
}

// Until SetTimeStamp is called the stamp is the moment of creation, which RelativeDescriptiveTime
// renders as an empty text for the first minute.
void RelativeTimeLabel::OnCreate() {
    _label = GetComponent<Label>();
    _timeStamp = core::DeviceLocalNow();
}

// The routine is started over because one that is waiting would show the old stamp for up to a
// minute, and one that ended when its stamp passed an hour would not show the new one at all. On
// an inactive label only the stamp is stored; OnEnable starts the routine later.
void RelativeTimeLabel::SetTimeStamp(DateTime timeStamp) {
    _timeStamp = timeStamp;
    Restart();
}

void RelativeTimeLabel::OnEnable() {
    Restart();
}

void RelativeTimeLabel::OnDisable() {
    _updateLabelRoutine.Stop();
}

void RelativeTimeLabel::Restart() {
    _updateLabelRoutine.Stop();
    if (IsActiveAndEnabled()) _updateLabelRoutine = StartRoutine(UpdateLabel(this));
}

// Static, with a Ref to the label instead of this, since the label may be destroyed during a wait;
// the loop condition tests the Ref after each one.
Routine RelativeTimeLabel::UpdateLabel(Ref<RelativeTimeLabel> self) {
    while (self) {
        self->_label->SetText(self->RelativeDescriptiveTime(self->_timeStamp));
        // The text is set before this test, so an older message still gets its text once. Hours()
        // is what is left over after whole days, 0 to 23: for a message exactly 24 hours old it is
        // 0, which is why Days() is tested too.
        const TimeSpan elapsed = core::DeviceLocalNow() - self->_timeStamp;
        if (elapsed.Days() >= 1 || elapsed.Hours() >= 1) co_return;
        co_await Seconds(60);
    }
}

// Goes from the coarsest unit down: 11 days give the formatted date, 2 to 10 days a count, 1 day
// "yesterday", 90 minutes a count of 1 hour (1.5 is cut to 1), and 59 minutes a count of minutes.
// A day is 24 elapsed hours and not a calendar day: a message from 23:00 read at 01:00 is 2 hours
// old, not yesterday's.
std::string RelativeTimeLabel::RelativeDescriptiveTime(DateTime timestamp) const {
    const TimeSpan span = core::DeviceLocalNow() - timestamp;
    const int days = span.Days();
    if (days > 10) return timestamp.ToString(_timeFormat);
    if (days > 1) return Localization::Format("ChatTimeDaysAgo", days);
    if (days == 1) return Localization::Get("ChatTimeYesterday");
    const auto wholeHours = static_cast<int>(span.TotalHours());
    const auto wholeMinutes = static_cast<int>(span.TotalMinutes());
    // Under a minute the text is empty. A stamp ahead of the device's clock ends here as well, as
    // its negative span gives no count of 1 or more in any unit.
    if (wholeHours < 1 && wholeMinutes < 1) return {};
    if (wholeHours < 1) return Localization::Format("ChatTimeMinutesAgo", wholeMinutes);
    return Localization::Format("ChatTimeHoursAgo", wholeHours);
}

void ChatItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("background", _background);
    fields.Required("playerNameLine", _playerNameLine);
    fields.Required("playerNameLabel", _playerNameLabel);
    fields.Required("openPlayerProfileButton", _openPlayerProfileButton);
    fields.Required("leagueIcon", _leagueIcon);
    fields.Required("divisionIcon", _divisionIcon);
    fields.Required("relativeTimeLabel", _relativeTimeLabel);
    fields.Required("slashSeparator", _slashSeparator);
    fields.Required("clanInfo", _clanInfo);
    fields.Required("clanEmblem", _clanEmblem);
    fields.Required("clanNameLabel", _clanNameLabel);
    fields.Required("messageContentLine", _messageContentLine);
    fields.Required("textLabel", _textLabel);
    fields.Required("systemHeaderLine", _systemHeaderLine);
    fields.Required("systemTitle", _systemTitle);
    fields.Required("systemText", _systemText);
    fields.Required("requestButtons", _requestButtons);
    fields.Required("acceptButton", _acceptButton);
    fields.Required("denyButton", _denyButton);
    fields.Required("requestLabel", _requestLabel);
    fields.Required("requestAnswerLabel", _requestAnswerLabel);
    fields("playerInOutIcon", _playerInOutIcon);
}

// Even indexes take the first colour and odd ones the second. C++ keeps the sign in a remainder,
// so -3 % 2 is -1, outside the array; adding 2 and taking the remainder again gives 1.
void ChatItemView::SetBackgroundColor(int index) {
    _background->SetColor(chatItemBackgroundColor[((index % 2) + 2) % 2]);
}

void ChatItemView::SetPlayerName(const std::string& playerName, bool isLocalPlayer) {
    // The player's own name without its colours, in his colour; another's with its colours, bold and italics, and
    // nothing else of a tag.
    _playerNameLabel->SetMarkup(!isLocalPlayer);
    _playerNameLabel->SetText(isLocalPlayer ? localization::NameForDisplay(StripMarkup(playerName))
                                            : leaderboards::NameToRichText(playerName));
    _playerNameLabel->SetColor(isLocalPlayer ? currentPlayerNameColor : Color::White);
}

void ChatItemView::SetLeague(int league) {
    const pvp::PvpLeague ladder = pvp::LeagueOfLadder(league);
    const Ref<pvp::LeagueData> data = pvp::LeagueDataFactory::GetLeagueData(ladder);
    // The division symbol's line is shown, and its image enabled only when the league has a symbol (Master and
    // GrandMaster have none). A league number the game has no data for (an author without metadata reads as league 0)
    // hides the emblem rather than showing an empty frame.
    _divisionIcon->GetSceneObject().SetActive(true);
    // The data is empty for a league the game does not know, so it is tested before EmblemTexture
    // here and before leagueColor below, where white stands in.
    const bool hasEmblem = data && data->EmblemTexture();
    _leagueIcon->GetSceneObject().SetActive(hasEmblem);
    if (hasEmblem) _leagueIcon->SetSprite(data->EmblemTexture());
    const Sprite symbol = pvp::LeagueUtils::GetPvpLeagueDivisionSymbol(ladder);
    _divisionIcon->SetEnabled(static_cast<bool>(symbol));
    _divisionIcon->SetSprite(symbol);
    _divisionIcon->SetColor(data ? data->leagueColor : Color::White);
}

// Sets everything about the image that another kind of entry may have changed: a role change
// disables it, and a leave notice mirrors and tints it.
void ChatItemView::SetIcon(const Sprite& icon, Color tint, const Vector3& scale) {
    _clanEmblem->SetEnabled(true);
    _clanEmblem->SetSprite(icon);
    _clanEmblem->SetColor(tint);
    _clanEmblem->GetTransform().SetLocalScale(scale);
}

void ChatItemView::RegisterProfileClickListener(Action profileClick) {
    // Removes every subscriber of the button, so an entry set up again opens only the profile of
    // its present author and not the earlier ones too.
    _openPlayerProfileButton->Clicked.Clear();
    // The callback may be empty, and calling an empty std::function throws.
    _openPlayerProfileButton->Clicked.Subscribe(this, [profileClick = std::move(profileClick)] {
        if (profileClick) profileClick();
    });
}

void ChatItemView::ShowRequestAnswer(bool approved) {
    _requestButtons->SetActive(false);
    _requestAnswerLabel->GetSceneObject().SetActive(true);
    _requestAnswerLabel->SetText(Localization::Get(approved ? "Approved" : "Denied"));
}

// Writes the same label as SetNotice, so each of the two sets markup, text and colour: a notice
// would otherwise keep a clan's colour or have its text read as markup.
void ChatItemView::SetClanName(const std::string& clanName, Color color) {
    _clanNameLabel->SetMarkup(true);
    _clanNameLabel->SetText(leaderboards::NameToRichText(clanName));
    _clanNameLabel->SetColor(color);
}

void ChatItemView::SetNotice(const std::string& notice) {
    _clanNameLabel->SetMarkup(false);
    _clanNameLabel->SetText(notice);
    _clanNameLabel->SetColor(Color::White);
}

void ChatItemView::SetButtonsEnabled(bool enable) {
    _acceptButton->SetInteractable(enable);
    _denyButton->SetInteractable(enable);
}

void ChatItemView::SetPlayerLine(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                                 Action openProfile) {
    _systemHeaderLine->SetActive(false);
    _systemText->GetSceneObject().SetActive(false);
    _playerNameLine->SetActive(true);
    SetPlayerName(authorName, isLocalPlayer);
    // The object is switched on before the stamp is set, because SetTimeStamp starts the refresh
    // only on an active label. The stamp is converted because the label compares it with the
    // device's local time; a stamp left in UTC would make the age wrong by the zone's offset.
    _relativeTimeLabel->GetSceneObject().SetActive(true);
    _relativeTimeLabel->SetTimeStamp(timestamp.ToLocalTime());
    SetLeague(league);
    RegisterProfileClickListener(std::move(openProfile));
    // Only a join request carries an id, and SetupJoinClanRequestMessage sets it after this call.
    _messageItemId.clear();
}

void ChatItemView::SetMessage(const std::string& message, bool hasClan, const std::string& clanName,
                              const std::string& clanBadgeName, Color clanColor) {
    _messageContentLine->SetActive(true);
    _textLabel->GetSceneObject().SetActive(true);
    // The text is what another player typed: shown as it came, letter for letter, with no tag in it read as markup,
    // so that no message can restyle the room or hide itself.
    _textLabel->SetMarkup(false);
    _textLabel->SetText(localization::WrittenTextForDisplay(message));
    _clanInfo->SetActive(hasClan);
    if (hasClan) {
        SetClanName(clanName, clanColor);
        const std::optional<Sprite> badge = clans::ClanBadgeFactory::GetClanSprite(clanBadgeName);
        // An emblem name that the game has no badge for shows the clan without one, not an empty frame.
        _clanEmblem->GetSceneObject().SetActive(badge.has_value());
        if (badge) SetIcon(*badge, Color::White, {1, 1, 1});
    }
    _slashSeparator->SetActive(hasClan);
    _requestButtons->SetActive(false);
    _requestLabel->GetSceneObject().SetActive(false);
}

void ChatItemView::SetupNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                      DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                                      const std::string& clanBadgeName, Action openProfile) {
    SetPlayerLine(authorName, isLocalPlayer, timestamp, league, std::move(openProfile));
    SetMessage(message, hasClan, clanName, clanBadgeName, clanNameColorTint);
}

void ChatItemView::SetupWarMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                   DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                                   const std::string& clanBadgeName, bool teamA, Action openProfile) {
    SetPlayerLine(authorName, isLocalPlayer, timestamp, league, std::move(openProfile));
    SetMessage(message, hasClan, clanName, clanBadgeName, teamA ? teamAColor : teamBColor);
}

void ChatItemView::SetupSystemMessage(const std::string& title, const std::string& message) {
    _systemHeaderLine->SetActive(true);
    _systemTitle->SetText(title);
    _messageContentLine->SetActive(false);
    _systemText->GetSceneObject().SetActive(true);
    _systemText->SetText(message);
    _textLabel->GetSceneObject().SetActive(false);
    _playerNameLine->SetActive(false);
    _relativeTimeLabel->GetSceneObject().SetActive(false);
    // SetLeague switches this object on again when the entry next shows a player.
    _divisionIcon->GetSceneObject().SetActive(false);
    _clanInfo->SetActive(false);
    _requestButtons->SetActive(false);
    _requestLabel->GetSceneObject().SetActive(false);
    _openPlayerProfileButton->Clicked.Clear();
    _messageItemId.clear();
}

// Sets keys only and switches nothing on, so the entry has to be laid out by SetupSystemMessage
// for the two labels to be seen.
void ChatItemView::FollowSystemMessageKeys(std::string_view titleKey, std::string_view messageKey) {
    _systemTitle->SetKey(std::string(titleKey));
    _systemText->SetKey(std::string(messageKey));
}

void ChatItemView::SetupJoinClanRequestMessage(const std::string& messageId, const std::string& requestMessage,
                                               const std::string& authorName, bool isLocalPlayer, bool enableButtons,
                                               DateTime timestamp, int league, Action onAcceptRequest,
                                               Action onDenyRequest, Action openProfile) {
    SetPlayerLine(authorName, isLocalPlayer, timestamp, league, std::move(openProfile));
    _messageContentLine->SetActive(true);
    _textLabel->GetSceneObject().SetActive(false);
    _clanInfo->SetActive(false);
    _slashSeparator->SetActive(false);
    _requestButtons->SetActive(true);
    _requestLabel->GetSceneObject().SetActive(true);
    _requestLabel->SetText(requestMessage);
    _requestAnswerLabel->GetSceneObject().SetActive(false);
    SetButtonsEnabled(enableButtons);
    if (enableButtons) {
        _acceptButton->Clicked.Clear();
        _acceptButton->Clicked.Subscribe(this, [accept = std::move(onAcceptRequest)] {
            if (accept) accept();
        });
        _denyButton->Clicked.Clear();
        _denyButton->Clicked.Subscribe(this, [deny = std::move(onDenyRequest)] {
            if (deny) deny();
        });
    }
    // Has to come after SetPlayerLine, which clears the id.
    _messageItemId = messageId;
}

void ChatItemView::SetupMemberEnterLeftClanMessage(const std::string& message, const std::string& authorName,
                                                   bool isLocalPlayer, DateTime timestamp, int league, bool enterAction,
                                                   Action openProfile) {
    SetPlayerLine(authorName, isLocalPlayer, timestamp, league, std::move(openProfile));
    // The notice is on the name line: the item has no message line.
    _messageContentLine->SetActive(false);
    _textLabel->GetSceneObject().SetActive(true);
    _textLabel->SetText({});
    _clanInfo->SetActive(true);
    SetNotice(message);
    // SetMessage may have switched this object off for a clan whose emblem has no badge, and
    // SetIcon enables only the image on it.
    _clanEmblem->GetSceneObject().SetActive(true);
    // A leave shows the join icon mirrored left to right.
    SetIcon(_playerInOutIcon, enterAction ? playerJoinColor : playerLeaveColor,
            enterAction ? Vector3{1, 1, 1} : Vector3{-1, 1, 1});
    _slashSeparator->SetActive(false);
    _requestButtons->SetActive(false);
    _requestLabel->GetSceneObject().SetActive(false);
}

void ChatItemView::SetupMemberRoleChangedMessage(const std::string& message, const std::string& authorName,
                                                 bool isLocalPlayer, DateTime timestamp, int league,
                                                 Action openProfile) {
    SetPlayerLine(authorName, isLocalPlayer, timestamp, league, std::move(openProfile));
    _messageContentLine->SetActive(false);
    _clanInfo->SetActive(true);
    SetNotice(message);
    // Disables the image and not its object; SetIcon enables it again for the next badge or icon.
    _clanEmblem->SetEnabled(false);
    _slashSeparator->SetActive(false);
    _requestButtons->SetActive(false);
    _requestLabel->GetSceneObject().SetActive(false);
    _requestAnswerLabel->GetSceneObject().SetActive(false);
}

}  // namespace karvex::chat
