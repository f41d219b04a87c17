#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/metagame/core/handler.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::support {

/// One gift of the support desk, granted by the game server when it was synced.
struct Compensation {
    std::string id;
    economy::ClaimableReceipt receipt;

    void Describe(Fields& fields);
};

/// The game server's "compensationHandler".
class CompensationHandler : private metagame::Handler {
public:
    struct SyncCompensationsResponse : metagame::BasePayloadResponse {
        /// Each granted by this sync, and never answered again.
        std::vector<Compensation> compensations;

        void Describe(Fields& fields);
    };

    explicit CompensationHandler(metagame::IMetagameCommunication& communication);

    void SyncCompensations(ResultCallback<SyncCompensationsResponse> callback) const;
};

/// Asks the game server for what the support desk has granted the player since the last time.
class CompensationRetriever : public Tracked {
public:
    explicit CompensationRetriever(metagame::IMetagameCommunication& communication);

    /// Raised only for an answer that holds at least one compensation.
    Signal<const std::vector<Compensation>&> CompensationsReceived;

    /// One request at a time; a call while one is under way asks nothing more.
    void SyncCompensations();

private:
    void OnAnswer(bool success, const CompensationHandler::SyncCompensationsResponse& answer);

    CompensationHandler _handler;
    bool _isSyncing = false;
};

/// Tells the player that the support desk has sent them something. "CompensationPopup".
class CompensationPopup final : public ui::PopupView {
public:
    static constexpr std::string_view TitleKey = "CompensationTitle";
    static constexpr std::string_view ContentKey = "CompensationDesc";

    void Describe(Fields& fields) override;

    /// Its texts, for the gifts that have just arrived.
    void SetCompensation();

private:
    void OnCreate() override;

    Ref<Label> _title;
    Ref<Label> _content;
    Ref<Button> _close;
};

/// The support desk's gifts as a start-up popup of the menus. It registers itself when the menus scene makes it and
/// asks once the game server is connected. What arrives is the player's at once, and saved; the popup then tells of
/// it, and once closed the rewards are shown one by one. The queue waits until they all have been.
class CompensationStartupPopup final : public Component, public home::IOnlineStartupPopup {
public:
    bool NeedBeConnectedToFetch() const override { return true; }
    Signal<home::IOnlineStartupPopup&>& Ready() override { return _ready; }
    void Fetch(bool isSessionStart) override;
    std::unique_ptr<home::IPopup> CreatePopup() override;

    /// The popup, or the rewards after it, are on the screen.
    bool IsShowing() const;
    void Show();

private:
    Signal<home::IOnlineStartupPopup&> _ready;
    void OnCreate() override;
    void OnDestroy() override;
    void OnCompensationsReceived(const std::vector<Compensation>& compensations);
    void OnPopupDismissed();

    std::unique_ptr<CompensationRetriever> _retriever;
    /// Both made when the rewards are first shown; none before.
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    Ref<CompensationPopup> _popup;
    Ref<ui::PopupFactory> _popups;
    /// What each reward's presentation shows, in the order the gifts came.
    std::deque<std::function<void()>> _presentations;
    bool _presentingRewards = false;
};

}  // namespace karvex::support
