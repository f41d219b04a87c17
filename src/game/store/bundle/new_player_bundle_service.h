#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"
#include "game/store/buy_result.h"

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::store {

struct IapReward;

/// What the new-player bundle sells.
struct NewPlayerBundlePackage {
    struct Currencies {
        int gold = 0;
        int gems = 0;
        int tokens = 0;

        void Describe(Fields& fields);
        bool operator==(const Currencies&) const = default;
    };
    struct Rewards {
        std::string weapon;
        Currencies currencies;

        void Describe(Fields& fields);
        bool operator==(const Rewards&) const = default;
    };

    /// The product sold, and the one whose dearer price is shown crossed out.
    std::string sku;
    std::string mockSku;
    Rewards rewards;

    void Describe(Fields& fields);
    bool operator==(const NewPlayerBundlePackage&) const = default;
};

struct NewPlayerBundleConfig;

/// The wire form of the new-player bundle's configuration, also sent by the server with a player's offer status.
struct NewPlayerBundleConfigPayload : remoteconfig::BaseRemoteConfigPayload<NewPlayerBundleConfig> {
    bool enabled = false;
    bool bannerEnabled = false;
    int availabilityInHours = 0;
    int popupShowLimit = 0;
    int triggerAfterMission = 0;
    int disableTriggerAfterMission = 0;
    std::optional<NewPlayerBundlePackage> package;

    void Describe(Fields& fields);
    NewPlayerBundleConfig Convert() const override;
};

/// The new-player bundle's switches, thresholds and package, from the game server.
struct NewPlayerBundleConfig : remoteconfig::BackendConfig<NewPlayerBundleConfig, "NewPlayerBundleConfig"> {
    using Payload = NewPlayerBundleConfigPayload;

    bool Enabled = false;
    bool BannerEnabled = false;
    /// Carried only: the offer's end comes from its status.
    int AvailabilityInHours = 0;
    int PopupShowLimit = 0;
    /// Completed primary missions from which the bundle is offered, and from which it no longer is.
    int TriggerAfterMission = 0;
    int DisableTriggerAfterMission = 0;
    NewPlayerBundlePackage Package;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<NewPlayerBundleConfig>(otherRemoteConfig);
        return !other || !(*this == *other);
    }
    /// The records' equality is the language's own, field by field (the package's down to its three amounts), so no
    /// record carries an equality method of its own.
    bool operator==(const NewPlayerBundleConfig&) const = default;
};

/// The offer as the game server keeps it for this player.
struct OfferStatus {
    /// Unix seconds.
    std::int64_t expireTimeUnix = 0;
    int timesShowed = 0;
    bool purchased = false;
    /// Replaces the configuration when present.
    std::optional<NewPlayerBundleConfigPayload> config;

    void Describe(Fields& fields);
};

struct OfferStatusResponse : metagame::BasePayloadResponse {
    std::optional<OfferStatus> offerStatus;

    void Describe(Fields& fields);
};

/// The three routes of "newPlayerBundleHandler".
class NewPlayerBundleHandler : public Tracked {
public:
    static constexpr std::string_view handlerName = "newPlayerBundleHandler";
    static constexpr std::string_view getOfferStatusRoute = "getOfferStatus";
    static constexpr std::string_view incrementTimesShowedRoute = "incrementTimesShowed";
    static constexpr std::string_view setPurchasedRoute = "setPurchased";

    explicit NewPlayerBundleHandler(metagame::IMetagameCommunication& communication);

    void GetOfferStatus(std::function<void(bool, const std::optional<OfferStatus>&)> callback);
    void IncrementTimesShowed(std::function<void(bool)> callback = {});
    void SetPurchased(std::function<void(bool)> callback = {});

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

/// Fetches the offer's status. An answer that comes after it is gone is dropped.
class NewPlayerBundleDataFetcher final : public app::IDataFetcher, public Tracked {
public:
    explicit NewPlayerBundleDataFetcher(metagame::IMetagameCommunication& communication)
        : _metagameCommunication(communication) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    /// Drops every subscriber of both events.
    void Dispose() override;
    /// None after a failed fetch.
    const std::optional<store::OfferStatus>& OfferStatus() const { return _offerStatus; }
    std::optional<store::OfferStatus>& OfferStatus() { return _offerStatus; }

private:
    metagame::IMetagameCommunication& _metagameCommunication;
    bool _fetched = false;
    std::optional<store::OfferStatus> _offerStatus = store::OfferStatus();
};

/// The new-player bundle: a weapon and currencies sold once, for a limited time, to new players. The game server keeps
/// whether it runs, until when, how often its popup showed and whether it was bought; this decides when the tutorial's
/// dialog, the missions screen's pin and the session's popup may appear.
/// Its queries are the class's: they read the offer status of the instance that the services provider holds from
/// start-up, and answer from the configuration alone without one. Its destructor unhooks it from the configuration and,
/// through its members, stops a pending retry, in place of a separate disposal. Its tagged logger goes to the retrying
/// fetcher, which tells each retry under its tags. In the Korean edition the product ids name its own application id in
/// place of the standard one.
class NewPlayerBundleService final : public core::IService, public app::IServiceMetagameListener {
public:
    NewPlayerBundleService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                           app::IRoutineRunner& routineRunner);
    ~NewPlayerBundleService() override;

    Signal<> OnOfferStatusFetched;
    /// Also when the connection drops.
    Signal<> OnOfferStatusFetchFailed;
    Signal<> OnMetagameReconnected;
    /// The session's popup has not shown yet this run.
    bool IsPendingToShowOnSessionStart = true;

    /// The server's copy when the status holds one, else the configuration.
    static NewPlayerBundleConfig GetConfig();
    static bool IsDataFetched();
    /// 0 without a status.
    static std::int64_t GetOfferExpireTimeInUnix();
    /// The first that a configuration names, kept for the rest of the process.
    static std::string Sku();
    static std::string MockSku();
    static bool ShouldShowBossPopup();
    static bool ShouldShowBanner();
    bool ShouldShowPopupScreenOnSessionStart() const;
    static bool IsFeatureAvailable();
    static bool HasOfferExpired();
    static int GetOfferTimesShowed();
    static bool HasPurchased();

    void FetchOfferStatus();
    void IncrementTimesShowed();
    void SetPurchased();

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    /// The first connection after a drop: said, and nothing fetched again.
    void OnMetagameReconnect();

private:
    void TryFetchOfferStatus();
    static void PopulateSkus();

    metagame::IMetagameStatus& _status;
    core::TagLogger _logger{"newplayerbundle-service", "newplayerbundle"};
    NewPlayerBundleDataFetcher _dataProvider;
    app::SimpleRetryDataFetcher _retryDataFetcher;
    NewPlayerBundleHandler _handler;
};

/// The impression and the pin's tap.
struct NewPlayerBundleAnalytics {
    static void SendPopupScreenVisualizationEvent();
    static void SendBannerClickEvent();
};

/// What follows the purchase of the bundle.
class NewPlayerBundlePurchase {
public:
    static void Initialize(economy::CollectRewardsPopupPlayer& player, std::function<void()> setPurchased);
    /// The popup and the pin close, the server hears of it, and the rewards play.
    static void OnPurchaseSucceeded(const IapReward& reward);
    static void OnPurchaseFailed(IapBuyResult reason);
    static void PlayCollectRewardsPopupAnimation(const IapReward& reward);
};

}  // namespace karvex::store
