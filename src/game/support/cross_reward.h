#pragma once

#include <memory>
#include <string>

#include "framework/net/rest/rest_client.h"

namespace karvex::support {

/// The campaign of one promoted app, as its cross-promotion data holds it.
struct PLVNCampaignData {
    std::string game;
    std::string source;
    std::string medium;
    std::string creative;
    std::string platform;
    std::string campaignName;
    std::string campaignId;

    bool IsValid() const { return !game.empty() && !campaignName.empty() && !campaignId.empty(); }
};

/// Reports the click of a marketing campaign.
class ICampaignClient {
public:
    virtual ~ICampaignClient() = default;
    virtual void SendCampaignEvent(const std::string& game, const std::string& source, const std::string& medium,
                                   const std::string& creative, const std::string& platform,
                                   const std::string& campaignName, const std::string& campaignId) = 0;
};

/// Sends nothing.
class NullCampaignClient final : public ICampaignClient {
public:
    void SendCampaignEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&) override {}
};

/// Sends each click to the campaign service (the "campaigns" settings), with the device's advertising id.
class PLVNCampaignClient final : public ICampaignClient {
public:
    explicit PLVNCampaignClient(std::string advertisingId);

    void SendCampaignEvent(const std::string& game, const std::string& source, const std::string& medium,
                           const std::string& creative, const std::string& platform, const std::string& campaignName,
                           const std::string& campaignId) override;

    /// The relative address of a click.
    std::string ClickPath(const std::string& game, const std::string& source, const std::string& medium,
                          const std::string& creative, const std::string& platform, const std::string& campaignName,
                          const std::string& campaignId) const;

private:
    std::string _advertisingId;
    std::string _publishingAppId;
    std::unique_ptr<net::RestClient> _client;
};

/// One of the maker's other apps that the game promotes, with the reward it may give.
struct CrossRewardAppData {
    PLVNCampaignData CampaignData;
    std::string storeUrl;
};

/// Sends the campaign click of a valid campaign, and then opens the promoted app whatever its outcome.
class CrossRewardAdvertiserInteractor {
public:
    explicit CrossRewardAdvertiserInteractor(std::shared_ptr<ICampaignClient> client) : _client(std::move(client)) {}

    void AdvertiseApp(const CrossRewardAppData& data);

private:
    std::shared_ptr<ICampaignClient> _client;
};

/// The reward that a promoted app gives back. Rewards come from the partner apps through the platform, which has no
/// such apps here, so none is ever pending.
class CrossRewardAdvertiserView {
public:
    static bool HasPendentReward() { return false; }
    static bool IsShowingPopup() { return false; }
};

}  // namespace karvex::support
