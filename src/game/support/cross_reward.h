#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "framework/net/rest/rest_client.h"
#include "game/economy/rewards/claimable_receipt.h"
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
class PopupView;
class WindowView;
}  // namespace karvex::ui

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
    void Describe(Fields& fields);

    /// The publishing application's id on the campaign service (a UUID), the same for every campaign. It is a fixed
    /// value of the record, so it is a static read of the build's "campaigns" settings rather than a field that each
    /// campaign's data would carry or could change.
    static std::string publishingAppId();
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

    /// The relative address of a click, its query included; the sending's own step, kept apart so that the address
    /// can be read without a request.
    std::string ClickPath(const std::string& game, const std::string& source, const std::string& medium,
                          const std::string& creative, const std::string& platform, const std::string& campaignName,
                          const std::string& campaignId) const;

private:
    std::string _advertisingId;
    /// Null when the service's address is not usable.
    std::unique_ptr<net::RestClient> _client;
};

/// One of the maker's other apps that the game promotes, with the reward it may give.
struct CrossRewardAppData {
    PLVNCampaignData CampaignData;
    std::string storeUrl;
};

/// Opens a promoted app, or its page in the platform's app store when it is not installed.
class ICrossRewardAdvertiser {
public:
    virtual ~ICrossRewardAdvertiser() = default;
    virtual void OpenApp(const CrossRewardAppData& data) = 0;
};

/// The device has no other apps of ours to start: it opens the promoted app's store page.
class StorePageCrossRewardAdvertiser final : public ICrossRewardAdvertiser {
public:
    void OpenApp(const CrossRewardAppData& data) override;
};

class CrossRewardAdvertiserFactory {
public:
    std::unique_ptr<ICrossRewardAdvertiser> Create() const;
};

/// Sends the campaign click of a valid campaign, and then opens the promoted app whatever its outcome.
class CrossRewardAdvertiserInteractor {
public:
    CrossRewardAdvertiserInteractor(std::shared_ptr<ICrossRewardAdvertiser> advertiser,
                                    std::shared_ptr<ICampaignClient> client)
        : _advertiser(std::move(advertiser)), _client(std::move(client)) {}

    void AdvertiseApp(const CrossRewardAppData& data);

private:
    std::shared_ptr<ICrossRewardAdvertiser> _advertiser;
    std::shared_ptr<ICampaignClient> _client;
};

/// A promoted app as the game server offers it: the reward is given once the player has played it.
struct CrossRewardOffer {
    std::string appId;
    std::string name;
    std::string storeUrl;
    PLVNCampaignData campaign;
    economy::ClaimableReceipt reward;

    CrossRewardAppData AppData() const { return {campaign, storeUrl}; }
    void Describe(Fields& fields);
};

/// A partner reward that the server has granted: the app that earned it and what it gives.
struct CrossRewardGameData {
    std::string appId;
    economy::ClaimableReceipt receipt;

    void Describe(Fields& fields);
    /// Gives the reward to the profile; answers what presents it to the player.
    std::function<void()> Apply(economy::ApplyAndDeliverClaimableReceipt& deliverer) const;
};

/// The game server's "crossPromotionHandler".
class CrossRewardHandler : private metagame::Handler {
public:
    struct SyncResponse : metagame::BasePayloadResponse {
        std::vector<CrossRewardOffer> offers;
        std::vector<CrossRewardGameData> rewards;
        void Describe(Fields& fields);
    };

    explicit CrossRewardHandler(metagame::IMetagameCommunication& communication);

    /// The apps on offer, and the rewards earned since the last sync, which the server grants as it answers.
    void Sync(ResultCallback<SyncResponse> callback) const;
    void Click(const std::string& appId) const;
};

/// The cross-promotion as the menus show it: the card of the revamped energy popup offers a promoted app, and a reward
/// that the app has earned is shown when the menus are entered.
class CrossRewardAdvertiserView : public Tracked {
public:
    explicit CrossRewardAdvertiserView(CrossRewardAdvertiserInteractor& interactor);
    ~CrossRewardAdvertiserView() override;

    /// The energy popup whose card this view fills; a dismissal without a click is reported.
    void SetEnergyPopup(Ref<ui::PopupView> popup);
    /// Asks the server for the offers and for the rewards earned.
    void Sync();

    /// The offer that the card shows now, or null; a picked card is reported once a showing.
    const CrossRewardOffer* PickCard();
    void OnCardClicked();

    bool HasPendentReward() const { return !_pendingRewards.empty(); }
    /// Presents the rewards earned; `IsShowingPopup` until they have been collected.
    void ShowRewardPopup();
    bool IsShowingPopup() const;

private:
    void OnSynced(bool success, const CrossRewardHandler::SyncResponse& answer);
    /// Gives the player the rewards that have come, once the menus' popups are there to show them.
    void ApplyArrived();
    void OnEnergyPopupDismissed(ui::WindowView& popup);

    /// Made on the first sync, once the game server's connection exists.
    std::optional<CrossRewardHandler> _handler;
    CrossRewardAdvertiserInteractor& _interactor;
    bool _isSyncing = false;
    std::vector<CrossRewardOffer> _offers;
    /// Granted by the server, not given to the profile yet.
    std::vector<CrossRewardGameData> _arrived;
    /// Applied already, waiting to be shown.
    std::vector<std::function<void()>> _pendingRewards;
    /// Made once a screen presenter is found to show the rewards; none before.
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _deliverer;
    Ref<ui::PopupFactory> _popups;
    bool _isPresenting = false;
    /// Handed over by the menus' tutorials when they first run; none before, and none where the menus have no such
    /// popup preloaded.
    Ref<ui::PopupView> _energyPopup;
    std::string _shownAppId;
    bool _clicked = false;
};

/// The cross-promotion card inside the revamped energy popup: the promoted app, its reward and a button that opens
/// it. It hides itself when no app is on offer.
class CrossRewardCardRevamped : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Ref<Label> _nameLabel;
    Ref<Label> _rewardLabel;
    Ref<Button> _button;
};

}  // namespace karvex::support
