/*
 * Builds the end-of-match screen over a running arena level and wires its parts together. The
 * match result goes from the level through the composer's own hub to the end-match presenter, and
 * is raised there once. A click on a player goes the other way: from that presenter to the report
 * popup, then to the report presenter, whose success or failure comes back as a feedback popup.
 * Start has to run before the rest does anything, and Dispose holds off while the presenter says
 * it must wait.
 */
#include "game/pvp/hub/endmatch/end_match_composer.h"

#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/endmatch/end_match_cards.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "game/pvp/hub/endmatch/end_match_report.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/subscriptions/popup/subscription_popup.h"

namespace karvex::pvp {

PvpEndMatchUiComposer::PvpEndMatchUiComposer(ui::PopupFactory& popups) : _popups(popups) {}

PvpEndMatchUiComposer::~PvpEndMatchUiComposer() {
    Dispose();
}

void PvpEndMatchUiComposer::Start() {
    // Started once; the arena-over screen is presented again on the way back from the subscription's perks.
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    // Disposing does not reset _presenter, so one composer serves one match: a Start after Dispose
    // returns here too.
    if (!match || _presenter) return;
    // The presenter keeps plain references to these providers, so they are members. They are
    // declared ahead of _presenter and are therefore destroyed after it.
    _patentTextureProvider = std::make_unique<PatentTextureProvider>();
    _patternInfoProvider = std::make_unique<PatternInformationProvider>(App::GearManager());
    _decalInfoProvider = std::make_unique<DecalInformationProvider>(App::GearManager());
    const Ref<ArenaEndMatchHUDPopup> popup = _popups.Get<ArenaEndMatchHUDPopup>();
    _matchRewardsAudio =
        std::make_unique<PvpAudioMatchRewardsController>(popup->GetTransform(), "rewardsAudioContainer");
    _pvpClient = std::make_unique<PvpClient>(App::MetagameCommunication());
    _reportPresenter = std::make_unique<ArenaEndMatchReportPresenter>(*_pvpClient, match->MatchId());
    _presenter = std::make_unique<ArenaEndMatchHUDPresenter>(
        _pvpMatchEventHub, *popup, _popups.GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>(),
        *_patentTextureProvider, *_patternInfoProvider, *_decalInfoProvider, *_reportPresenter, *_matchRewardsAudio);

    _presenter->ReportPlayerClicked.Subscribe(this, &PvpEndMatchUiComposer::OnReportPlayerClicked);
    _reportPresenter->ReportSentToServer.Subscribe(this, &PvpEndMatchUiComposer::OnReportSentToServer);
    _reportPresenter->ReportFailed.Subscribe(this, &PvpEndMatchUiComposer::OnReportFailed);
    ArenaIngameController::OnMatchResultReceived().Subscribe(this, &PvpEndMatchUiComposer::OnMatchResultReceived);
    // The presenter subscribes to the hub in its Start. Raised any earlier, a result that is
    // already in would reach no listener, and _resultRaised would then block a second try.
    _presenter->Start();
    // The arena-over screen comes up once the result is in.
    if (match->matchResult()) OnMatchResultReceived();
}

void PvpEndMatchUiComposer::OnMatchResultReceived() {
    // Told once, of a level that has its result.
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    if (_resultRaised || !match || !match->matchResult()) return;
    // Set before raising, so a call that arrives while the hub's listeners run is turned away
    // above.
    _resultRaised = true;
    _pvpMatchEventHub.MatchResultReceived(MatchResultInfo::From(*match->matchResult()));
}

void PvpEndMatchUiComposer::OnReportPlayerClicked(const ReportPlayerInfo& player) {
    // Made and subscribed once, then reused. Subscribing at each click would send one submitted
    // report several times.
    if (!_reportPopup) {
        _reportPopup = _popups.Get<ArenaReportPlayerPopup>();
        _reportPopup->ReportSubmitted.Subscribe(this, &PvpEndMatchUiComposer::OnReportSubmitted);
    }
    _reportPopup->Show(player);
}

void PvpEndMatchUiComposer::OnReportSubmitted(const ReportPlayerInfo& player, const std::string& reason) {
    _reportPresenter->SendReport(player, reason);
}

void PvpEndMatchUiComposer::OnReportSentToServer() {
    if (const Ref<FeedbackPopup> feedback = _popups.Get<FeedbackPopup>()) {
        feedback->Show("ReportPlayerFeedbackTitle", "ReportPlayerFeedbackSent");
    }
}

void PvpEndMatchUiComposer::OnReportFailed() {
    if (const Ref<FeedbackPopup> feedback = _popups.Get<FeedbackPopup>()) {
        feedback->Show("ReportPlayerFeedbackFailedTitle", "ReportPlayerFeedbackFailed");
    }
}

bool PvpEndMatchUiComposer::IsRunning() const {
    // The presenter outlives its own disposal, so its presence alone does not answer this; its
    // started flag does.
    return _presenter && _presenter->IsStarted();
}

void PvpEndMatchUiComposer::Dispose() {
    // Leaves every subscription in place while the presenter waits for the perks' screen, so
    // reports and the result still arrive afterwards.
    if (!_presenter || !_presenter->ShouldDispose()) return;
    _presenter->ReportPlayerClicked.UnsubscribeAll(this);
    _reportPresenter->ReportSentToServer.UnsubscribeAll(this);
    _reportPresenter->ReportFailed.UnsubscribeAll(this);
    if (_reportPopup) {
        _reportPopup->ReportSubmitted.UnsubscribeAll(this);
        if (_reportPopup->IsShowing()) _reportPopup->Dismiss(true);
    }
    // This signal comes from a static accessor, not from an object held here, so it is reached
    // only while the application still stands.
    if (App::IsValid()) ArenaIngameController::OnMatchResultReceived().UnsubscribeAll(this);
    _presenter->Dispose();
}

}  // namespace karvex::pvp
