#pragma once

#include <map>
#include <utility>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::shooting {
class CameraMovement;
}

namespace karvex::pvp {
class OpponentLifeBarView;
}

namespace karvex::liveevents::seasonal {

/// One enemy's life bar: it follows the enemy's header point on the screen and shows the health left; transparent
/// without a point to follow or while the point is behind the camera.
class EnemyLifeBarView : public Component {
public:
    void Describe(Fields& fields) override;

    void Show(shooting::CameraMovement* camera, const Ref<Transform>& rootTransform, float lifeRatio);
    void Hide();
    void UpdateLifeBar();

    const Ref<Transform>& RootTransform() const { return _rootTransform; }
    void SetRootTransform(const Ref<Transform>& root) {
        _rootTransform = root;
        _hasRootTransform = bool(root);
    }

protected:
    void OnCreate() override;
    void OnUpdate() override { UpdateLifeBar(); }

private:
    Ref<pvp::OpponentLifeBarView> _opponentLifeBarView;
    bool _hasRootTransform = false;
    Ref<Transform> _rootTransform;
    Ref<RectTransform> _rectTransform;
    Ref<shooting::CameraMovement> _playerCamera;
};

/// Makes the bars from their template under their parent; a bar given back is destroyed, never reused. `Pool` is the
/// mode's pool, which holds the template and the parent under its own names (`viewTemplate`, `parentTransform` point
/// at them).
template <class Pool, class View>
class EnemyLifeBarPool : public Component {
public:
    Ref<View> GetLifeBar() { return CreateLifeBar(); }
    Ref<View> CreateLifeBar() {
        const Ref<SceneObject>& viewTemplate = Self().*Pool::viewTemplate;
        const Ref<Transform>& parent = Self().*Pool::parentTransform;
        // Both are required of the template; a template that lacks one makes no bars rather than failing the HUD.
        if (!viewTemplate || !parent) return nullptr;
        const Ref<SceneObject> bar = Instantiate(viewTemplate, *parent);
        // The copy takes its template's active flag: a template stored switched off would make bars that never
        // update or draw.
        bar->SetActive(true);
        return bar->template GetComponent<View>();
    }
    void DisposeLifeBar(const Ref<View>& view) {
        if (view) Destroy(view->GetSceneObject());
    }

private:
    Pool& Self() { return static_cast<Pool&>(*this); }
};

/// Gives each enemy that the mode's hub announces a bar from the pool, shows its health on each hit and gives the bar
/// back when it dies. `Target` has `TookDamage`, `Killed`, `CurrentHealth`, `MaxHealth` and `HeaderPointTransform`.
/// `Mode` is the mode's presenter: it holds the camera, the pool, the hub and the map of bars under its own names
/// (`camera`, `pool`, `hub` and `lifeBarMap` point at them) and names the hub's creation event (`createdEvent`) and
/// the handlers of a target's creation, hits and death (`CreatedHandler()`, `TookDamageHandler()`,
/// `KilledHandler()`), which run `AddBar`, `ShowHealth` and `RemoveBar`. The pool's shared `GetLifeBar` and
/// `DisposeLifeBar` are what the mode's pool answers under its own names (`GetZombieLifeBar`, `DisposeEnemyLifeBar`,
/// ...).
template <class Mode, class Target, class View>
class EnemyLifeBarPresenter : public Tracked {
public:
    void Start() { (Hub().*Mode::createdEvent).Subscribe(&Self(), Mode::CreatedHandler()); }
    /// The enemies' own subscriptions stay until they die.
    void Dispose() { (Hub().*Mode::createdEvent).UnsubscribeAll(&Self()); }

protected:
    using BarMap = std::map<Target*, Ref<View>>;

    void AddBar(Target& target) {
        const auto& pool = Self().*Mode::pool;
        const Ref<View> bar = pool ? pool->GetLifeBar() : nullptr;
        // A HUD template without its pool, or a pool without its bar template, makes no bar: the target then goes
        // without one, and neither its hits nor its death are heard here.
        if (!bar) return;
        Bars()[&target] = bar;
        target.TookDamage.Subscribe(&Self(), Mode::TookDamageHandler());
        target.Killed.Subscribe(&Self(), Mode::KilledHandler());
    }

    void ShowHealth(Target& target) {
        auto& bars = Bars();
        const auto found = bars.find(&target);
        // Only targets that were given a bar are subscribed; a bar destroyed with its scene is not drawn on.
        if (found == bars.end() || !found->second) return;
        // A target of no maximum health would divide by zero: its bar is hidden as at death.
        const double ratio = target.MaxHealth() > 0 ? target.CurrentHealth() / target.MaxHealth() : 0;
        if (static_cast<float>(ratio) > 0) {
            found->second->Show(Self().*Mode::camera, target.HeaderPointTransform(), static_cast<float>(ratio));
        } else {
            found->second->Hide();
        }
    }

    void RemoveBar(Target& target) {
        target.TookDamage.UnsubscribeAll(&Self());
        target.Killed.UnsubscribeAll(&Self());
        auto& bars = Bars();
        const auto found = bars.find(&target);
        if (found == bars.end()) return;
        // The bar came from the pool, which may since have gone with the HUD's scene.
        if (const auto& pool = Self().*Mode::pool) pool->DisposeLifeBar(found->second);
        bars.erase(found);
    }

private:
    Mode& Self() { return static_cast<Mode&>(*this); }
    auto& Hub() { return *(Self().*Mode::hub); }
    BarMap& Bars() { return Self().*Mode::lifeBarMap; }
};

}  // namespace karvex::liveevents::seasonal
