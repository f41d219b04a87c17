#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "framework/core/pools/object_pool.h"

namespace karvex::ui {
class TweenAnchor;
}

namespace karvex::offers {

/// Slides a mini card in and out. In its automatic mode a card slid in leaves again after a few seconds; otherwise
/// it stays.
class MiniCardHider : public Component {
public:
    void Describe(Fields& fields) override;

    /// Slides the card in; the callback runs once it is in.
    void Show(std::function<void()> callback);
    /// In the automatic mode only.
    void Hide();
    /// True: the automatic mode, and out at once. False: in, and staying.
    void OnScreenChanged(bool hide);
    bool IsShowing() const { return _showing; }

protected:
    void OnUpdate() override;

private:
    void Play(bool forward);

    float _hideAfterSeconds = 3;
    /// Moves the card between its hidden and its shown anchors.
    Ref<ui::TweenAnchor> _tween;
    std::function<void()> _onShow;
    float _timer = 0;
    bool _showing = false;
    bool _shouldHideAuto = false;
};

/// A burst of sparks where an offer's icon is: points received, or points lost to a full vault. Each spark plays its
/// flight again whenever the burst is shown. The sparks are widgets of the card, where a particle system would be drawn
/// apart from the widgets it flies over; each one stands for a particle.
/// It is an element of a pool of objects; the vault's card hands its bursts out of its own pool, which takes them
/// back itself, so the element is given no time after which it returns.
class VaultRewardEffect : public core::ObjectPoolElement {
public:
    void Describe(Fields& fields) override;
    /// At most this many sparks: none for a burst that carries nothing.
    void SetParams(int maxParticles);

private:
    std::vector<Ref<SceneObject>> _sparks;
};

}  // namespace karvex::offers
