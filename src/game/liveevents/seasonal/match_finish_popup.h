#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::liveevents::halloween {
class HalloweenLiveEventPrizeCardView;
class MilestoneView;
class StreakView;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// What both modes' end-of-match popups do alike: write the texts that both have, switch the loading state, report
/// the button presses, and continue on the back key, even while the result is loading. `Popup` is the mode's popup
/// (`HalloweenLiveEventMatchFinishPopup`, `ChristmasLiveEventMatchFinishPopup`), which holds its labels, buttons,
/// views and events under their own names and in its own order, names its second button (`secondButton`,
/// `secondButtonText`: the arsenal's or the upgrades') and raises its own events. The bodies are in
/// `match_finish_popup_impl.h`, for the mode that instantiates them.
template <class Popup>
class SeasonalMatchFinishPopup : public ui::PopupView {
public:
    void SetTitle(const std::string& text);
    void SetSubtitle(const std::string& text);
    void SetPointsText(const std::string& text);
    void SetLostPercentDueDeathText(const std::string& text);
    void SetTotalScoreLabel(const std::string& text);
    /// In the game's abbreviated big-number form.
    void SetTotalScore(std::int64_t total);
    void SetGearButtonText(const std::string& text);
    void SetContinueButtonText(const std::string& text);
    void SetGearAndWeaponBonusText(const std::string& text);
    /// In the bonus green.
    void SetGearAndWeaponBonusPoints(const std::string& text);
    void SetPrizeListTitle(const std::string& text);
    /// The line under a result that the server did not take (see the presenters' report failure); empty hides it.
    void SetErrorText(const std::string& text);
    /// The loading objects shown, and the three buttons and their texts off, while the result is awaited.
    void ShowLoading(bool show);

    std::vector<Ref<halloween::HalloweenLiveEventPrizeCardView>> PrizeCards() const;
    const Ref<halloween::StreakView>& WinStreakView() const { return Self()._winStreakView; }
    const Ref<halloween::MilestoneView>& MilestoneView() const { return Self()._milestoneView; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    /// The labels are optional: a template may leave a row out, and each setter skips a label that is not there.
    static void Write(const Ref<Label>& label, const std::string& text);

private:
    Popup& Self() { return static_cast<Popup&>(*this); }
    const Popup& Self() const { return static_cast<const Popup&>(*this); }
};

}  // namespace karvex::liveevents::seasonal
