/*
 * Gives an achievement's title, tier, badge and step texts from what the designers wrote. The
 * repository finds an entry by walking its list, and the entry turns its stored names and keys
 * into localized text, a tier or a texture at each call. Lookups hand out pointers into the
 * asset's own vectors, so a pointer holds just as long as those vectors stay unchanged.
 * CheckContent reports gaps that the getters would otherwise cover with a fallback.
 */
#include "game/achievements/dataaccess/achievement_information.h"

#include <charconv>
#include <cstdint>

#include "base/strings.h"
#include "engine/content/content_check.h"
#include "engine/render/texture.h"
#include "framework/localization/localization.h"
#include "game/bundles/asset_references.h"
#include "game/bundles/bundle_names.h"

namespace karvex::achievements {

KARVEX_ASSET(AchievementInformationRepository);

std::string LocalizedString::Text() const {
    // The designers write every parameter as text; one that is a whole number is shown as the language groups it.
    std::vector<FormatArgument> arguments;
    for (const std::string& parameter : parameters) {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(parameter.data(), parameter.data() + parameter.size(), number);
        // The parse has to reach the last character: "1500" becomes a number, while "12 coins"
        // stops after 12 and stays text. "+5", "1.5" and a number too large for 64 bits stay text
        // too.
        if (!parameter.empty() && error == std::errc() && end == parameter.data() + parameter.size())
            arguments.emplace_back(number);
        else
            arguments.emplace_back(parameter);
    }
    return localization::Localization::FormatList(achievementKey, arguments);
}

void LocalizedString::Describe(Fields& fields) {
    fields("localizationPreview", localizationPreview);
    fields("achievementKey", achievementKey);
    fields("parameters", parameters);
}

void StepInformation::Describe(Fields& fields) {
    fields("description", description);
}

const AchievementRarity& AchievementData::Rarity() const {
    const AchievementRarity* tier = AchievementRarity::FromString(rarity);
    // The content check refuses a name of no tier; should one still ship, the lowest tier colours its cards rather
    // than none.
    return tier ? *tier : AchievementRarity::Copper;
}

Ref<Texture> AchievementData::BadgeHighDef() const {
    // An achievement whose information names no large badge has none to load.
    if (badgeHighDefName.empty()) return {};
    // The one name picks both the bundle and the sprite inside it, so the two have to match in the
    // content.
    return bundles::SpritesBundleGetter::GetSpriteFromBundle(bundles::BundleNames::AchievementBadge(badgeHighDefName),
                                                             badgeHighDefName);
}

std::string AchievementData::Title() const {
    return localization::Localization::Get(title);
}

std::string AchievementData::UpperCaseTitle() const {
    // Upper case depends on the language, hence the culture: in Turkish, "i" becomes a dotted
    // capital.
    return ToUpper(Title(), localization::Localization::CurrentCulture());
}

const StepInformation* AchievementData::GetStepInformation(int step) const {
    // Steps count from 0: with three steps, 0 to 2 give an entry, while -1 and 3 give null.
    return step >= 0 && step < StepCount() ? &steps[step] : nullptr;
}

void AchievementData::Describe(Fields& fields) {
    fields("badge", badge);
    fields("badgeHighDefName", badgeHighDefName);
    fields("achievementType", achievementType);
    fields("title", title);
    fields("rarity", rarity);
    fields("steps", steps);
}

void AchievementInformationRepository::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("achievements", achievements);
}

void AchievementInformationRepository::CheckContent(ContentReport& report) {
    Asset::CheckContent(report);
    for (const AchievementData& data : achievements) {
        if (data.steps.empty()) report.Error(EnumName(data.achievementType) + " has no step");
        // The same lookup as in Rarity(), so a name that passes here does not end in the Copper
        // fallback there.
        if (!AchievementRarity::FromString(data.rarity)) report.Error("No such tier: " + data.rarity);
        report.RequireText(data.title);
        for (const StepInformation& step : data.steps) report.RequireText(step.description.achievementKey);
    }
}

const AchievementData* AchievementInformationRepository::GetInformationFor(AchievementType type) const {
    for (const AchievementData& data : achievements) {
        if (data.achievementType == type) return &data;
    }
    return nullptr;
}

const StepInformation* AchievementInformationRepository::GetStepInformation(StepIdentifier stepIdentifier) const {
    const AchievementData* data = GetInformationFor(stepIdentifier.Type);
    // Null has two causes here: no entry for the type, or a step number outside that entry's list.
    return data ? data->GetStepInformation(stepIdentifier.StepNumber) : nullptr;
}

std::vector<AchievementType> AchievementInformationRepository::AllTypes() const {
    std::vector<AchievementType> types;
    // A type listed twice appears twice here, although GetInformationFor finds just its first
    // entry.
    for (const AchievementData& data : achievements) types.push_back(data.achievementType);
    return types;
}

}  // namespace karvex::achievements
