/*
 * Collects a report about another player at the end of a match and sends it to the server once.
 * The popup lists the reasons as radio buttons, keeps the send button off until one is chosen,
 * then closes and raises ReportSubmitted with the player and the reason. The presenter's
 * SendReport takes such a pair, and two sets of player ids keep a second report out. The feedback
 * popup shows a localized title and message.
 */
#include "game/pvp/hub/endmatch/end_match_report.h"

#include <utility>

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "game/chat/chat_handler.h"
#include "game/chat/ui/report_popups.h"
#include "game/pvp/hub/data/pvp_config_service.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaReportPlayerPopup);
KARVEX_COMPONENT(FeedbackPopup);

ArenaEndMatchReportPresenter::ArenaEndMatchReportPresenter(PvpClient& client, std::string matchId)
    : _client(client), _matchId(std::move(matchId)) {}

void ArenaEndMatchReportPresenter::SendReport(const ReportPlayerInfo& player, const std::string& reason) {
    // A row with an empty id (as the server's scores may give it) names nobody; a player is reported once, and a
    // second press while the first report is on its way sends nothing.
    if (player.PlayerID.empty() || _reportedPlayers.contains(player.PlayerID)) return;
    // The insert both tests and marks: `second` is false when the id was already there, which
    // means a report is still waiting for its answer.
    if (!_sending.insert(player.PlayerID).second) return;
    _client.ReportPlayer(_matchId, player.PlayerID, reason,
                         Guard(this,
                               [this, id = player.PlayerID] {
                                   // The id changes sets before the signal is raised, so a
                                   // listener that reads reportedPlayers() already finds it there.
                                   _sending.erase(id);
                                   _reportedPlayers.insert(id);
                                   ReportSentToServer();
                               }),
                         Guard(this, [this, id = player.PlayerID](const IErrorData&) {
                             // The id leaves `_sending` without entering `_reportedPlayers`, so
                             // the same player can be reported again after a failure.
                             _sending.erase(id);
                             ReportFailed();
                         }));
}

void ArenaReportPlayerPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("banMuteData", _banMuteData);
    fields.Required("playerNameLabel", _playerNameLabel);
    fields.Required("sendButton", _sendButton);
    fields.Required("cancelButton", _cancelButton);
    fields.Required("reasonTemplate", _reasonTemplate);
    fields.Required("reasons", _reasons);
}

void ArenaReportPlayerPopup::OnCreate() {
    PopupView::OnCreate();
    std::vector<std::string> labels;
    // The labels keep the order of BanInfos(), because Submit uses the index of the selected radio
    // button to look up the reason in that same list.
    for (const chat::BanMuteData::BanInfo& info : _banMuteData->BanInfos()) labels.push_back(info.LabelKey);
    chat::ReportPlayerStep1Popup::PopulateRadioGrid(_reasonTemplate, labels, _reasons->GetTransform(), *_reasons);
    _sendButton->Clicked.Subscribe(this, &ArenaReportPlayerPopup::Submit);
    _cancelButton->Clicked.Subscribe(this, [this] { Dismiss(); });
}

void ArenaReportPlayerPopup::Show(const ReportPlayerInfo& player) {
    _player = player;
    _playerNameLabel->SetText(EscapeMarkup(localization::NameForDisplay(player.PlayerName)));
    // Each report starts with no reason chosen.
    if (_reasons->Selected() >= 0) _reasons->OnRadioButtonClick(_reasons->Selected());
    _sendButton->SetInteractable(false);
    Show();
}

void ArenaReportPlayerPopup::OnUpdate() {
    // The choice is polled on every update, so the button follows the radio group in both
    // directions without a subscription to it.
    _sendButton->SetInteractable(_reasons->Selected() >= 0);
}

void ArenaReportPlayerPopup::Submit() {
    const int selected = _reasons->Selected();
    const auto& infos = _banMuteData->BanInfos();
    // With no reason chosen there is nothing to send.
    if (selected < 0 || selected >= static_cast<int>(infos.size())) return;
    const std::string reason(EnumName(infos[static_cast<std::size_t>(selected)].ReasonType));
    // A copy is taken because `_player` is overwritten by the next Show, which a listener of
    // ReportSubmitted could call while it still holds the reference.
    const ReportPlayerInfo player = _player;
    Dismiss();
    ReportSubmitted(player, reason);
}

void FeedbackPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("messageLabel", _messageLabel);
    fields.Required("okButton", _okButton);
}

void FeedbackPopup::OnCreate() {
    PopupView::OnCreate();
    _okButton->Clicked.Subscribe(this, [this] { Dismiss(); });
}

void FeedbackPopup::Show(const std::string& titleKey, const std::string& messageKey) {
    _titleLabel->SetText(Localization::Get(titleKey));
    _messageLabel->SetText(Localization::Get(messageKey));
    Show();
}

}  // namespace karvex::pvp
