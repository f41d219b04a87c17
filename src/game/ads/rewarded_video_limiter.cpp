/*
 * Holds the server's last word on whether another rewarded video may be watched. A connection
 * leads to Sync, whose answer fills the flags and then releases the reports that queued up
 * meanwhile. A watched video goes through Reported, which either sends it or queues it, and Send
 * closes the gate until the server answers. The flags count only while Status is Normal, so a
 * dropped connection shuts the gate without erasing them.
 */
#include "game/ads/rewarded_video_limiter.h"

#include <utility>
#include <vector>

#include "base/guard.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "game/ads/ads_wrapper.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/ads_handler.h"

namespace karvex::ads {

RewardedVideoLimiter::RewardedVideoLimiter(IAdsWrapper& ads) : _ads(ads) {}

// Defined here because the header only declares IAdsHandler, and destroying the unique_ptr needs
// the whole type.
RewardedVideoLimiter::~RewardedVideoLimiter() = default;

// May be called again with another handler. The old status is unsubscribed first, so its signals
// no longer reach the limiter, and the new server must answer before videos are allowed. The
// status is kept as a plain pointer and so has to outlive its use here.
void RewardedVideoLimiter::SetAdsHandler(std::unique_ptr<metagame::IAdsHandler> handler,
                                         metagame::IMetagameStatus& status) {
    if (_status) {
        _status->Connected.UnsubscribeAll(this);
        _status->Disconnected.UnsubscribeAll(this);
        _status->ConnectionProcessFailed.UnsubscribeAll(this);
    }
    _handler = std::move(handler);
    _status = &status;
    _synced = false;
    _lastAttemptFailed = false;
    status.Connected.Subscribe(this, &RewardedVideoLimiter::OnConnected);
    status.Disconnected.Subscribe(this, &RewardedVideoLimiter::OnDisconnected);
    status.ConnectionProcessFailed.Subscribe(this, &RewardedVideoLimiter::OnConnectionFailed);
    // A connection made before the subscription raises no new signal for it, so the question is
    // asked at once.
    if (status.IsConnected()) Sync();
}

std::string RewardedVideoLimiter::AbTestGroup() {
    return Settings::Topic("ads")["abTestGroup"].AsString();
}

RewardedVideoLimiterStatus RewardedVideoLimiter::Status() const {
    if (!_ads.Initialized()) return RewardedVideoLimiterStatus::Off;
    // Being connected is not enough: between the connection and the answer to Sync the limits are
    // unknown, and the state stays WaitingForServer.
    if (!_handler || !_synced || !_status || !_status->IsConnected())
        return RewardedVideoLimiterStatus::WaitingForServer;
    return RewardedVideoLimiterStatus::Normal;
}

bool RewardedVideoLimiter::CanWatch() const {
    return Status() == RewardedVideoLimiterStatus::Normal && _canWatch;
}

bool RewardedVideoLimiter::HasReachedLifeTimeLimit() const {
    return Status() == RewardedVideoLimiterStatus::Off || _lifeTimeLimitReached;
}

bool RewardedVideoLimiter::IsServerUnreachable() const {
    if (_status && _status->IsConnected()) return false;
    // A connection that dropped while the device has a network, with no failed attempt since,
    // gives false here: it may still come back.
    return Device::NetworkReachability() == Reachability::NotReachable || _lastAttemptFailed;
}

void RewardedVideoLimiter::OnConnected() {
    _lastAttemptFailed = false;
    Sync();
}

void RewardedVideoLimiter::Sync() {
    if (!_handler) return;
    // The failure callback is empty, so after a failed first question the limiter stays unsynced
    // until a later Sync is answered.
    _handler->CanWatchVideo(AbTestGroup(), _ads.PayingUser(),
                            Guard(this,
                                  [this](const metagame::CanWatchVideoResponseData& answer) {
                                      // Must precede SendUnreported and Changed, since Status
                                      // reads it and listeners would otherwise still see
                                      // WaitingForServer.
                                      _synced = true;
                                      _canWatch = answer.CanWatch;
                                      _lifeTimeLimitReached = answer.HasReachedLifeTimeLimit;
                                      Changed();
                                      SendUnreported();
                                  }),
                            {});
}

void RewardedVideoLimiter::OnDisconnected() {
    _synced = false;
    Changed();
}

void RewardedVideoLimiter::OnConnectionFailed() {
    _lastAttemptFailed = true;
    Changed();
}

void RewardedVideoLimiter::Reported(Report report) {
    if (!_ads.Initialized()) return;
    // A video can end after the connection has dropped: the watch still counts towards the server's limits, so it
    // waits to be reported once the server is back rather than being forgotten.
    if (Status() != RewardedVideoLimiterStatus::Normal) {
        // Only the method to call is stored. The test group and paying flag are read when the
        // report is sent, so they are those of that later moment.
        _unreported.push_back(report);
        return;
    }
    Send(report);
}

void RewardedVideoLimiter::SendUnreported() {
    // The queue is emptied before sending, because Send raises Changed and a listener that reports
    // another video would otherwise alter the list being walked.
    std::vector<Report> reports = std::exchange(_unreported, {});
    for (const Report report : reports) Send(report);
}

// Reports one watch and takes the next permission from the same answer. If the report fails, Sync
// asks for the current limits, which reopens the gate when the server allows it; the failed report
// itself is not queued again.
void RewardedVideoLimiter::Send(Report report) {
    // Until the answer comes, the next video waits.
    _canWatch = false;
    Changed();
    ((*_handler).*report)(AbTestGroup(), _ads.PayingUser(),
                          Guard(this,
                                [this](const metagame::WatchedVideoResponseData& answer) {
                                    _canWatch = answer.CanWatchNext;
                                    _lifeTimeLimitReached = answer.HasReachedLifeTimeLimit;
                                    Changed();
                                }),
                          Guard(this, [this] { Sync(); }));
}

// This and the methods below differ only in the handler method they pass on, which tells the
// server where the video was watched.
void RewardedVideoLimiter::WatchedFreeDiamondRewarded() {
    Reported(&metagame::IAdsHandler::WatchedFreeDiamondVideo);
}
void RewardedVideoLimiter::WatchedBonusPopupSoftVideo() {
    Reported(&metagame::IAdsHandler::WatchedBonusPopupSoftVideo);
}
void RewardedVideoLimiter::WatchedBonusPopupHardVideo() {
    Reported(&metagame::IAdsHandler::WatchedBonusPopupHardVideo);
}
void RewardedVideoLimiter::WatchedDefaultEnergy() {
    Reported(&metagame::IAdsHandler::WatchedDefaultEnergyVideo);
}
void RewardedVideoLimiter::WatchedDiamondGiftOnZivazAruEnergyPopup() {
    Reported(&metagame::IAdsHandler::WatchedDiamondGiftOnZivazAruEnergyPopup);
}
void RewardedVideoLimiter::WatchedDiamondGiftOnPvpEnergyPopup() {
    Reported(&metagame::IAdsHandler::WatchedDiamondGiftOnPvpEnergyPopup);
}
void RewardedVideoLimiter::WatchedDoubleSoftReward() {
    Reported(&metagame::IAdsHandler::WatchedDoubleSoftRewardVideo);
}
void RewardedVideoLimiter::WatchedStartShootChallenge() {
    Reported(&metagame::IAdsHandler::WatchedStartShootChallenge);
}

}  // namespace karvex::ads
