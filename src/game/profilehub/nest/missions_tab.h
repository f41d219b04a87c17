#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/profilehub/nest/groupings.h"
#include "game/profilehub/nest/interactive_view.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Image;
class Label;
class LayoutGroup;
class RectTransform;
class Texture;
class TweenFill;
}  // namespace karvex

namespace karvex::ui {
class TitleInfoSetter;
class TweenAnchor;
class TweenNumberLabel;
class TweenSequencer;
}  // namespace karvex::ui

namespace karvex::bundles {
class DownloadableTexture;
}

namespace karvex::campaign {
class RegionData;
class RegionImageLockedDownloader;
}  // namespace karvex::campaign

namespace karvex::profilehub {

class WeaponUpgradeStatusView;

KARVEX_ENUM(DetailsStatus, Collapsed, Expanding, Expanded, Collapsing);

/// The player's owned weapons of one tier.
class IUserWeaponRepository {
public:
    virtual ~IUserWeaponRepository() = default;
    virtual std::vector<Ref<weapons::WeaponData>> GetOwnedWeaponsByTier(int tier) const = 0;
};

class UserWeaponRepositoryImpl final : public IUserWeaponRepository {
public:
    /// In inventory order, those whose tier range holds the tier.
    std::vector<Ref<weapons::WeaponData>> GetOwnedWeaponsByTier(int tier) const override;
};

/// The strongest of some weapons: the first of those with the most upgraded damage.
class WeaponDamageVerifier {
public:
    explicit WeaponDamageVerifier(std::vector<Ref<weapons::WeaponData>> weapons) : _weapons(std::move(weapons)) {}
    Ref<weapons::WeaponData> FilterGreatestDamage() const;

private:
    std::vector<Ref<weapons::WeaponData>> _weapons;
};

/// A region card's always visible part: number, name, completion.
class RegionBasicView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetBasicInfo(const campaign::RegionData& data, float regionCompletionRate);

private:
    void OnCreate() override;

    Ref<ui::TitleInfoSetter> _regionInfo;
    Ref<SceneObject> _turnOnWhenCompleted;
    Ref<SceneObject> _turnOnIfInProgress;
    Ref<SceneObject> _regionLockedOverlay;
    Ref<Label> _regionCompletionLabel;
    Ref<Image> _regionCompletionProgressBar;
    /// The completion label's authored key, read as the card is made: our label forgets its key once a text is set
    /// into it, and the card formats that key again with the rate at each refresh.
    std::string _regionCompletionKey;
};

/// A region card's panel: mission and spec-ops progress, and the strongest owned weapon of its tier.
class RegionDetailsView final : public Component {
public:
    static constexpr const char* tierLocalization = "WeaponTier";
    static constexpr const char* noWeaponsOfTierOwnedLocalization = "NoWeaponOfTierOwned";

    void Describe(Fields& fields) override;
    void SetDetails(int tier, float primaryMissionsProgress, float specOpsProgress,
                    const Ref<weapons::WeaponData>& tierWeapon,
                    const WeaponStatisticsCollector::WeaponStatistics& equippedWeaponStatistics);
    void SetRegionProgressDetails(float primaryMissionsProgress, float specOpsProgress);

private:
    void OnDisable() override;
    void SetDetailsForExistingTierWeapon(const Ref<weapons::WeaponData>& tierWeapon,
                                         const WeaponStatisticsCollector::WeaponStatistics& equippedWeaponStatistics);
    void SetDetailsForNonExistingTierWeapon(int tier);

    Ref<TweenFill> _primaryMissionsProgressFiller;
    Ref<TweenFill> _specOpsProgressFiller;
    Ref<ui::TweenNumberLabel> _primaryMissionsProgressLabel;
    Ref<ui::TweenNumberLabel> _specOpsMissionsProgressLabel;
    Ref<ui::TitleInfoSetter> _weaponInfo;
    Ref<WeaponUpgradeStatusView> _weaponUpgradeStatus;
    Ref<bundles::DownloadableTexture> _downloadableWeaponTexture;
    Ref<SceneObject> _tierWeaponNotOwnedRoot;
    Ref<SceneObject> _tierWeaponOwnedRoot;
    Ref<Label> _tierWeaponNotOwnedLabel;
};

/// Opens and closes a card's panel, each over an animation of its own.
class RegionDetailsExpander final : public Component {
public:
    void Describe(Fields& fields) override;

    void ToggleDetails();
    void Expand();
    void Collapse();
    DetailsStatus Status() const { return _status; }

private:
    void OnDoneExpanding();
    void OnDoneCollapsing();

    /// The details themselves. The authored animations only move their height and fade; the panel is kept inactive
    /// while closed, so that a closed card takes no room in the column and its weapon picture stops loading.
    Ref<SceneObject> _panel;
    Ref<ui::TweenSequencer> _introSequencer;
    Ref<ui::TweenSequencer> _outroSequencer;

public:
    std::function<void()> onDoneCollapsing;
    std::function<void()> onDoneExpanding;

private:
    DetailsStatus _status = DetailsStatus::Collapsed;
};

/// One region of the campaign.
class RegionView final : public DezivesNestInteractiveView {
public:
    void Describe(Fields& fields) override;

    void SetRegion(const Ref<campaign::RegionData>& data);
    void UpdateRegionDetails();
    void ToggleDetails();
    bool CanToggleDetails() const;
    profilehub::DetailsStatus DetailsStatus() const;
    const Ref<campaign::RegionData>& Data() const { return _regionData; }

protected:
    void OnStart() override;
    void OnViewClicked() override;

private:
    void OnDestroy() override;
    /// Whether the region's home picture comes from a bundle.
    bool IsHomePictureBundled() const;
    /// The home picture comes with its city's content, and shows once that is on the device.
    void InitializeBackgroundDownloader();
    Ref<Texture> GetRegionTexture() const;
    void OnDetailsExpanded();
    void OnDetaisCollapsed();

    Ref<ui::TweenAnchor> _lockTween;
    Ref<campaign::RegionImageLockedDownloader> _homeBackgroundDownloader;
    Ref<RegionDetailsExpander> _detailsExpander;
    Ref<RegionBasicView> _basicInfo;
    Ref<RegionDetailsView> _details;
    Ref<SceneObject> _gradientArea;
    std::unique_ptr<IUserWeaponRepository> _userWeaponRepository = std::make_unique<UserWeaponRepositoryImpl>();
    /// Regions whose gradient is taken away while they are locked.
    std::vector<Ref<campaign::RegionData>> _removeGradient;
    Ref<campaign::RegionData> _regionData;

public:
    Signal<RegionView&> RegionDetailsExpanded;
    Signal<RegionView&> RegionDetailsCollapsed;
};

/// The Nest's campaign: a card for every region; an unlocked one opens its details, a locked one shakes.
class DezivesNestMissionsTabView final : public DezivesNestTabView {
public:
    void Describe(Fields& fields) override;
    const std::vector<Ref<RegionView>>& Regions() const { return _regionViews; }
    /// A developer's check: taps every card in turn, as a player would.
    void Test();

private:
    void OnStart() override;
    void OnDestroy() override;
    void SpawnRegionViews();
    void SetupRegionCallbacks(RegionView& view);
    void OnRegionViewClicked(SceneObject& clicked);
    std::map<DetailsStatus, std::vector<Ref<RegionView>>> GetViewsByStatusDictionary() const;
    void CollapseAllViewsExceptClickedOne(const std::map<DetailsStatus, std::vector<Ref<RegionView>>>& viewsByStatus,
                                          const RegionView& clickedView);
    void OnRegionDetailsExpanded(RegionView& view);
    void OnRegionDetailsCollapsed(RegionView& view);
    void RepositionTable();
    void DestroyRegionViews();

    Ref<SceneObject> _regionViewTemplate;
    Ref<RectTransform> _regionsParent;
    /// Stacks the cards.
    Ref<LayoutGroup> _table;
    std::vector<Ref<RegionView>> _regionViews;
};

}  // namespace karvex::profilehub
