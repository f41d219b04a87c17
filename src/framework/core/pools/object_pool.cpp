/*
 * Lends out scene objects kept as children of a pool object and takes them back for the next user.
 * `_pool` holds the elements and `_freeElementIndexes` the positions of those not lent:
 * `GetObject` takes from its front and `ReturnObject` appends to its end. An element goes back
 * through the pool it was given in `SetPool`, on request or when its own timer runs out. Two
 * smaller components limit the number or the life of objects by destroying them instead.
 */
#include "framework/core/pools/object_pool.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/time.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::core {

KARVEX_COMPONENT(ObjectPoolElement);
KARVEX_COMPONENT(ObjectPool);
KARVEX_COMPONENT(SimpleSceneObjectPool);
KARVEX_COMPONENT(DestroyObj);

void ObjectPoolElement::Describe(Fields& fields) {
    fields("returnObjectAfterSeconds", _returnObjectAfterSeconds);
    fields.Method("ReturnToPool", &ObjectPoolElement::ReturnToPool);
}

void ObjectPoolElement::Activate() {
    GetSceneObject().SetActive(true);
    _beingUsed = true;
}

void ObjectPoolElement::Deactivate() {
    GetSceneObject().SetActive(false);
    _beingUsed = false;
}

void ObjectPoolElement::ReturnToPool() {
    _pool->ReturnObject(GetSceneObject());
}

void ObjectPoolElement::SetPool(ObjectPool& pool) {
    _pool = &pool;
}

void ObjectPoolElement::CopyTransform(const SceneObject& other) {
    const Transform& source = other.GetTransform();
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(other.GetComponent<RectTransform>()->AnchoredPosition());
    } else {
        GetTransform().SetPosition(source.Position());
    }
    GetTransform().SetLocalRotation(source.LocalRotation());
    GetTransform().SetLocalScale(source.LocalScale());
}

void ObjectPoolElement::OnEnable() {
    // `Activate` enables the object, so each loan is timed from zero.
    if (_returnObjectAfterSeconds >= 0) _timer = 0;
}

void ObjectPoolElement::OnUpdate() {
    if (_returnObjectAfterSeconds < 0) return;
    _timer += Time::DeltaTime();
    // The limit has to be exceeded, not just reached: with a limit of 2 and frames of 0.5 seconds,
    // the fourth update gives 2 and the fifth returns the object.
    if (_timer <= _returnObjectAfterSeconds) return;
    ReturnToPool();
    _timer = 0;
}

void ObjectPool::Describe(Fields& fields) {
    fields.Required("templateToPool", _templateToPool);
    // The two lists are carried together because the free positions only fit this `_pool`.
    // `_initialized` is left out, so a copied pool starts with it false and `Initialize` still
    // runs for it.
    fields("pool", _pool);
    fields("freeElementIndexes", _freeElementIndexes);
}

void ObjectPool::Initialize() {
    // `GetObject` calls this as well, so a pool can be asked for an object before its own
    // `OnCreate`; the later call then does nothing.
    if (std::exchange(_initialized, true)) return;
    // A copy of a pool that was already made carries its elements, which must not be added again: they are told their
    // new pool only.
    if (!_pool.empty()) {
        for (const Ref<ObjectPoolElement>& element : _pool) element->SetPool(*this);
        return;
    }
    Instantiate(_templateToPool, Vector3::Zero, Quaternion::Identity, &GetTransform())->SetActive(false);
    for (const Ref<Transform>& child : GetTransform().Children()) {
        if (const Ref<ObjectPoolElement> element = child->GetComponent<ObjectPoolElement>()) {
            Add(*element);
        } else {
            Log::Error("{} does not contain a ObjectPoolElement attached", child->Name());
        }
    }
}

void ObjectPool::Add(ObjectPoolElement& element) {
    element.SetPool(*this);
    _freeElementIndexes.push_back(static_cast<int>(_pool.size()));
    _pool.emplace_back(&element);
}

Ref<SceneObject> ObjectPool::GetObject() {
    Initialize();
    if (_freeElementIndexes.empty()) return nullptr;
    const Ref<ObjectPoolElement> element = _pool[static_cast<std::size_t>(_freeElementIndexes.front())];
    _freeElementIndexes.erase(_freeElementIndexes.begin());
    // Growing when the last free element is taken, not when one is missing, means the next call
    // finds the list filled. It comes before `Activate`, so the model is still inactive while it
    // is copied.
    if (_freeElementIndexes.empty()) DoubleCapacity(element);
    element->Activate();
    return &element->GetSceneObject();
}

void ObjectPool::DoubleCapacity(const Ref<ObjectPoolElement>& model) {
    // The size is read once, before the additions: 4 elements become 8, and positions 4 to 7 join
    // the free list.
    for (std::size_t missing = _pool.size(); missing > 0; --missing) {
        const Ref<ObjectPoolElement> copy = Instantiate(model, model->GetTransform().Parent());
        copy->SetName(model->Name());
        copy->CopyTransform(model->GetSceneObject());
        Add(*copy);
    }
}

void ObjectPool::ReturnObject(const SceneObject& object) {
    const Ref<ObjectPoolElement> element = object.GetComponent<ObjectPoolElement>();
    const auto index = static_cast<int>(std::find(_pool.begin(), _pool.end(), element) - _pool.begin());
    // An object that is not one of the pool's would put a position that is no element's on the free list, and the next
    // GetObject would read past the elements.
    if (index == std::ssize(_pool)) throw ArgumentError(object.Name() + " is not an element of the pool");
    element->Deactivate();
    // Listed twice, it would be handed to two users at once.
    if (std::ranges::count(_freeElementIndexes, index) == 0) _freeElementIndexes.push_back(index);
}

void SimpleSceneObjectPool::Describe(Fields& fields) {
    fields("_maxObjects", _maxObjects);
}

void SimpleSceneObjectPool::AddObject(const Ref<SceneObject>& object) {
    if (_maxObjects < 0) return;
    _queue.push_back(object);
    Trim();
}

void SimpleSceneObjectPool::SetMaxObjects(int maximum) {
    _maxObjects = maximum;
    Trim();
}

SimpleSceneObjectPool& SimpleSceneObjectPool::WithMaxObjects(int maximum) {
    SetMaxObjects(maximum);
    return *this;
}

void SimpleSceneObjectPool::Trim() {
    // With a maximum of 2, a third object destroys the first; with 0, an object is destroyed as
    // soon as it is added. A negative maximum ends the loop at once and leaves the queue as it is.
    for (; _maxObjects >= 0 && std::ssize(_queue) > _maxObjects; _queue.pop_front()) Destroy(_queue.front());
}

void DestroyObj::Describe(Fields& fields) {
    fields("timer", _timer);
}

void DestroyObj::OnUpdate() {
    _timer -= Time::DeltaTime();
    if (_timer <= 0) Destroy(GetSceneObject());
}

}  // namespace karvex::core
