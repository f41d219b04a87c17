#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "framework/core/save/saveable.h"
#include "game/economy/performancerewards/performance_reward_card_setup_data.h"

namespace karvex::economy {

class PerformanceRewardSaveInfo;
/// The one of the process.
PerformanceRewardSaveInfo& PerformanceRewardSaveInfoInstance();

/// What outlives one visit to the menus: the headshots counted per campaign region, and whether a region's ceremony is
/// still to be played. It is kept in the save's repository, so that a ceremony earned just before the game was closed
/// is played, and its offer made, at the next launch.
class PerformanceRewardSaveInfo : public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, HasPendingCeremonial, NbRegions, Headshots);
    /// Its section in the save's repository.
    static constexpr const char* SaveIdentifier = "PerformanceRewardSaveInfo";

    int GetHeadshots(int region);
    void AddHeadshots(int region, int count);
    void ResizeArray(int size);
    const std::vector<int>& Headshots() const { return _headshots; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

    bool HasPendingCeremonial = false;

private:
    std::vector<int> _headshots{0};
};

/// Reads one performance figure afresh at every call.
class PerformanceRewardMetricCalculator {
public:
    virtual ~PerformanceRewardMetricCalculator() = default;
    virtual int GetPerformanceMetricValue() = 0;
    virtual std::optional<int> GetPerformanceMetricMaxValue() = 0;
};

/// The number of the last completed primary mission of the last completed city, out of its primary missions.
class PrimaryMissionsPerformanceMetricCalculator : public PerformanceRewardMetricCalculator {
public:
    int GetPerformanceMetricValue() override;
    std::optional<int> GetPerformanceMetricMaxValue() override;
};

/// The same over its spec ops.
class SpecOpsMissionsPerformanceMetricCalculator : public PerformanceRewardMetricCalculator {
public:
    int GetPerformanceMetricValue() override;
    std::optional<int> GetPerformanceMetricMaxValue() override;
};

/// The headshots of the won primary missions and spec ops of the frontier region. The first one made in a run starts
/// the counting, which then goes on until the application ends.
class HeadshotsPerformanceMetricCalculator : public PerformanceRewardMetricCalculator {
public:
    HeadshotsPerformanceMetricCalculator();
    int GetPerformanceMetricValue() override;
    std::optional<int> GetPerformanceMetricMaxValue() override { return std::nullopt; }
};

struct PerformanceMetricCalculatorFactory {
    /// Throws OutOfRangeError naming "performanceType" for any other value.
    static std::unique_ptr<PerformanceRewardMetricCalculator> Create(PerformanceType performanceType);
};

/// One figure, with the card setup it is shown with; its value and maximum are read through at every access.
class PerformanceRewardPlayerPerformance {
public:
    PerformanceRewardPlayerPerformance(Ref<PerformanceRewardMetricCardSetupData> setup,
                                       std::shared_ptr<PerformanceRewardMetricCalculator> calculator)
        : _performanceRewardMetricCardSetupData(std::move(setup)), _calculator(std::move(calculator)) {}

    const Ref<PerformanceRewardMetricCardSetupData>& PerformanceRewardMetricCardSetupData() const {
        return _performanceRewardMetricCardSetupData;
    }
    int Value() const { return _calculator->GetPerformanceMetricValue(); }
    std::optional<int> Max() const { return _calculator->GetPerformanceMetricMaxValue(); }

private:
    Ref<economy::PerformanceRewardMetricCardSetupData> _performanceRewardMetricCardSetupData;
    std::shared_ptr<PerformanceRewardMetricCalculator> _calculator;
};

using PlayerPerformances = std::vector<PerformanceRewardPlayerPerformance>;

/// Pairs each of the designers' card setups with a new calculator of its figure.
class PerformanceRewardPlayerPerformanceCreator {
public:
    std::vector<Ref<PerformanceRewardMetricCardSetupData>> performanceRewardMetricCardDatas;

    PlayerPerformances CreatePlayerPerformances() const;
    static PerformanceRewardPlayerPerformance CreatePerformance(const Ref<PerformanceRewardMetricCardSetupData>& setup);
};

}  // namespace karvex::economy
