#include "game/support/cross_reward.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::support {
namespace {

/// Where the campaign service is, and the publishing app's id on it: the settings topic "campaigns".
struct CampaignSettings {
    std::string url;
    std::string publishingAppId;

    void Describe(Fields& fields) {
        fields("url", url);
        fields("publishingAppId", publishingAppId);
    }
};

}  // namespace

PLVNCampaignClient::PLVNCampaignClient(std::string advertisingId) : _advertisingId(std::move(advertisingId)) {
    const auto settings = Settings::Read<CampaignSettings>("campaigns");
    _publishingAppId = settings.publishingAppId;
    try {
        _client = std::make_unique<net::RestClient>(settings.url, net::UserAgent{"PLVNCampaignClient", "1"},
                                                    net::JsonRequestSerializer, net::JsonResponseSerializer);
    } catch (const std::exception& error) {
        Log::Warning("The campaign service's address is not usable: {}", error.what());
    }
}

std::string PLVNCampaignClient::ClickPath(const std::string& game, const std::string& source, const std::string& medium,
                                          const std::string& creative, const std::string& platform,
                                          const std::string& campaignName, const std::string& campaignId) const {
    std::string query = "?";
    for (const auto& [name, value] : {std::pair{"source", &source},
                                      {"medium", &medium},
                                      {"creative", &creative},
                                      {"platform", &platform},
                                      {"campaign_name", &campaignName},
                                      {"campaign", &campaignId},
                                      {"publishing_app_id", &_publishingAppId}}) {
        query += fmt::format("{}={}&", name, *value);
    }
    query += "adid=" + _advertisingId + "&redirect=0";
    return fmt::format("{0}/{1}{2}", "api/v2/ads/click", game, query);
}

void PLVNCampaignClient::SendCampaignEvent(const std::string& game, const std::string& source,
                                           const std::string& medium, const std::string& creative,
                                           const std::string& platform, const std::string& campaignName,
                                           const std::string& campaignId) {
    if (_advertisingId.empty() || !_client) return;
    _client->Get(ClickPath(game, source, medium, creative, platform, campaignName, campaignId), JsonValue(),
                 [](const net::RestResult&) {});
}

void CrossRewardAdvertiserInteractor::AdvertiseApp(const CrossRewardAppData& data) {
    const PLVNCampaignData& campaign = data.CampaignData;
    if (campaign.IsValid() && _client) {
        _client->SendCampaignEvent(campaign.game, campaign.source, campaign.medium, campaign.creative,
                                   campaign.platform, campaign.campaignName, campaign.campaignId);
    }
    if (!data.storeUrl.empty()) Device::OpenUrl(data.storeUrl);
}

}  // namespace karvex::support
