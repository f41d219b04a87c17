#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/gear/powerscore/power_score_animation.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class AnimatedNumericalText;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::gear {

class GearData;
class PowerScoreService;

/// A power score on a coloured plate, which only ever counts up.
class PowerScoreTextView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(std::int64_t score, bool useBigNumberFormatter);
    /// A lower score is not shown.
    void UpdateScore(std::int64_t newScore);
    void SetBackgroundColor(Color color);
    void ActivateBackground();
    std::int64_t CachedPowerScore() const { return _cachedPowerScore; }
    /// The number that the plate shows.
    ui::AnimatedNumericalText& ScoreText() const { return *_scoreText; }
    /// The count-up time of a rise, from this view's own timing: the same rule as every power score's.
    static float GetAnimationTime(std::int64_t deltaPowerScore);

private:
    Ref<ui::AnimatedNumericalText> _scoreText;
    // Only the leaderboard's rows have a plate behind the number: each use checks.
    Ref<Image> _background;
    Ref<Image> _backgroundGradient;
    static constexpr float MinNumericAnimationTime = 0.2F;
    static constexpr float MaxNumericAnimationTime = 1.0F;
    static constexpr std::int64_t MinDeltaPowerScore = 10;
    static constexpr std::int64_t MaxDeltaPowerScore = 3000;
    std::int64_t _cachedPowerScore = 0;
};

/// A power score that is also the button to the power-score page; it reads "Loading" until its number comes.
class PowerScoreView : public Component {
public:
    static constexpr std::string_view LoadingLocalizationKey = "Loading";

    void Describe(Fields& fields) override;

    /// The button opens the page only once the mission that the configuration names is won.
    void Setup(std::function<void()> onButtonClicked = {});
    void Show();
    void SetText(std::int64_t score);
    /// Each kind of view lets go of its own listening too, after this.
    virtual void Dispose();
    void OnButtonClicked();
    std::int64_t CachedPowerScore() const { return _cachedPowerScore; }
    /// Whether the mission that opens the power-score page is won.
    static bool IsPageUnlocked();

private:
    Ref<Label> _powerScoreLabel;
    Ref<Button> _powerScoreButton;
    Ref<ui::AnimatedNumericalText> _animatedNumericalText;
    std::function<void()> _buttonClicked;
    std::int64_t _cachedPowerScore = 0;
};

/// The score of the weapon shown in the arsenal and on the upgrades screen.
class WeaponPowerScoreView final : public PowerScoreView {
public:
    void Setup(PowerScoreService& service, std::function<void()> onButtonClicked = {});
    void Show(const Ref<weapons::WeaponData>& weapon);
    void Dispose() override;

private:
    void ShowNumber();
    void OnPowerScoreUpdate();

    /// Given by `Setup` and let go by `Dispose`: none before the first and after the last.
    PowerScoreService* _powerScoreService = nullptr;
    Ref<weapons::WeaponData> _currentWeapon;
};

/// The score of the gear item selected on the equip screen.
class GearPowerScoreView final : public PowerScoreView {
public:
    void Setup(PowerScoreService& service, std::function<void()> onButtonClicked = {});
    void Show(const Ref<GearData>& gear);
    void Dispose() override;

private:
    void ShowNumber();
    void OnPowerScoreUpdate();

    /// Given by `Setup` and let go by `Dispose`: none before the first and after the last.
    PowerScoreService* _powerScoreService = nullptr;
    Ref<GearData> _currentGear;
};

/// The total of the player's gear on the gear store's first screen; it follows the gear scores while shown.
class TotalGearPowerScoreView final : public PowerScoreView {
public:
    void Setup(PowerScoreService& service, std::function<void()> onButtonClicked = {});
    void Show();
    void Dismiss();
    void Dispose() override;

private:
    void ShowNumber();
    void OnPowerScoreUpdate() { ShowNumber(); }

    /// Given by `Setup`; none before it.
    PowerScoreService* _powerScoreService = nullptr;
};

}  // namespace karvex::gear
