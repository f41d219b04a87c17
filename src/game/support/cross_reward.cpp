#include "game/support/cross_reward.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/http/url.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/net/rest/request_parts.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"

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
    // The address is a setting of the build; one that is not http(s) with a "/" after its host is refused by the REST
    // client, and the game then sends no clicks rather than failing its start-up.
    try {
        _client = std::make_unique<net::RestClient>(settings.url, net::UserAgent{"PLVNCampaignClient", "1"},
                                                    std::make_shared<net::JsonRequestSerializer>(),
                                                    std::make_shared<net::JsonResponseSerializer>());
    } catch (const std::exception& error) {
        Log::Warning("The campaign service's address is not usable: {}", error.what());
    }
}

std::string PLVNCampaignClient::ClickPath(const std::string& game, const std::string& source, const std::string& medium,
                                          const std::string& creative, const std::string& platform,
                                          const std::string& campaignName, const std::string& campaignId) const {
    // The values come from the game server's campaign data, so each is URL-escaped: none of them can add a pair, a
    // path segment or a fragment of its own. Plain values (letters, digits, "-", "_", ".") go out as they are, and an
    // empty one still leaves its pair as "name=".
    const std::string publishingAppId = PLVNCampaignData::publishingAppId();
    std::string query = "?";
    for (const auto& [name, value] : {std::pair{"source", &source},
                                      {"medium", &medium},
                                      {"creative", &creative},
                                      {"platform", &platform},
                                      {"campaign_name", &campaignName},
                                      {"campaign", &campaignId},
                                      {"publishing_app_id", &publishingAppId}}) {
        query += fmt::format("{}={}&", name, EscapeUrlComponent(*value));
    }
    // The trailing "&" of the last pair separates it from the advertising id.
    query += "adid=" + EscapeUrlComponent(_advertisingId) + "&redirect=0";
    return fmt::format("{0}/{1}{2}", "api/v2/ads/click", EscapeUrlComponent(game), query);
}

void PLVNCampaignClient::SendCampaignEvent(const std::string& game, const std::string& source,
                                           const std::string& medium, const std::string& creative,
                                           const std::string& platform, const std::string& campaignName,
                                           const std::string& campaignId) {
    // A device that gives no advertising id (the player limited ad tracking) sends no click.
    if (_advertisingId.empty()) return;
    // Without a usable service address there is no client to send through (the construction warned of it).
    if (!_client) return;
    // The answer, success or failure, changes nothing, and a failed click is not sent again.
    _client->Get(ClickPath(game, source, medium, creative, platform, campaignName, campaignId), JsonValue(),
                 [](const std::optional<std::string>&, const JsonValue&) {});
}

void StorePageCrossRewardAdvertiser::OpenApp(const CrossRewardAppData& data) {
    if (!data.storeUrl.empty()) Device::OpenUrl(data.storeUrl);
}

std::unique_ptr<ICrossRewardAdvertiser> CrossRewardAdvertiserFactory::Create() const {
    return std::make_unique<StorePageCrossRewardAdvertiser>();
}

void CrossRewardAdvertiserInteractor::AdvertiseApp(const CrossRewardAppData& data) {
    const PLVNCampaignData& campaign = data.CampaignData;
    if (campaign.IsValid()) {
        _client->SendCampaignEvent(campaign.game, campaign.source, campaign.medium, campaign.creative,
                                   campaign.platform, campaign.campaignName, campaign.campaignId);
    }
    _advertiser->OpenApp(data);
}

// What the server says

std::string PLVNCampaignData::publishingAppId() {
    return Settings::Read<CampaignSettings>("campaigns").publishingAppId;
}

void PLVNCampaignData::Describe(Fields& fields) {
    fields("game", game);
    fields("source", source);
    fields("medium", medium);
    fields("creative", creative);
    fields("platform", platform);
    fields("campaignName", campaignName);
    fields("campaignId", campaignId);
}

void CrossRewardOffer::Describe(Fields& fields) {
    fields("appId", appId);
    fields("name", name);
    fields("storeUrl", storeUrl);
    fields("campaign", campaign);
    fields("reward", reward);
}

void CrossRewardGameData::Describe(Fields& fields) {
    fields("appId", appId);
    fields("receipt", receipt);
}

std::function<void()> CrossRewardGameData::Apply(economy::ApplyAndDeliverClaimableReceipt& deliverer) const {
    std::function<void()> present = deliverer.Apply(receipt);
    analytics::Analytics::CrossReward::RewardReceived(appId);
    return present;
}

void CrossRewardHandler::SyncResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("offers", offers);
    fields("rewards", rewards);
}

CrossRewardHandler::CrossRewardHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "crossPromotionHandler") {}

void CrossRewardHandler::Sync(ResultCallback<SyncResponse> callback) const {
    SendRequest("syncCrossPromotion", JsonValue::Object(), std::move(callback));
}

void CrossRewardHandler::Click(const std::string& appId) const {
    SendRequest<metagame::BasePayloadResponse>("click", JsonValue::Object({{"appId", appId}}),
                                               [](bool, const metagame::BasePayloadResponse&) {});
}

// The menus' side

CrossRewardAdvertiserView::CrossRewardAdvertiserView(CrossRewardAdvertiserInteractor& interactor)
    : _interactor(interactor) {}

CrossRewardAdvertiserView::~CrossRewardAdvertiserView() {
    if (_energyPopup) _energyPopup->Dismissed.UnsubscribeAll(this);
    if (_deliverer) _deliverer->Dispose();
}

void CrossRewardAdvertiserView::SetEnergyPopup(Ref<ui::PopupView> popup) {
    if (_energyPopup) _energyPopup->Dismissed.UnsubscribeAll(this);
    _energyPopup = std::move(popup);
    if (_energyPopup) _energyPopup->Dismissed.Subscribe(this, &CrossRewardAdvertiserView::OnEnergyPopupDismissed);
    ApplyArrived();
    Sync();
}

void CrossRewardAdvertiserView::Sync() {
    if (std::exchange(_isSyncing, true)) return;
    if (!_handler) _handler.emplace(App::MetagameCommunication());
    _handler->Sync(Guard(this, &CrossRewardAdvertiserView::OnSynced));
}

void CrossRewardAdvertiserView::OnSynced(bool success, const CrossRewardHandler::SyncResponse& answer) {
    _isSyncing = false;
    // A failed sync keeps the offers and rewards already known; the next dismissal of the popup asks again.
    if (!success) return;
    _offers = answer.offers;
    _arrived.insert(_arrived.end(), answer.rewards.begin(), answer.rewards.end());
    ApplyArrived();
}

void CrossRewardAdvertiserView::ApplyArrived() {
    if (_arrived.empty()) return;
    if (!_deliverer || !_popups) {
        // A popup shown where no screen presenter is keeps the rewards in `_arrived` until a later sync finds one.
        const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
        if (!presenter) return;
        if (_deliverer) _deliverer->Dispose();
        _popups = &presenter->PopupFactory();
        _deliverer = std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
            economy::CollectRewardsPopupPlayer::Of(*_popups), store::ProfileRewardApplier());
        _deliverer->OnDonePlayingRewards = Guard(this, [this] { _isPresenting = false; });
    }
    // The server has granted them: they are the player's even if the game ends before they are shown.
    for (const CrossRewardGameData& reward : std::exchange(_arrived, {}))
        _pendingRewards.push_back(reward.Apply(*_deliverer));
    App::ForceSaveGame();
}

// The server may advertise no game at all: the popup then shows no card, and a tap has nothing to open.
const CrossRewardOffer* CrossRewardAdvertiserView::PickCard() {
    if (_offers.empty()) return nullptr;
    const CrossRewardOffer& offer = _offers.front();
    if (_shownAppId != offer.appId) {
        _shownAppId = offer.appId;
        _clicked = false;
        analytics::Analytics::CrossReward::ShowedAvailableCrossRewardCard(offer.appId);
    }
    return &offer;
}

void CrossRewardAdvertiserView::OnCardClicked() {
    if (_offers.empty()) return;
    const CrossRewardOffer offer = _offers.front();
    _clicked = true;
    analytics::Analytics::CrossReward::ClickedCrossRewardCard(offer.appId);
    if (_handler) _handler->Click(offer.appId);
    _interactor.AdvertiseApp(offer.AppData());
}

void CrossRewardAdvertiserView::OnEnergyPopupDismissed(ui::WindowView&) {
    if (!_shownAppId.empty() && !_clicked) analytics::Analytics::CrossReward::ClosedWithoutClicking(_shownAppId);
    // The next showing of the popup is a showing of its own.
    _shownAppId.clear();
    _clicked = false;
    Sync();
}

void CrossRewardAdvertiserView::ShowRewardPopup() {
    if (_pendingRewards.empty()) return;
    _isPresenting = true;
    for (const std::function<void()>& present : std::exchange(_pendingRewards, {})) {
        if (present) present();
    }
}

bool CrossRewardAdvertiserView::IsShowingPopup() const {
    return _isPresenting && _popups && economy::CollectRewardsPopupPlayer::Of(*_popups).IsShowingPopup();
}

// The card

KARVEX_COMPONENT(CrossRewardCardRevamped);

void CrossRewardCardRevamped::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("nameLabel", _nameLabel);
    fields.Required("rewardLabel", _rewardLabel);
    fields.Required("button", _button);
}

void CrossRewardCardRevamped::OnCreate() {
    _button->Clicked.Subscribe(this, [] {
        if (auto* view = app::Holdings::Find<CrossRewardAdvertiserView>()) view->OnCardClicked();
    });
}

void CrossRewardCardRevamped::OnEnable() {
    auto* view = app::Holdings::Find<CrossRewardAdvertiserView>();
    const CrossRewardOffer* offer = view ? view->PickCard() : nullptr;
    if (!offer) {
        GetSceneObject().SetActive(false);
        return;
    }
    _nameLabel->SetText(offer->name);
    _rewardLabel->SetText("+" +
                          core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(offer->reward.gems)));
}

}  // namespace karvex::support
