#pragma once

#include <string>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/math/curve.h"

namespace karvex::economy {

/// The figures of a player's performance that the ceremony shows; the values are fixed.
KARVEX_ENUM(PerformanceType, PrimaryMissions = 0, SpecOpsMissions = 1, HeadShots = 2);

/// A designer's settings of one card of the ceremony: its title and the timing of its focus.
class PerformanceRewardCardSetupData : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::string& TitleKey() const { return _titleKey; }
    float FocusDuration() const { return _focusDuration; }
    float FocusStart() const { return _focusStart; }
    float UnlockCard() const { return _unlockCard; }
    float FocusEnd() const { return _focusEnd; }
    const Curve& Scale() const { return _scale; }

protected:
    /// Only a metric card's or the offer card's settings are made.
    PerformanceRewardCardSetupData() = default;

private:
    // Designers set every one of these; only the offer card's durations have defaults of their own.
    std::string _titleKey;
    float _focusDuration = 0;
    float _focusStart = 0;
    float _unlockCard = 0;
    float _focusEnd = 0;
    Curve _scale;
};

/// A card of one performance figure.
class PerformanceRewardMetricCardSetupData : public PerformanceRewardCardSetupData {
public:
    void Describe(Fields& fields) override;

    const Curve& IncrementValueAnim() const { return _incrementValueAnim; }
    const Curve& IconScale() const { return _iconScale; }
    const std::string& LockedIconSpriteName() const { return _lockedIconSpriteName; }
    const std::string& UnlockedIconSpriteName() const { return _unlockedIconSpriteName; }
    economy::PerformanceType PerformanceType() const { return _performanceType; }

private:
    Curve _incrementValueAnim;
    Curve _iconScale;
    std::string _lockedIconSpriteName;
    std::string _unlockedIconSpriteName;
    economy::PerformanceType _performanceType = economy::PerformanceType::PrimaryMissions;
};

/// The offer card, which grows into the offer popup at the end.
class PerformanceRewardSpecialCardSetupData : public PerformanceRewardCardSetupData {
public:
    void Describe(Fields& fields) override;

    const Curve& TweenAnim() const { return _tweenAnim; }
    const Curve& ScaleAnim() const { return _scaleAnim; }
    float TransformDuration() const { return _transformDuration; }
    float DramaticPauseDuration() const { return _dramaticPauseDuration; }
    float HeightDuration() const { return _heightDuration; }
    float WidthDuration() const { return _widthDuration; }

private:
    Curve _tweenAnim;
    Curve _scaleAnim;
    float _transformDuration = 0.4F;
    float _dramaticPauseDuration = 0.03F;
    float _heightDuration = 0.3F;
    float _widthDuration = 0.3F;
};

}  // namespace karvex::economy
