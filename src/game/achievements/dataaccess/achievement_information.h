#pragma once

#include <string>
#include <vector>

#include "base/fields.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex {
class Texture;
}

namespace karvex::achievements {

/// A text key with its format arguments.
struct LocalizedString {
    std::string localizationPreview;
    std::string achievementKey;
    std::vector<std::string> parameters;

    std::string Text() const;
    void Describe(Fields& fields);
};

struct StepInformation {
    LocalizedString description;

    std::string Description() const { return description.Text(); }
    void Describe(Fields& fields);
};

/// What the designers say of one achievement.
struct AchievementData {
    Ref<Texture> badge;
    std::string badgeHighDefName;
    AchievementType achievementType = AchievementType::None;
    std::string title;
    /// The tier, by its name: the asset is plain data, and `Rarity()` gives the tier itself.
    std::string rarity;
    std::vector<StepInformation> steps;

    AchievementType Type() const { return achievementType; }
    const AchievementRarity& Rarity() const;
    Ref<Texture> Badge() const { return badge; }
    const std::string& BadgeHighDefName() const { return badgeHighDefName; }
    /// From the badge's bundle; empty until that is ready.
    Ref<Texture> BadgeHighDef() const;
    std::string Title() const;
    std::string UpperCaseTitle() const;
    int StepCount() const { return static_cast<int>(steps.size()); }
    /// Null past the last step.
    const StepInformation* GetStepInformation(int step) const;
    void Describe(Fields& fields);
};

/// The shipped asset "Achievements": every achievement that the game shows, in its order.
class AchievementInformationRepository : public Asset {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// The first entry of that type, or null.
    const AchievementData* GetInformationFor(AchievementType type) const;
    /// Null for a step that the asset does not describe.
    const StepInformation* GetStepInformation(StepIdentifier stepIdentifier) const;
    std::vector<AchievementType> AllTypes() const;
    int Count() const { return static_cast<int>(achievements.size()); }

    std::vector<AchievementData> achievements;
};

}  // namespace karvex::achievements
