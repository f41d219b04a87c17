#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "base/tracked.h"
#include "game/pvp/match/pvp_match_event_hub.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::pvp {

class ArenaEndMatchHUDPresenter;
class ArenaEndMatchReportPresenter;
class ArenaReportPlayerPopup;
class DecalInformationProvider;
class PatentTextureProvider;
class PatternInformationProvider;
class PvpAudioMatchRewardsController;
class PvpClient;
struct ReportPlayerInfo;

/// Puts the end of a match together for the arena-over screen: the end-of-match popup and its presenter, the match's
/// result as the popup's hub hears it, and the reports of the match's players with their feedback.
class PvpEndMatchUiComposer : public Tracked {
public:
    explicit PvpEndMatchUiComposer(ui::PopupFactory& popups);
    ~PvpEndMatchUiComposer() override;

    /// When the arena-over screen is presented, over the running arena level; nothing without one, nor while it runs.
    void Start();
    /// Nothing while the popup waits for the subscription perks' screen, which the arena-over screen makes way for.
    void Dispose();
    /// Started and not disposed.
    bool IsRunning() const;

    ArenaEndMatchHUDPresenter* Presenter() const { return _presenter.get(); }

private:
    void OnMatchResultReceived();
    void OnReportPlayerClicked(const ReportPlayerInfo& player);
    void OnReportSubmitted(const ReportPlayerInfo& player, const std::string& reason);
    void OnReportSentToServer();
    void OnReportFailed();

    ui::PopupFactory& _popups;
    PvpMatchEventHub _pvpMatchEventHub;
    std::unique_ptr<PatentTextureProvider> _patentTextureProvider;
    std::unique_ptr<PatternInformationProvider> _patternInfoProvider;
    std::unique_ptr<DecalInformationProvider> _decalInfoProvider;
    std::unique_ptr<PvpAudioMatchRewardsController> _matchRewardsAudio;
    std::unique_ptr<PvpClient> _pvpClient;
    std::unique_ptr<ArenaEndMatchReportPresenter> _reportPresenter;
    std::unique_ptr<ArenaEndMatchHUDPresenter> _presenter;
    /// Made at the first report of a player, and none before.
    Ref<ArenaReportPlayerPopup> _reportPopup;
    bool _resultRaised = false;
};

}  // namespace karvex::pvp
