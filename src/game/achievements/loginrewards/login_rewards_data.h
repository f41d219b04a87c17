#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum_over.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/reward.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::achievements {

/// A day as the server sees it, in one byte. Any number above 3 reads as Invalid.
KARVEX_ENUM_OVER(LoginRewardsStatus, std::uint8_t, ToDue = 0, CheckedIn = 1, Missed = 2, Claimed = 3, Invalid = 4);

/// One day of a track.
struct Track {
    std::string claimableId;
    economy::Reward reward;
    /// As the server sent it.
    std::uint8_t status = 0;

    LoginRewardsStatus GetStatus() const {
        return status > 3 ? LoginRewardsStatus::Invalid : static_cast<LoginRewardsStatus>(status);
    }
    void Describe(Fields& fields);
};

/// One track of days; day N is `rewards[N - 1]`.
struct LoginReward {
    std::string id;
    std::string type;
    std::string localizationKey;
    /// The product that opens a locked track, and what buying it grants at once: read by the pack store's offers,
    /// not by the login rewards themselves.
    std::string lockedTrackProductID;
    bool isLocked = false;
    std::optional<metagame::Reward> instantReward;
    std::vector<Track> rewards;
    /// Unix seconds; 0 or below for none.
    std::int64_t endDate = 0;

    void Describe(Fields& fields);
};

/// The mission that opens login rewards.
struct LevelRequirement {
    int region = 0;
    int level = 0;

    bool IsDifferent(const LevelRequirement& other) const { return region != other.region || level != other.level; }
    /// Either number is 1 or more.
    bool IsLocking() const { return region >= 1 || level >= 1; }
    void Describe(Fields& fields);
};

/// The check-in answer.
struct LoginRewards : metagame::BasePayloadResponse {
    std::vector<LoginReward> playerTracks;
    std::optional<LevelRequirement> minimumLevelRequirement;

    void Describe(Fields& fields);
};

struct LoginRewardsConfig;

/// The section "loginRewards" as the game server writes it.
struct LoginRewardsConfigPayload : remoteconfig::BaseRemoteConfigPayload<LoginRewardsConfig> {
    bool enabled = false;
    std::string offerTitle;
    std::string offerImageType;
    std::string productId;
    std::string mockProductId;
    std::string mockPrice;
    bool showValueX = false;
    bool showPercent = false;

    void Describe(Fields& fields);
    LoginRewardsConfig Convert() const override;
};

/// The section "loginRewards" of the game server's configuration; without it, everything is off.
struct LoginRewardsConfig : remoteconfig::BackendConfig<LoginRewardsConfig, "LoginRewardsConfig"> {
    using Payload = LoginRewardsConfigPayload;

    /// The home screen's daily-bonus card exists only while this is on.
    bool Enabled = false;
    /// What the pack store's daily-gems offer shows.
    std::string OfferTitle;
    std::string OfferImageType;
    std::string ProductId;
    std::string MockProductId;
    std::string MockPrice;
    bool ShowValueX = false;
    bool ShowPercent = false;

    /// Switched on, fetched, and no mission left that the player has still to win before they open.
    static bool IsEnabledAndUnlocked();

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<LoginRewardsConfig>(otherRemoteConfig);
        // The configuration only ever compares records of one kind; a missing one counts as a change, so it is
        // replaced rather than kept.
        return !other || !(*this == *other);
    }
    bool operator==(const LoginRewardsConfig&) const = default;
};

/// The check-in, and the claim of a day.
class LoginRewardsHandler {
public:
    template <class Response>
    using ResultCallback = metagame::ResultCallback<Response>;

    struct ApplyClaimResponse : metagame::BasePayloadResponse {
        std::optional<economy::ClaimableReceipt> receipt;
        void Describe(Fields& fields);
    };

    explicit LoginRewardsHandler(metagame::IMetagameCommunication& communication);

    void GetLoginRewards(ResultCallback<LoginRewards> responseCallback) const;
    /// Not sent for a day without a claimable id: the callback is told of a failure at once.
    void ApplyClaim(const Track& track, ResultCallback<ApplyClaimResponse> callback) const;

private:
    /// The check-in's routes and the claim's, one pair for every handler.
    static constexpr net::RouteBuilder CheckInRoutes{metagame::ServerNames::Metagame, "loginRewards"};
    static constexpr net::RouteBuilder ClaimRoutes{metagame::ServerNames::Metagame, "claimableHandler"};

    /// Sends an action of the claim handler: the request as a JSON object, the answer read as `Response`.
    template <class Response, class Request>
    void SendRequest(std::string_view route, const Request& req, ResultCallback<Response> callback) const {
        _socketHandler->SendRequest(ClaimRoutes.RouteForAction(route), net::JsonObjectInterfaceAdapter::FromClass(req),
                                    metagame::TypedAnswer<Response>(std::move(callback)));
    }

    Ref<metagame::IMetagameCommunication> _socketHandler;
};

/// One check-in at a time; the last good answer is dropped when a check-in fails.
class LoginRewardsDataFetcher final : public Tracked, public app::IDataFetcher {
public:
    explicit LoginRewardsDataFetcher(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched && _loginRewards != nullptr; }
    void Dispose() override;
    /// Null after a failure.
    const std::shared_ptr<LoginRewards>& GetLoginRewards() const { return _loginRewards; }

private:
    metagame::IMetagameCommunication& _communication;
    bool _fetched = false;
    std::shared_ptr<LoginRewards> _loginRewards = std::make_shared<LoginRewards>();
};

}  // namespace karvex::achievements
