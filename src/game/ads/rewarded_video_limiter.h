#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"

namespace karvex::metagame {
class IAdsHandler;
class IMetagameStatus;
struct WatchedVideoResponseData;
}  // namespace karvex::metagame

namespace karvex::ads {

class IAdsWrapper;

/// Where the limiter stands: it allows videos only in `Normal`.
KARVEX_ENUM(RewardedVideoLimiterStatus, Off, WaitingForServer, Normal);

/// Bounds how many rewarded videos a player may watch. The game server keeps the limits; the limiter asks it once
/// connected, and reports each watched video, once it is connected again if it was not.
class RewardedVideoLimiter : public Tracked {
public:
    explicit RewardedVideoLimiter(IAdsWrapper& ads);
    ~RewardedVideoLimiter() override;

    /// The metagame initializer hands over the server's handler, and with it the connection to follow.
    void SetAdsHandler(std::unique_ptr<metagame::IAdsHandler> handler, metagame::IMetagameStatus& status);

    RewardedVideoLimiterStatus Status() const;
    /// The ads are initialised, the game server is connected and it allows another video.
    bool CanWatch() const;
    /// The ads are off or not initialised, or the server has said the player will see no more.
    bool HasReachedLifeTimeLimit() const;
    /// The game server cannot be reached: the device has no network, or the last attempt to connect failed and none
    /// has succeeded since. A connection still under way is not taken for one that cannot be made.
    bool IsServerUnreachable() const;

    /// Raised whenever what the limiter answers may have changed.
    Signal<> Changed;

    void WatchedFreeDiamondRewarded();
    void WatchedBonusPopupSoftVideo();
    void WatchedBonusPopupHardVideo();
    void WatchedDefaultEnergy();
    void WatchedDiamondGiftOnZivazAruEnergyPopup();
    void WatchedDiamondGiftOnPvpEnergyPopup();
    void WatchedDoubleSoftReward();
    void WatchedStartShootChallenge();

    /// The rewarded-video A/B group sent with each report.
    static std::string AbTestGroup();

private:
    using Report = void (metagame::IAdsHandler::*)(const std::string&, bool,
                                                   std::function<void(const metagame::WatchedVideoResponseData&)>,
                                                   std::function<void()>);
    void Reported(Report report);
    void Send(Report report);
    void SendUnreported();
    void Sync();
    void OnConnected();
    void OnDisconnected();
    void OnConnectionFailed();

    IAdsWrapper& _ads;
    /// Given by the metagame's set-up; before it the limiter waits for the server and asks nothing.
    std::unique_ptr<metagame::IAdsHandler> _handler;
    metagame::IMetagameStatus* _status = nullptr;
    bool _synced = false;
    bool _lastAttemptFailed = false;
    bool _canWatch = false;
    bool _lifeTimeLimitReached = false;
    /// Videos watched while the server could not be told, in the order they were watched.
    std::vector<Report> _unreported;
};

}  // namespace karvex::ads
