#pragma once

#include <functional>
#include <set>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/ui/popups/popup_view.h"
#include "game/pvp/hub/endmatch/end_match_views.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::chat {
class BanMuteData;
class RadioButton;
class RadioButtonController;
}  // namespace karvex::chat

namespace karvex::pvp {

class PvpClient;

/// Sends the reports of a match's players, and remembers whom the player has reported.
class ArenaEndMatchReportPresenter : public Tracked {
public:
    /// `matchId` names the match whose players are reported.
    ArenaEndMatchReportPresenter(PvpClient& client, std::string matchId);

    /// A report that the server has accepted.
    Signal<> ReportSentToServer;
    /// A report that did not reach the server, or that it refused.
    Signal<> ReportFailed;

    /// Sends one report; a player already reported, or whose report is on its way, is not sent again.
    void SendReport(const ReportPlayerInfo& player, const std::string& reason);
    const std::set<std::string>& reportedPlayers() const { return _reportedPlayers; }

private:
    PvpClient& _client;
    std::string _matchId;
    std::set<std::string> _reportedPlayers;
    std::set<std::string> _sending;
};

/// Asks why a player of the match is reported.
class ArenaReportPlayerPopup : public ui::PopupView {
public:
    using PopupView::Show;

    /// The player and the reason chosen, as the server knows it.
    Signal<const ReportPlayerInfo&, const std::string&> ReportSubmitted;

    void Describe(Fields& fields) override;
    void Show(const ReportPlayerInfo& player);
    const ReportPlayerInfo& Player() const { return _player; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Submit();

    Ref<chat::BanMuteData> _banMuteData;
    Ref<Label> _playerNameLabel;
    Ref<Button> _sendButton;
    Ref<Button> _cancelButton;
    Ref<chat::RadioButton> _reasonTemplate;
    Ref<chat::RadioButtonController> _reasons;
    ReportPlayerInfo _player;
};

/// Tells the player how something that he sent went.
class FeedbackPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;
    /// Both are localization keys.
    void Show(const std::string& titleKey, const std::string& messageKey);

protected:
    void OnCreate() override;

private:
    Ref<Label> _titleLabel;
    Ref<Label> _messageLabel;
    Ref<Button> _okButton;
};

}  // namespace karvex::pvp
