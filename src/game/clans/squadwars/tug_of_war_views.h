#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/reward_view_info.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleViewController;
}

namespace karvex::economy {
class CurrencyBundleProvider;
}

namespace karvex::liveevents {
class RewardThumbnailView;
}

namespace karvex::store {
class SpecialBulletsIconDisplay;
}

namespace karvex::clans {

struct SquadWarsLiveEventData;
using RewardViewInfo = liveevents::EventHubRewardsViewDataBuilder::RewardViewInfo;

/// One picture of a tier of the tug of war's rewards, with its amount above or below it.
class TugOfWarRewardPreviewThumbnailView : public Component {
public:
    TugOfWarRewardPreviewThumbnailView();
    ~TugOfWarRewardPreviewThumbnailView() override;

    void Describe(Fields& fields) override;

    /// The picture loaders log under the given logger's tags.
    void SetThumbnailData(const RewardViewInfo& reward, const core::TagLogger& logger);
    void SetCurrencyAmount(const RewardViewInfo& reward);
    void SetSpecialBulletAmount(const RewardViewInfo& reward);
    void DisableCurrencyAmountDisplay();
    void SetupCurrencyCounterPosition(float parentHeight, bool above);
    void SetThumbnailToGrey();
    /// Gems, gold, tokens and the other currencies: the rewards that show their amount.
    static bool IsCurrencyReward(const RewardViewInfo& reward);

    /// The picture and its counter, for the squad-war tests.
    liveevents::RewardThumbnailView& Thumbnail() const { return *_rewardThumbnailView; }
    RectTransform& CurrencyRoot() const { return *_currencyRoot; }
    std::string AmountText() const;

private:
    Ref<liveevents::RewardThumbnailView> _rewardThumbnailView;
    Ref<RectTransform> _currencyRoot;
    Ref<Image> _currencyIcon;
    Ref<Label> _currencyAmount;
    Ref<store::SpecialBulletsIconDisplay> _bulletIconDisplay;

public:
    static constexpr std::string_view softCurrency = "SoftCurrency";
    static constexpr std::string_view pvpCurrency = "PvpCurrency";
    static constexpr std::string_view hardCurrency = "HardCurrency";

private:
    /// Made with the view; the currencies' icons.
    std::unique_ptr<economy::CurrencyBundleProvider> _currencyProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _weaponThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _gearThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _specialBulletThumbnailProvider;
};

/// One tier of the tug of war's rewards: up to three pictures, the glow behind them, and the smoke whose colour tells
/// on which side of the rope the tier lies.
class TugOfWarRewardItemView : public Component {
public:
    void Describe(Fields& fields) override;

    /// The logger goes to the slots' picture loaders.
    void SetRewardThumbnail(const std::vector<RewardViewInfo>& rewardInfos, std::int64_t rewardPointsToReach,
                            const core::TagLogger& logger);
    void SetRewardThumbnail(const std::vector<RewardViewInfo>& rewardInfos, const core::TagLogger& logger) {
        SetRewardThumbnail(rewardInfos, 0, logger);
    }
    void ClearThumbnailViews();
    void SetupRewardWidthDelayed();
    /// Lays the active pictures out once the layout has sized the item; the routine itself, for a caller that waits.
    Routine SetupRewardWidth();
    void SetupSingleReward();
    void SetupDoubleReward();
    void SetupTripleReward();
    void SetRewardWidthAndPosition(TugOfWarRewardPreviewThumbnailView& thumbnail, Vector2 pos, bool currencyAbove);
    void SetRewardsToGrey();
    void DisableEffects();
    void SetupRewardSmokeColor(bool isBlue);
    /// Lays the pictures out for this width of `rewardsRoot` at once.
    void LayOut(float rootWidth);

    /// The item's pictures and looks, for the squad-war tests.
    const std::vector<Ref<TugOfWarRewardPreviewThumbnailView>>& Thumbnails() const {
        return _rewardPreviewThumbnailViews;
    }
    int ActiveThumbnails() const;
    bool IsGreyed() const { return _greyed; }
    bool IsSmokeBlue() const { return _smokeBlue; }

private:
    std::vector<Ref<TugOfWarRewardPreviewThumbnailView>> _rewardPreviewThumbnailViews;
    Ref<Label> _pointsToReach;
    Ref<RectTransform> _rewardsRoot;
    Ref<Image> _rewardBg;
    Ref<Image> _rewardEffect;
    Ref<SceneObject> _idleParticles;
    Ref<Image> _smokeBack;
    Ref<Image> _smokeFront;
    Color _blueBack{0.12F, 0.55F, 1, 0.55F};
    Color _blueFront{0.42F, 0.75F, 1, 0.35F};
    Color _redBack{0.88F, 0.22F, 0.22F, 0.55F};
    Color _redFront{1, 0.55F, 0.55F, 0.35F};
    float _baseWidth = 0;
    float _baseMargin = 0;
    bool _greyed = false;
    bool _smokeBlue = true;
};

/// The tug of war on the war's main screen: the rope split between the two squads by their points, the rewards' tiers
/// in a mirrored row with the last one in the middle, the lock until the squad has the points it needs, and after the
/// war the loser's side dimmed and its rewards greyed.
class TugOfWarRewardTrackView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSquadsScore(std::int64_t requiredPoints, std::int64_t squadScore, std::int64_t enemySquadScore);
    void CreateRewardItem(const std::vector<RewardViewInfo>& rewardViewInfo, int index, int max,
                          std::int64_t pointsToReach, const core::TagLogger& logger);
    void SetupCentralRewardLayout();
    void SetWarResult(bool wonWar);

    /// The items, the bars' widths and the lock, for the squad-war tests.
    const std::vector<Ref<TugOfWarRewardItemView>>& RewardItemViews() const { return _rewardItemViews; }
    const Ref<SceneObject>& CenterReward() const { return _centerReward; }
    bool IsLocked() const;
    float BlueWidth() const;
    float RedWidth() const;
    float StartWidth() const { return _startWidth; }
    float ParentWidth() const { return _parentWidth; }
    /// The rope's meeting point as the items' positions are measured.
    float Boundary() const;
    /// Colours the smoke of every item by its side now; the view also does it at the end of the frame.
    void ColourSmoke();
    /// Greys the items on the losing side now; the view also does it at the end of the frame.
    void GreyLosingSide(bool wonWar);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    static Routine ColourSmokeAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView> self);
    static Routine GreyAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView> self, bool wonWar);
    void Measure();
    /// The x of an item's centre within `rewardsRoot`, measured from its left edge.
    float ItemX(const SceneObject& item) const;

    Ref<RectTransform> _rewardsRoot;
    Ref<TugOfWarRewardItemView> _rewardThumbnailView;
    Ref<SceneObject> _lockedTrackOverlayRoot;
    Ref<Label> _lockStatusLabelText;
    Ref<RectTransform> _blueBar;
    Ref<RectTransform> _redBar;
    Ref<SceneObject> _friction;
    Ref<Label> _blueScore;
    Ref<Label> _redScore;
    Color _lostColor{0.35F, 0.35F, 0.38F, 1};
    Ref<Image> _blueContainerBackground;
    Ref<Image> _blueBackgroundGradient;
    Ref<Image> _blueNoiseBackground;
    Ref<Image> _redContainerBackground;
    Ref<Image> _redBackgroundGradient;
    Ref<Image> _redNoiseBackground;
    float _startWidth = 0;
    bool _startWidthMeasured = false;
    bool _debug = false;
    std::int64_t _bluePoints = 0;
    std::int64_t _redPoints = 0;
    std::int64_t _pointsToUnlock = 0;
    float _parentWidth = 0;
    Ref<SceneObject> _centerReward;
    std::vector<Ref<TugOfWarRewardItemView>> _rewardItemViews;
};

/// The same mirrored row of rewards on the preview, without scores or rope.
class TugOfWarRewardPreviewView : public Component {
public:
    void Describe(Fields& fields) override;

    void CreateRewardItem(const std::vector<RewardViewInfo>& rewardViewInfo, int index, int max,
                          const core::TagLogger& logger);
    /// How many items the row holds, for the squad-war tests.
    int ItemCount() const;

private:
    Ref<RectTransform> _rewardsRoot;
    Ref<TugOfWarRewardItemView> _rewardThumbnailView;
};

/// The tiers of an event's tug of war, at most three pictures each; none when the event has no tug of war.
std::vector<std::vector<RewardViewInfo>> TugOfWarRewardTiers(const liveevents::LiveEvent& event);

/// Fills the track of the war's main screen from the event and the war's data; its logger goes down the row to the
/// items' picture loaders. All its work is done in the constructor. The event is kept by its id: it is an entry of the
/// live events' list, which the next fetch of that list replaces while the screen stays open, and a reference kept to
/// it would outlive it.
class SquadWarsTugOfWarRewardTrackPresenter {
public:
    static constexpr int rewardPreviewCount = 3;

    SquadWarsTugOfWarRewardTrackPresenter(TugOfWarRewardTrackView& view, const liveevents::LiveEvent& liveEvent,
                                          const SquadWarsLiveEventData& squadWarsLiveEventData,
                                          const core::TagLogger& logger);

    static std::int64_t TotalSquadPoints(const std::optional<std::vector<liveevents::ContributorEntry>>& entries);

private:
    Ref<TugOfWarRewardTrackView> _view;
    std::string _eventId;
    /// The war screen's record, which outlives its presenters.
    const SquadWarsLiveEventData* _squadWarsLiveEventData;
    core::TagLogger _logger;
    /// One list of pictures per tier, in the event's order.
    std::vector<std::vector<RewardViewInfo>> _rewardViewInfos;
};

/// Fills the preview's row from the event, handing its logger down to the items' picture loaders. As the track's
/// presenter, it keeps the event by its id.
class SquadWarsTugOfWarRewardPreviewPresenter {
public:
    static constexpr int rewardPreviewCount = 3;

    SquadWarsTugOfWarRewardPreviewPresenter(TugOfWarRewardPreviewView& view, const liveevents::LiveEvent& liveEvent,
                                            const core::TagLogger& logger);

private:
    Ref<TugOfWarRewardPreviewView> _view;
    std::string _eventId;
    core::TagLogger _logger;
    std::vector<std::vector<RewardViewInfo>> _rewardViewInfos;
};

}  // namespace karvex::clans
