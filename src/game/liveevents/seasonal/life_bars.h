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

/// Makes the bars from their template under their parent; a bar given back is destroyed, never reused.
template <class View>
class EnemyLifeBarPool : public Component {
public:
    Ref<View> GetLifeBar() { return CreateLifeBar(); }
    Ref<View> CreateLifeBar() {
        // Both are required of the template; a template that lacks one makes no bars rather than failing the HUD.
        if (!_template || !_parent) return nullptr;
        const Ref<SceneObject> bar = Instantiate(_template, *_parent);
        // The copy takes its template's active flag: a template stored switched off would make bars that never
        // update or draw.
        bar->SetActive(true);
        return bar->template GetComponent<View>();
    }
    void DisposeLifeBar(const Ref<View>& view) {
        if (view) Destroy(view->GetSceneObject());
    }

protected:
    void DescribeFields(Fields& fields, const char* templateField, const char* parentField) {
        fields.Required(templateField, _template);
        fields.Required(parentField, _parent);
    }

private:
    // The mode's bar template and parent (`zombieLifeBarViewTemplate`, `enemyLifeBarParentTransform`, ...), read under
    // the mode's field names and kept under names of neither, as this class serves both modes.
    Ref<SceneObject> _template;
    Ref<Transform> _parent;
};

/// Gives each enemy that the mode's hub announces a bar from the pool, shows its health on each hit and gives the bar
/// back when it dies. `Target` has `TookDamage`, `Killed`, `CurrentHealth`, `MaxHealth` and `HeaderPointTransform`.
/// `Mode` is the mode's presenter: it keeps the map of bars under its own name (`LifeBarMap()`) and names the
/// hub's creation event (`createdEvent`) and the handlers of a target's creation, hits and death (`CreatedHandler()`,
/// `TookDamageHandler()`, `KilledHandler()`),
/// which run `AddBar`, `ShowHealth` and `RemoveBar`. The pool's shared `GetLifeBar` and `DisposeLifeBar` are what the
/// mode's pool answers under its own names (`GetZombieLifeBar`, `DisposeEnemyLifeBar`, ...).
template <class Mode, class Target, class View, class Pool, class Hub>
class EnemyLifeBarPresenter : public Tracked {
public:
    EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<Pool> pool, Hub& hub)
        : _camera(camera), _pool(std::move(pool)), _hub(hub) {}

    void Start() { (_hub.*Mode::createdEvent).Subscribe(&Self(), Mode::CreatedHandler()); }
    /// The enemies' own subscriptions stay until they die.
    void Dispose() { (_hub.*Mode::createdEvent).UnsubscribeAll(&Self()); }

protected:
    using BarMap = std::map<Target*, Ref<View>>;

    void AddBar(Target& target) {
        const Ref<View> bar = _pool ? _pool->GetLifeBar() : nullptr;
        // A HUD template without its pool, or a pool without its bar template, makes no bar: the target then goes
        // without one, and neither its hits nor its death are heard here.
        if (!bar) return;
        Self().LifeBarMap()[&target] = bar;
        target.TookDamage.Subscribe(&Self(), Mode::TookDamageHandler());
        target.Killed.Subscribe(&Self(), Mode::KilledHandler());
    }

    void ShowHealth(Target& target) {
        auto& bars = Self().LifeBarMap();
        const auto found = bars.find(&target);
        // Only targets that were given a bar are subscribed; a bar destroyed with its scene is not drawn on.
        if (found == bars.end() || !found->second) return;
        // A target of no maximum health would divide by zero: its bar is hidden as at death.
        const double ratio = target.MaxHealth() > 0 ? target.CurrentHealth() / target.MaxHealth() : 0;
        if (static_cast<float>(ratio) > 0) {
            found->second->Show(_camera, target.HeaderPointTransform(), static_cast<float>(ratio));
        } else {
            found->second->Hide();
        }
    }

    void RemoveBar(Target& target) {
        target.TookDamage.UnsubscribeAll(&Self());
        target.Killed.UnsubscribeAll(&Self());
        auto& bars = Self().LifeBarMap();
        const auto found = bars.find(&target);
        if (found == bars.end()) return;
        // The bar came from the pool, which may since have gone with the HUD's scene.
        if (_pool) _pool->DisposeLifeBar(found->second);
        bars.erase(found);
    }

private:
    Mode& Self() { return static_cast<Mode&>(*this); }
    const Mode& Self() const { return static_cast<const Mode&>(*this); }

    shooting::CameraMovement* _camera;
    /// The mode's bar pool and match hub (the zombies' or the enemies'), named for neither, as this class serves both
    /// modes; the map of bars follows them in the mode's class.
    Ref<Pool> _pool;
    Hub& _hub;
};

}  // namespace karvex::liveevents::seasonal
