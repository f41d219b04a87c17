#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "base/tracked.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class Button;
}  // namespace karvex

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
struct ClaimableReceipt;
}  // namespace karvex::economy

namespace karvex::ui {
class PopupFactory;
class WindowView;
}  // namespace karvex::ui

namespace karvex::achievements {

class BattlePassService;

/// A title and a text, and a button that closes them. "InformationPopup". It lives beside the compensation popup, its
/// only user among our screens.
class InformationPopup final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void SetInfo(const std::string& title, const std::string& content);

private:
    void OnCreate() override;

    Ref<Label> _title;
    Ref<Label> _content;
    Ref<Button> _close;
};

/// Tells the player that the milestones left in past passes have been collected for them, then shows the rewards.
/// The rewards are the player's from the moment they arrive and are saved at once: only the popups wait.
class PastPendingMilestonesViewController : public Tracked {
public:
    PastPendingMilestonesViewController(BattlePassService& service, ui::PopupFactory& popupFactory);
    ~PastPendingMilestonesViewController() override;

    virtual void Dispose();

private:
    void ServiceOnPastPendingMilestonesClaimed(const economy::ClaimableReceipt& receipt);
    void ShowNext();
    void InfoPopupOnDismissed(ui::WindowView& window);

    Ref<BattlePassService> _service;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    // Tracked: the shared popup goes with its scene, which may end before this controller is disposed (the root's
    // destructor disposes it at the game's end), so each use checks it.
    Ref<InformationPopup> _infoPopup;
    /// What each waiting popup will show. It stands in for one kept receipt: a receipt is applied as it arrives, so
    /// only its presentation waits, and a second receipt may come while the popup is still up.
    std::deque<std::function<void()>> _presentations;
    bool _showing = false;
};

}  // namespace karvex::achievements
