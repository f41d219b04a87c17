/*
 * Names the fields under which login-rewards records are described, sends the check-in and claim
 * requests, and keeps the answer of the latest check-in. A fetch runs through a short-lived
 * handler, whose callback stores the answer and then raises success or failure, so listeners find
 * the new state already in place. Claims go through a handler directly and leave the stored answer
 * untouched.
 */
#include "game/achievements/loginrewards/login_rewards_data.h"

#include "base/fields.h"
#include "base/guard.h"

namespace karvex::achievements {

namespace {

struct ApplyClaimRequest {
    std::string claimableId;
    void Describe(Fields& fields) { fields("claimableId", claimableId); }
};

}  // namespace

void Track::Describe(Fields& fields) {
    fields("claimableId", claimableId);
    fields("reward", reward);
    // The raw byte is kept as sent; GetStatus does the range check on reading, so a 7 stays 7 here
    // and reads as Invalid there.
    fields("status", status);
}

void LoginReward::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields("localizationKey", localizationKey);
    fields("lockedTrackProductID", lockedTrackProductID);
    fields("isLocked", isLocked);
    fields("instantReward", instantReward).OmitNull();
    fields("rewards", rewards);
    fields("endDate", endDate);
}

void LevelRequirement::Describe(Fields& fields) {
    fields("region", region);
    fields("level", level);
}

void LoginRewards::Describe(Fields& fields) {
    // This Describe replaces the base's for LoginRewards, so without this call the fields the base
    // describes would be left out.
    BasePayloadResponse::Describe(fields);
    fields("playerTracks", playerTracks);
    fields("minimumLevelRequirement", minimumLevelRequirement).OmitNull();
}

void LoginRewardsConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("offerTitle", offerTitle);
    fields("offerImageType", offerImageType);
    fields("productId", productId);
    fields("mockProductId", mockProductId);
    fields("mockPrice", mockPrice);
    fields("showValueX", showValueX);
    fields("showPercent", showPercent);
}

LoginRewardsConfig LoginRewardsConfigPayload::Convert() const {
    LoginRewardsConfig config;
    config.Enabled = enabled;
    config.OfferTitle = offerTitle;
    config.OfferImageType = offerImageType;
    config.ProductId = productId;
    config.MockProductId = mockProductId;
    config.MockPrice = mockPrice;
    config.ShowValueX = showValueX;
    config.ShowPercent = showPercent;
    return config;
}

void LoginRewardsHandler::ApplyClaimResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt).OmitNull();
}

LoginRewardsHandler::LoginRewardsHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void LoginRewardsHandler::GetLoginRewards(ResultCallback<LoginRewards> responseCallback) const {
    _socketHandler->SendRequest(CheckInRoutes.RouteForAction("checkin"),
                                net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                                metagame::TypedAnswer<LoginRewards>(std::move(responseCallback)));
}

void LoginRewardsHandler::ApplyClaim(const Track& track, ResultCallback<ApplyClaimResponse> callback) const {
    // A day without an id names nothing the server could grant.
    if (track.claimableId.empty()) {
        // Runs before ApplyClaim returns, so a caller must have its own state ready before the
        // call. The response carries no receipt.
        if (callback) callback(false, ApplyClaimResponse{});
        return;
    }
    SendRequest<ApplyClaimResponse>("applyClaim", ApplyClaimRequest{track.claimableId}, std::move(callback));
}

void LoginRewardsDataFetcher::Fetch() {
    // Until the answer arrives IsDataFetched is false, though GetLoginRewards still hands out the
    // previous answer.
    _fetched = false;
    LoginRewardsHandler(_communication).GetLoginRewards(Guard(this, [this](bool success, const LoginRewards& answer) {
        _fetched = success;
        if (success) {
            // A new object, not an overwrite: whoever still holds the earlier shared pointer keeps
            // that answer unchanged.
            _loginRewards = std::make_shared<LoginRewards>(answer);
            FetchSucceeded();
        } else {
            _loginRewards = nullptr;
            FetchFailed();
        }
    }));
}

// Drops the subscribers of every owner, not just one, and leaves the stored answer as it is.
void LoginRewardsDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

}  // namespace karvex::achievements
