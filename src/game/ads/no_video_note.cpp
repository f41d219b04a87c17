/*
 * Chooses the text key that explains why no video can be watched, and keeps a label in step with
 * it. The note asks again on every update but touches the label only when the answer differs from
 * the last one.
 */
#include "game/ads/no_video_note.h"

#include "base/fields.h"
#include "engine/widgets/label.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"

namespace karvex::ads {

std::string_view NoVideoReason(const IAdsWrapper& ads, const RewardedVideoLimiter& limiter) {
    if (ads.HasAvailableIncentivized() && limiter.CanWatch()) return {};
    // Without the game server no video could be granted, whether or not one is ready: that is the reason to give.
    if (limiter.IsServerUnreachable()) return "AdVideoNeedsServer";
    if (!ads.HasAvailableIncentivized()) return "AdVideoNoneReady";
    // A video is ready but the limiter is off or still waiting for the server's first answer.
    if (limiter.Status() != RewardedVideoLimiterStatus::Normal) return "AdVideoNeedsServer";
    return "AdVideoLimitReached";
}

KARVEX_COMPONENT(NoVideoNote);

void NoVideoNote::Describe(Fields& fields) {
    fields.Required("_label", _label);
}

void NoVideoNote::OnEnable() {
    // Matches no reason, not even the empty one, so the Refresh that follows sets the label
    // whatever it held before.
    _shown = "-";
    Refresh();
}

void NoVideoNote::OnUpdate() {
    Refresh();
}

void NoVideoNote::Refresh() {
    const std::string_view reason = NoVideoReason(App::Ads(), App::RewardedVideoLimiter());
    if (reason == _shown) return;
    // Keeping a view is enough, since the reasons are string literals that live as long as the
    // program.
    _shown = reason;
    if (reason.empty()) {
        _label->SetText("");
    } else {
        _label->SetKey(std::string(reason));
    }
}

}  // namespace karvex::ads
