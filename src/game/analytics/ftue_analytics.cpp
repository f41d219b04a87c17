#include "game/analytics/ftue_analytics.h"

#include <string>

#include "engine/device/preferences.h"
#include "framework/analytics/catalog/games/karvex/ftue_step_completed.pb.h"

namespace karvex::analytics {
namespace {

constexpr int Version = 1;
constexpr std::string_view NewPlayerStepKey = "FTUENewPlayerStep";
constexpr std::string_view AdvancedTutorialStepKey = "FTUEAdvancedTutorialStep";

template <class Step>
Step LoadStep(std::string_view key) {
    const auto step = static_cast<Step>(Preferences::GetInt(key));
    return IsDefined(step) ? step : Step::None;
}

}  // namespace

FTUEAnalytics::FTUEAnalytics(IAnalytics& toolsAnalytics) : _tools(toolsAnalytics) {}

FTUEAnalytics::NewPlayerFTUEStep FTUEAnalytics::CurrentNewPlayerStep() const {
    return LoadStep<NewPlayerFTUEStep>(NewPlayerStepKey);
}

FTUEAnalytics::AdvancedTutorialStep FTUEAnalytics::CurrentAdvancedTutorialStep() const {
    return LoadStep<AdvancedTutorialStep>(AdvancedTutorialStepKey);
}

void FTUEAnalytics::NewPlayerStepEvent(NewPlayerFTUEStep step) {
    LogStep("NewPlayer", static_cast<int>(step), EnumName(step));
    Preferences::SetInt(NewPlayerStepKey, static_cast<int>(step));
}

void FTUEAnalytics::AdvancedTutorialStepEvent(AdvancedTutorialStep step) {
    LogStep("AdvancedTutorial", static_cast<int>(step), EnumName(step));
    Preferences::SetInt(AdvancedTutorialStepKey, static_cast<int>(step));
}

void FTUEAnalytics::AdditionalStepEvent(AdditionalStep step, std::string_view extraParameter) {
    LogStep(extraParameter.empty() ? "Additional" : extraParameter, static_cast<int>(step), EnumName(step));
}

bool FTUEAnalytics::IsFirstTime(SaveTag tag) {
    const std::string key = EnumName(tag);
    if (Preferences::GetInt(key) != 0) return false;
    Preferences::SetInt(key, 1);
    Preferences::Save();
    return true;
}

void FTUEAnalytics::LevelSteps(const campaign::LevelData& level) {
    // TODO(analytics): pick the step from the level's region, wins, type and number.
}

void FTUEAnalytics::StoreOnItemBought(const store::IBuyable& item, int quantity, store::Currency currency) {
    // TODO(analytics): log the first weapon's purchase and its first upgrade.
}

void FTUEAnalytics::LogStep(std::string_view family, int number, const std::string& name) {
    catalog::games::karvex::FtueStepCompleted message;
    message.set_version(Version);
    message.set_name(std::string(family));
    message.set_step_number(number);
    message.set_step_name(name);
    _tools.LogEvent(message);
}

}  // namespace karvex::analytics
