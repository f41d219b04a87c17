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
    bool HasRootTransform() const { return _hasRootTransform; }
    const Ref<pvp::OpponentLifeBarView>& OpponentLifeBar() const { return _opponentLifeBarView; }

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
        if (!_template || !_parent) return nullptr;
        const Ref<SceneObject> bar = Instantiate(_template, *_parent);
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
    Ref<SceneObject> _template;
    Ref<Transform> _parent;
};

/// Gives each enemy that the mode's hub announces a bar from the pool, shows its health on each hit and gives the bar
/// back when it dies. `Target` has `TookDamage`, `Killed`, `CurrentHealth`, `MaxHealth` and `HeaderPointTransform`.
template <class Target, class View, class Pool, class DamageInfo, class KilledInfo>
class EnemyLifeBarPresenter : public Tracked {
public:
    EnemyLifeBarPresenter(shooting::CameraMovement* camera, Ref<Pool> pool, Signal<Target&>& created)
        : _camera(camera), _pool(std::move(pool)), _created(created) {}

    void Start() { _created.Subscribe(this, &EnemyLifeBarPresenter::OnCreated); }
    /// The enemies' own subscriptions stay until they die.
    void Dispose() { _created.UnsubscribeAll(this); }

    void OnCreated(Target& target) {
        const Ref<View> bar = _pool ? _pool->GetLifeBar() : nullptr;
        if (!bar) return;
        _bars[&target] = bar;
        target.TookDamage.Subscribe(this, &EnemyLifeBarPresenter::OnTookDamage);
        target.Killed.Subscribe(this, &EnemyLifeBarPresenter::OnKilled);
    }

    void OnTookDamage(Target& target, const DamageInfo&) {
        const auto found = _bars.find(&target);
        if (found == _bars.end() || !found->second) return;
        const double ratio = target.MaxHealth() > 0 ? target.CurrentHealth() / target.MaxHealth() : 0;
        if (static_cast<float>(ratio) > 0) {
            found->second->Show(_camera, target.HeaderPointTransform(), static_cast<float>(ratio));
        } else {
            found->second->Hide();
        }
    }

    void OnKilled(Target& target, const KilledInfo&) {
        target.TookDamage.UnsubscribeAll(this);
        target.Killed.UnsubscribeAll(this);
        const auto found = _bars.find(&target);
        if (found == _bars.end()) return;
        if (_pool) _pool->DisposeLifeBar(found->second);
        _bars.erase(found);
    }

    std::size_t BarCount() const { return _bars.size(); }
    Ref<View> BarOf(Target& target) const {
        const auto found = _bars.find(&target);
        return found == _bars.end() ? nullptr : found->second;
    }

private:
    shooting::CameraMovement* _camera;
    Ref<Pool> _pool;
    Signal<Target&>& _created;
    std::map<Target*, Ref<View>> _bars;
};

}  // namespace karvex::liveevents::seasonal
