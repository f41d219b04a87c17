#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Label;
class ProgressBar;
class Sprite;
}  // namespace karvex

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
class TimerComponentView;
}  // namespace karvex::home

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::pvp {
class FeatureAvailabilityCheckerChecker;
class MultiplayerManager;
class SquadWarsStateProvider;
}  // namespace karvex::pvp

namespace karvex::liveevents {
struct ViewDeepLink;
}

namespace karvex::clans {

class ClanWarClient;
class ISquadWarsLiveEventData;
class SquadWarsLiveEventDataFetcher;
struct SquadWarsLiveEventData;

/// The squad-wars card of the home screen: locked until squads are unlocked, an invitation to join a squad, then the
/// time to join the next war or left in the one under way, an invitation to join it, a note that the squad sits it out
/// or that there is no war, or the squad's share of the war.
class SquadWarsSlotView : public home::BaseSlotView {
public:
    /// One of the card's two banners, by its place in `bannerViews`.
    struct BannerView {
        enum class BannerType { JoinSquad = 0, JoinWar = 1 };

        Ref<SceneObject> bannerRoot;
        Ref<Label> bannerText;

        void Describe(Fields& fields);
        void Enable(bool enable) const;
        void SetText(const std::string& txt) const;
        void SetFontSize(float size) const;
    };

    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked, bool isMetagameConnected);
    void OnConnected();
    void OnBundleReady(const std::optional<Sprite>& slotSpriteImage);
    void OnDisconnected();
    void OnDataFetched(bool isAvailable, bool playerHasClan, bool isPvpUnlocked, bool isPlayerInWar, TimeSpan timeSpan,
                       TimeSpan deadlineDelta, bool isParticipating, int requiredCity, int requiredPrimaryMission,
                       int requiredSpecOpsMission, int trophiesCount, bool isDeepLinkValid, bool wasUnlockedRightNow,
                       const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish);
    void SetTimerValue(TimeSpan squadWarTimeSpan, TimeSpan participationTimeSpan, bool isPlayerInWar);
    void SetTrophiesRequirementText(int trophiesCount);
    /// The bar's fill, from 0 to 1.
    void SetSquadWarsSlideValue(float value);
    void EnableSquadWarSlideRoot(bool state);
    void WiggleLock();

    /// What the card shows now (its texts, banners and slide), which the squad-war tests read.
    std::string ShownText() const;
    bool IsBannerShown(BannerView::BannerType type) const;
    float SlideValue() const;
    bool IsSlideShown() const;

private:
    /// The values given to `OnDataFetched` that the unlock behaviour reads, kept for an unlock that comes only at the
    /// end of the animation.
    struct State {
        bool playerHasClan = false;
        bool isPlayerInWar = false;
        TimeSpan timeSpan;
        TimeSpan deadlineDelta;
        bool isParticipating = false;
        bool isDeepLinkValid = false;
    };

    void UnlockBehaviour(const State& state);
    const BannerView* Banner(BannerView::BannerType type) const;
    void HideBanners() const;

    std::vector<BannerView> _bannerViews;
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    Ref<home::TimerComponentView> _timerComponentView;
    Ref<home::LockComponentView> _lockComponentView;
    Ref<Label> _unavailableText;
    Ref<Label> _notParticipatingWarText;
    Ref<SceneObject> _squadWarSlideRoot;
    /// The toolkit's bar, which owns its fill picture and sets it from its own value when it first shows: the fill is
    /// set through the bar.
    Ref<ProgressBar> _squadWarSlideFill;
};

class SquadWarsSlotController : public home::BaseSlotController<SquadWarsSlotView> {
public:
    static constexpr std::string_view slotImagesBundle = "squad-wars-slot-images";
    /// How often the bar of the war's share is refreshed, in seconds.
    static constexpr float slideRefreshSeconds = 10;

    SquadWarsSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~SquadWarsSlotController() override;

    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The league's progress, the squad war's, and the live events'.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override;

    /// The squad-wars information last received, shared by every card of the application's life; none at first.
    static std::shared_ptr<ISquadWarsLiveEventData> ClanWarInfo();
    static void SetClanWarInfo(std::shared_ptr<ISquadWarsLiveEventData> info);

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnBundleDownload();
    void OnAllDataFetched();
    void LoadSquadWarsLiveEventDataFetcherFetch();
    void OnSquadWarsLiveEventDataFetcherFetchSucceeded();
    void OnGetClanWarsCurrentInfo(const std::shared_ptr<SquadWarsLiveEventData>& squadWarsLiveEventData);
    void OnFinish();
    void UpdateTimerText();
    void PresentDeepLink(const liveevents::ViewDeepLink& deepLink);
    void ForgetFetcher();
    Routine UpdateTimers();
    Routine UpdateSquadWarSlideValue();
    Routine LoadAgainAfter(double seconds);
    void StopRetry();

    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    pvp::MultiplayerManager* _multiplayerManager;
    /// The league's progress, the squad war's, and the live events', in that order.
    std::vector<app::IDataFetchStatusReport*> _dataFetchers;
    home::SlotInputs::UnlockCardAnim _unlockAnim;
    std::unique_ptr<pvp::FeatureAvailabilityCheckerChecker> _squadFeatureAvailability;
    std::unique_ptr<pvp::SquadWarsStateProvider> _squadWarsStateProvider;
    std::shared_ptr<ClanWarClient> _clanWarClient;
    SquadWarsLiveEventDataFetcher* _squadWarsLiveEventDataFetcher = nullptr;
    Ref<Tracked> _fetcherLife;
    std::function<void(const std::shared_ptr<SquadWarsLiveEventData>&)> _onGetClanWarsCurrentInfoReceived;
    TimeSpan _squadWarTimeSpan;
    TimeSpan _participationTimeSpan;
    bool _isPlayerInWar = false;
    bool _fetchedAllData = false;
    /// Failures while connected since the card last showed its data, which space out the loads that follow them.
    int _failuresInARow = 0;
    RoutineHandle _retry;
};

}  // namespace karvex::clans
