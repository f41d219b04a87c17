#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
class Transform;
}  // namespace karvex

namespace karvex::mods {

/// A coin that a paid headshot sends across the HUD: it waits a moment, then flies to its end and is gone.
class GoldCoin final : public Component {
public:
    void Describe(Fields& fields) override;

    std::string CoinText() const;
    /// Shown as "+" and the value.
    void SetCoinText(const std::string& value);
    /// The feedback sets where the coin flies to; nothing of ours reads it back.
    const Vector3& EndPos() const { return _endPos; }
    void SetEndPos(const Vector3& end) { _endPos = end; }

private:
    void OnStart() override;
    void OnUpdate() override;
    Routine Launch();

    float _moveDur = 0.8F;
    float _elapsedTime = 0;
    Vector3 _endPos;
    Vector3 _startPos;
    Ref<Label> _coinText;
    Ref<SceneObject> _coinModel;
    Curve _moveCurve = Curve::Linear(0, 0, 1, 1);
    bool _canMove = false;
};

/// The gold headshot mod's HUD feedback: each time it is switched on it flashes and sends off a coin with the amount
/// paid, then switches itself off for the next payment.
class GoldHeadshotModFeedback final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<SceneObject> _goldCoinTemplate;
    Ref<Transform> _coinOrigin;
    Ref<Transform> _coinEndPos;
    Ref<SceneObject> _flash;
};

}  // namespace karvex::mods
