#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::challenges {
class SkullCoin;
class TournamentRewardView;
}  // namespace karvex::challenges

namespace karvex::level {

struct Event;

/// The score bar of a tournament mission: a caption with the score and the target, and a bar that fills as each
/// score's skull coin reaches it. Coins of quick scores leave a fixed delay apart.
class KillBar : public Component {
public:
    static constexpr int MaxCoins = 100;

    void Describe(Fields& fields) override;

    void Setup(int maxShots);
    void UpdateProgress(int currentShots, int maxShots, float delay);
    /// Heard from `SkullCoin::OnDestroyCoin`: a coin has arrived. The position is not used.
    void OnCoinDestroyed(const Vector3& position);
    /// Heard from the level's event bus: the win stops the coins.
    void HandleEvent(const Event& event);
    /// Heard from the HUD's `Paused`, and run when the application loses focus: the latest score at once.
    void OnGamePaused();

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    Routine CoinRoutine(int currentShots, int maxShots, float delay);
    void ShowScore(int score, int maxScore);
    static void Restart(const Ref<SceneObject>& effect);

    Ref<Label> _labelCaption;
    Ref<Image> _progressBar;
    Ref<SceneObject> _coinOrigin;
    Ref<SceneObject> _coinTarget;
    Ref<challenges::SkullCoin> _coinTemplate;
    Ref<SceneObject> _flashOrigin;
    Ref<SceneObject> _flashTarget;
    float _coinsDelay = 0.25F;
    std::vector<Ref<SceneObject>> _instantiatedCoins;
    /// The tournament's reward view, as the bar's layout names it; the bar itself never shows it.
    Ref<challenges::TournamentRewardView> _rewardView;
    bool _canCreateCoin = true;
    int _playerScore = 0;
    int _maxScore = 0;
    /// Coins queued or in flight.
    int _coinCount = 0;
};

}  // namespace karvex::level
