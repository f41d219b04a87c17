#pragma once

#include <string>

#include "game/economy/energy/popups/diamond_video_buy_energy.h"

namespace karvex::challenges {

/// The tournament's energy popup: it follows the skulls instead of the campaign's energy, closes once they are full,
/// and its video pays a diamond.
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

    std::string _title;
};

}  // namespace karvex::challenges
