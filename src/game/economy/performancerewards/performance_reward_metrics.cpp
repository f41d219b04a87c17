#include "game/economy/performancerewards/performance_reward_metrics.h"

#include <set>

#include "base/errors.h"
#include "engine/scene/global.h"
#include "framework/core/save/saveable_repository.h"
#include "game/app/app.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"

namespace karvex::economy {

// The base is abstract: content names only the metric cards and the offer card.
KARVEX_ASSET(PerformanceRewardMetricCardSetupData);
KARVEX_ASSET(PerformanceRewardSpecialCardSetupData);

void PerformanceRewardCardSetupData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("titleKey", _titleKey);
    fields("focusDuration", _focusDuration);
    fields("focusStart", _focusStart);
    fields("unlockCard", _unlockCard);
    fields("focusEnd", _focusEnd);
    fields("scale", _scale);
}

void PerformanceRewardMetricCardSetupData::Describe(Fields& fields) {
    PerformanceRewardCardSetupData::Describe(fields);
    fields("incrementValueAnim", _incrementValueAnim);
    fields("iconScale", _iconScale);
    fields("lockedIconSpriteName", _lockedIconSpriteName);
    fields("unlockedIconSpriteName", _unlockedIconSpriteName);
    fields("performanceType", _performanceType);
}

void PerformanceRewardSpecialCardSetupData::Describe(Fields& fields) {
    PerformanceRewardCardSetupData::Describe(fields);
    fields("tweenAnim", _tweenAnim);
    fields("scaleAnim", _scaleAnim);
    fields("transformDuration", _transformDuration);
    fields("dramaticPauseDuration", _dramaticPauseDuration);
    fields("heightDuration", _heightDuration);
    fields("widthDuration", _widthDuration);
}

namespace {

/// The one of the running game, loaded from its save's repository and written with every save; a plain one where no
/// game runs. A restarted game has a repository of its own, which loads and keeps its own.
struct HeldSaveInfo {
    std::shared_ptr<PerformanceRewardSaveInfo> saveInfo;
    Ref<core::SaveableRepository> repository;
};
Global<HeldSaveInfo> saveInfoHolder;

PerformanceRewardSaveInfo& SaveInfo() {
    HeldSaveInfo& held = *saveInfoHolder;
    if (App::IsValid() && (!held.saveInfo || held.repository != &App::SaveRepository())) {
        held.repository = &App::SaveRepository();
        held.saveInfo =
            held.repository->LoadAndRegister<PerformanceRewardSaveInfo>(PerformanceRewardSaveInfo::SaveIdentifier);
    } else if (!held.saveInfo) {
        held.saveInfo = std::make_shared<PerformanceRewardSaveInfo>();
    }
    return *held.saveInfo;
}

std::string HeadshotsKey(int region) {
    return "City" + std::to_string(region);
}

/// Follows every level controller from the first headshot calculator on, and counts the headshots of the won
/// primary missions and spec ops of the frontier region.
class HeadshotCounter : public Tracked {
public:
    HeadshotCounter() {
        level::LevelController::LevelControllerInstantiated().Subscribe(this, &HeadshotCounter::OnInstantiated);
    }
    ~HeadshotCounter() override { level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this); }

private:
    void OnInstantiated(level::LevelController& controller) {
        // A controller announces itself again each time it is set up; it is examined, and its win counted, once.
        if (!_followed.insert(controller.Identity()).second) return;
        const Ref<campaign::LevelData> level = controller.LevelData();
        // A controller made without a campaign level (the range, a bare scene) has nothing to count.
        if (!level) return;
        const campaign::LevelType type = level->LevelType();
        if (type != campaign::LevelType::Normal && type != campaign::LevelType::Special) return;
        const Ref<campaign::RegionData> region = level->Region();
        // A level outside every region belongs to no frontier.
        if (!region || region->Number() != PerformanceRewardsUtils::GetNextRegionToUnlockNumber()) return;
        const Ref<level::LevelController> followed(&controller);
        // Raised by the controller itself, so it is there.
        controller.OnWin.Subscribe(this, [this, followed, level, number = region->Number()] {
            followed->OnWin.UnsubscribeAll(this);
            if (level) SaveInfo().AddHeadshots(number, level->RecentHeadshots());
        });
    }

    std::set<std::uint64_t> _followed;
};

Global<HeadshotCounter> headshotCounter;

/// The number of the last completed level plus 1, or 0.
int LastCompletedNumber(const campaign::LevelList& levels) {
    int value = 0;
    for (const Ref<campaign::LevelData>& level : levels) {
        if (level->IsCompleted()) value = level->Number() + 1;
    }
    return value;
}

}  // namespace

int PerformanceRewardSaveInfo::GetHeadshots(int region) {
    if (region >= std::ssize(_headshots)) ResizeArray(region + 1);
    return _headshots.at(region);
}

void PerformanceRewardSaveInfo::AddHeadshots(int region, int count) {
    if (region >= std::ssize(_headshots)) ResizeArray(region + 1);
    _headshots.at(region) += count;
}

void PerformanceRewardSaveInfo::ResizeArray(int size) {
    // A negative size leaves no entry rather than failing.
    _headshots.resize(static_cast<std::size_t>(std::max(size, 0)), 0);
}

core::SaveValue PerformanceRewardSaveInfo::Save(const core::SaveDocument&) {
    core::SaveObject headshots;
    for (int region = 0; region < std::ssize(_headshots); ++region)
        headshots.Set(HeadshotsKey(region), _headshots[region]);
    return core::SaveObject()
        .Set(SaveTag::HasPendingCeremonial, HasPendingCeremonial)
        .Set(SaveTag::NbRegions, static_cast<int>(_headshots.size()))
        .Set(SaveTag::Headshots, std::move(headshots));
}

void PerformanceRewardSaveInfo::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A section that is not an object (a damaged save) leaves everything as it is.
    if (!value.IsObject()) return;
    const core::SaveObject& section = value.AsObject();
    if (section.Has(SaveTag::HasPendingCeremonial))
        HasPendingCeremonial = section[SaveTag::HasPendingCeremonial].AsBool();
    // A negative count in a damaged section makes an empty list rather than a failure.
    if (section.Has(SaveTag::NbRegions)) _headshots.assign(std::max(0, section[SaveTag::NbRegions].AsInt()), 0);
    if (!section[SaveTag::Headshots].IsObject()) return;
    const core::SaveObject& headshots = section[SaveTag::Headshots].AsObject();
    for (int region = 0; region < std::ssize(_headshots); ++region) {
        _headshots[region] = headshots[HeadshotsKey(region)].AsInt();
    }
}

PerformanceRewardSaveInfo& PerformanceRewardSaveInfoInstance() {
    return SaveInfo();
}

int PrimaryMissionsPerformanceMetricCalculator::GetPerformanceMetricValue() {
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    return region ? LastCompletedNumber(region->NormalLevels()) : 0;
}

std::optional<int> PrimaryMissionsPerformanceMetricCalculator::GetPerformanceMetricMaxValue() {
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    return region ? region->NormalLevels().Count() : 0;
}

int SpecOpsMissionsPerformanceMetricCalculator::GetPerformanceMetricValue() {
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    return region ? LastCompletedNumber(region->SpecialLevels()) : 0;
}

std::optional<int> SpecOpsMissionsPerformanceMetricCalculator::GetPerformanceMetricMaxValue() {
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    return region ? region->SpecialLevels().Count() : 0;
}

HeadshotsPerformanceMetricCalculator::HeadshotsPerformanceMetricCalculator() {
    headshotCounter.Get();
}

int HeadshotsPerformanceMetricCalculator::GetPerformanceMetricValue() {
    return SaveInfo().GetHeadshots(PerformanceRewardsUtils::GetLastCompletedRegionNumber());
}

std::unique_ptr<PerformanceRewardMetricCalculator> PerformanceMetricCalculatorFactory::Create(
    PerformanceType performanceType) {
    switch (performanceType) {
        case PerformanceType::PrimaryMissions: return std::make_unique<PrimaryMissionsPerformanceMetricCalculator>();
        case PerformanceType::SpecOpsMissions: return std::make_unique<SpecOpsMissionsPerformanceMetricCalculator>();
        case PerformanceType::HeadShots: return std::make_unique<HeadshotsPerformanceMetricCalculator>();
    }
    throw OutOfRangeError("performanceType");
}

PlayerPerformances PerformanceRewardPlayerPerformanceCreator::CreatePlayerPerformances() const {
    PlayerPerformances performances;
    for (const Ref<PerformanceRewardMetricCardSetupData>& setup : performanceRewardMetricCardDatas) {
        // An entry left empty on the scene object has no figure to name.
        if (setup) performances.push_back(CreatePerformance(setup));
    }
    return performances;
}

PerformanceRewardPlayerPerformance PerformanceRewardPlayerPerformanceCreator::CreatePerformance(
    const Ref<PerformanceRewardMetricCardSetupData>& setup) {
    return {setup, PerformanceMetricCalculatorFactory::Create(setup->PerformanceType())};
}

}  // namespace karvex::economy
