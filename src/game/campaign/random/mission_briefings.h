#pragma once

#include <string>
#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/scripting/mission_briefing.h"

namespace karvex {
class FormatArgument;
}

namespace karvex::level {
class HeadShooterMissionConfig;
class TargetCounter;
class TimedEventThrower;
class TimedSpawner;
}  // namespace karvex::level

namespace karvex::campaign {

/// The common rules of generated missions' texts: keys are the mission code and a suffix, lists are split at '|',
/// and words are drawn from the mission's seeded source.
class RandomMissionBriefing : public level::MissionBriefing {
public:
    std::string GetWinMessage() override;
    std::string GetLostTipMessage(int recentFails) override;
    std::string GetLostMessage() override;

protected:
    std::string Text(std::string_view suffix);
    static std::vector<std::string> List(const std::string& text);
    /// An entry drawn from the seeded source; empty for an empty list.
    static std::string Draw(const std::vector<std::string>& list);
    static std::string Upper(std::string_view text);
    /// "LostTip" below two recent fails, else "LostTip2" with the arguments.
    std::string TipByFails(int recentFails, const std::vector<FormatArgument>& arguments);
};

/// Find somebody from a description: one or several targets of a drawn type, and a wanted poster.
class WantedBriefing : public RandomMissionBriefing {
public:
    void Describe(Fields& fields) override;
    std::string GetLostMessage() override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;

private:
    core::KarvexUtils::Range _crimesCommited;
    core::KarvexUtils::Range _ageRange;
    std::string _selectedTargetType;
};

/// So many of a drawn type, somewhere drawn too.
class MultiKillBriefing : public RandomMissionBriefing {
public:
    void Describe(Fields& fields) override;
    std::string GetWinMessage() override;
    std::string GetLostTipMessage(int recentFails) override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;

private:
    Ref<level::TimedSpawner> _timedSpawner;
    std::string _selectedLocation;
    std::string _selectedTargetType;
};

/// Shoot a drawn prop near a drawn type of target before the timer runs out.
class BarrelShootBriefing : public RandomMissionBriefing {
public:
    void Describe(Fields& fields) override;
    std::string GetWinMessage() override;
    /// Drawn once, when first asked.
    const std::string& SelectedTargetType();

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;
    int Time() const;

    Ref<level::TimedEventThrower> _timer;
    std::string _selectedProp;
    std::string _selectedTargetType;

private:
    bool _targetTypeDrawn = false;
};

/// The same fields, with texts that take no numbers.
class OktoberfestBriefing : public BarrelShootBriefing {
protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;
};

/// So many headshots against the clock.
class HeadShooterBriefing : public RandomMissionBriefing {
public:
    void Describe(Fields& fields) override;
    std::string GetWinMessage() override;
    std::string GetLostTipMessage(int recentFails) override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;

private:
    Ref<level::HeadShooterMissionConfig> _targetCounter;
    std::string _selectedProp;
    std::string _selectedTargetType;
};

/// So many targets against the clock.
class PrisonBreakBriefing : public RandomMissionBriefing {
public:
    void Describe(Fields& fields) override;
    std::string GetWinMessage() override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;

private:
    Ref<level::TargetCounter> _targetCounter;
};

class ShootingRangeBriefing : public PrisonBreakBriefing {};

/// Texts that take no arguments but through the formatter.
class FixedFormatBriefing : public RandomMissionBriefing {
public:
    std::string GetWinMessage() override;
    std::string GetLostTipMessage(int recentFails) override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;
    virtual std::string_view BriefSuffix() const { return "Brief"; }
    virtual std::string_view BriefFullSuffix() const { return "BriefFull"; }
};

/// As many as the spawner brings.
class BomberMenBriefing : public FixedFormatBriefing {
public:
    void Describe(Fields& fields) override;

protected:
    std::string CreateBriefingFull() override;

private:
    Ref<level::TimedSpawner> _timedSpawner;
};

class ChristmasBriefing : public FixedFormatBriefing {};
class HalloweenBriefing : public FixedFormatBriefing {};

class TournamentBriefing : public FixedFormatBriefing {
protected:
    std::string_view BriefSuffix() const override { return "Briefs"; }
    std::string_view BriefFullSuffix() const override { return "BriefsFull"; }
};

/// Plain texts.
class AndroidRescue : public RandomMissionBriefing {
public:
    std::string GetWinMessage() override;

protected:
    std::string CreateBriefingShort() override;
    std::string CreateBriefingFull() override;
};

}  // namespace karvex::campaign
