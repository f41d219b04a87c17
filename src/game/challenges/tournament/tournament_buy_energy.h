#pragma once

#include <string>

#include "game/economy/energy/popups/diamond_video_buy_energy.h"

namespace karvex::challenges {

/// The tournament's energy popup: it follows the skulls instead of the campaign's energy, closes once they are full,
/// and its video pays a diamond. The video's steps (hide the button, ask for the video, grant, log, confirm, close)
/// are the diamond-video popup's, shared with the other popups that pay a gem; this one gives them its source, its
/// energy type and its limiter count.
class TournamentBuyEnergy : public economy::DiamondVideoBuyEnergy {
public:
    void SetTitle(const std::string& title);

protected:
    void OnEnable() override;
    void OnDisable() override;
    const char* VideoRewardSource() const override;
    const char* VideoEnergyType() const override;
    void CountWatchedVideo() override;

private:
    void OnTournamentEnergyChanged(int oldValue, int newValue);

    /// The window sets the title while the popup may be hidden; it is written again when the popup shows, since the
    /// base's layout would otherwise leave its own.
    std::string _title;
};

}  // namespace karvex::challenges
