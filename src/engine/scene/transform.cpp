/*
 * Keeps local poses and works out world matrices and rotations only when they are read. Setters
 * store a local value and mark the node and its descendants stale, telling watchers on the way; a
 * later read brings the ancestors up to date first and then caches the result. World-space setters
 * convert through the parent into local values. Nodes and transforms are placed together in blocks
 * that free themselves once closed and empty. Changes of parent or order go through SceneRuntime,
 * and the child list and the sibling links must agree.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <limits>
#include <new>

#include <sanitizer/asan_interface.h>

#include "base/errors.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

void TransformWatcher::Watch(Transform& transform) {
    Attach(transform, false);
}

void TransformWatcher::WatchPosition(Transform& transform) {
    Attach(transform, true);
}

void TransformWatcher::Attach(Transform& transform, bool positionOnly) {
    StopWatching();
    _watched = &transform;
    _positionOnly = positionOnly;
    _nextWatcher = std::exchange(transform._node._firstWatcher, this);
    transform._node._watchedFor |= positionOnly ? TransformNode::PositionWatched : TransformNode::MoveWatched;
}

void TransformWatcher::StopWatching() {
    if (!_watched) return;
    TransformNode& node = std::exchange(_watched, nullptr)->_node;
    TransformWatcher** link = &node._firstWatcher;
    while (*link != this) link = &(*link)->_nextWatcher;
    *link = std::exchange(_nextWatcher, nullptr);
    node.SortWatchers();
}

TransformBlock& TransformBlock::Create(std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    static_assert(sizeof(TransformBlock) <= alignof(TransformNode) && sizeof(Transform) % alignof(Transform) == 0);
    // The header is padded to one node's alignment, then come all nodes, then all transforms. For
    // a count of 3 with 64-byte nodes, the nodes start at bytes 64, 128 and 192 and the transforms
    // at 256.
    void* memory = ::operator new(alignof(TransformNode) + count * (sizeof(TransformNode) + sizeof(Transform)),
                                  std::align_val_t{alignof(Transform)});
    return *new (memory) TransformBlock(count);
}

TransformNode* TransformBlock::Nodes() {
    return reinterpret_cast<TransformNode*>(reinterpret_cast<char*>(this) + alignof(TransformNode));
}

Transform* TransformBlock::Transforms() {
    return reinterpret_cast<Transform*>(Nodes() + _capacity);
}

Transform& TransformBlock::Take() {
    if (_taken == _capacity) {
        TransformBlock& own = Create(1);
        Transform& transform = own.Take();
        // Closed only after the Take: closing a block with nothing alive frees it at once.
        own.Close();
        return transform;
    }
    TransformNode& node = *new (Nodes() + _taken) TransformNode;
    Transform& transform = *new (Transforms() + _taken) Transform(node, *this);
    ++_taken;
    ++_alive;
    return transform;
}

void TransformBlock::Destroy(Transform& transform) {
    // Both references are fetched now, since they are members of the transform that is about to
    // end. The transform goes before its node, because its destructor still walks the node's
    // watcher list.
    TransformBlock& block = transform._block;
    TransformNode& node = transform._node;
    transform.~Transform();
    node.~TransformNode();
    // No later transform takes the place, and the address sanitizer reports whatever still reaches for it.
    ASAN_POISON_MEMORY_REGION(&transform, sizeof(Transform));
    ASAN_POISON_MEMORY_REGION(&node, sizeof(TransformNode));
    if (--block._alive == 0 && block._isClosed) block.Free();
}

// The block may be gone when this returns, so callers must not touch it afterwards.
void TransformBlock::Close() {
    _isClosed = true;
    if (_alive == 0) Free();
}

void TransformBlock::Free() {
    // Lifted before the memory goes back, so that its next owner is not reported for places this
    // block poisoned.
    ASAN_UNPOISON_MEMORY_REGION(Nodes(), _capacity * (sizeof(TransformNode) + sizeof(Transform)));
    this->~TransformBlock();
    ::operator delete(this, std::align_val_t{alignof(Transform)});
}

Transform::Transform(TransformNode& node, TransformBlock& block) : _node(node), _block(block) {
    node._owner = this;
}

// Each call unlinks the first watcher, which ends the loop and leaves no watcher pointing here.
Transform::~Transform() {
    while (_node._firstWatcher) _node._firstWatcher->StopWatching();
}

// Relies on a fresh node having only fresh ancestors, which RefreshWorld ensures. In a chain A, B,
// C, reading B after a move of A refreshes A and B; if A moves again, the walk marks both and
// stops at C, whose watchers are not told twice.
void TransformNode::MarkMoved() {
    // The descendants of a stale transform are stale already.
    if (std::exchange(_worldIsStale, true)) return;
    if (_watchedFor & MoveWatched) {
        // The next link is read after the callback, so a watcher that stopped watching inside it
        // would cut off those behind it.
        for (TransformWatcher* watcher = _firstWatcher; watcher; watcher = watcher->_nextWatcher) {
            if (!watcher->_positionOnly) watcher->OnTransformMoved();
        }
    }
    for (TransformNode* child = _firstChild; child; child = child->_nextSibling) child->MarkMoved();
}

void TransformNode::TellPositionWatchers() {
    for (TransformWatcher* watcher = _firstWatcher; watcher; watcher = watcher->_nextWatcher) {
        if (watcher->_positionOnly) watcher->OnLocalPositionChanged();
    }
}

void TransformNode::SortWatchers() {
    _watchedFor = 0;
    for (const TransformWatcher* watcher = _firstWatcher; watcher; watcher = watcher->_nextWatcher)
        _watchedFor |= watcher->_positionOnly ? PositionWatched : MoveWatched;
}

// Keeps the vector and the sibling links in the same order. It does not mark the child as moved,
// so until something does, a cached world pose still belongs to the former parent.
void Transform::AppendChild(Transform& child) {
    child._parent = this;
    child._node._nextSibling = nullptr;
    (_children.empty() ? _node._firstChild : _children.back()->_node._nextSibling) = &child._node;
    _children.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
    std::erase(_children, &child);
    child._parent = nullptr;
    child._node._nextSibling = nullptr;
    LinkSiblings();
}

void Transform::LinkSiblings() {
    TransformNode** link = &_node._firstChild;
    for (Transform* child : _children) {
        *link = &child->_node;
        link = &child->_node._nextSibling;
    }
    *link = nullptr;
}

void Transform::RefreshWorld() const {
    const Vector3& position = _node._localPosition;
    const Quaternion& rotation = _node._localRotation;
    _localToWorld = Matrix4::Compose(position, rotation, _localScale);
    _worldRotation = rotation;
    if (_parent) {
        // This call also refreshes the parent's rotation, so the next line can read that field
        // directly.
        _localToWorld = _parent->LocalToWorldMatrix() * _localToWorld;
        _worldRotation = _parent->_worldRotation * rotation;
    }
    _node._worldIsStale = false;
    // Wraps from the largest value to 1, so 0 stays free to mean that nothing was read yet.
    if (++_changeStamp == 0) _changeStamp = 1;
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (_node._worldIsStale) RefreshWorld();
    return _localToWorld;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::LocalEulerAngles() const {
    return LocalRotation().EulerAngles();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (std::exchange(_localScale, scale) == scale) return;
    SceneRuntime::Get().NoteScaleChange();
    MarkMoved();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().Position();
}

Quaternion Transform::Rotation() const {
    if (_node._worldIsStale) RefreshWorld();
    return _worldRotation;
}

Vector3 Transform::EulerAngles() const {
    return Rotation().EulerAngles();
}

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    // Undoing the world rotation leaves the scale on the diagonal. A turned parent of scale 2 with
    // an unturned child of (1, 3, 1) gives (2, 6, 2).
    const Matrix4 unrotated = Matrix4::Rotation(Rotation().Inverse()) * LocalToWorldMatrix();
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

void Transform::SetLossyScale(const Vector3& scale) {
    const Vector3 present = LossyScale();
    Vector3 local = _localScale;
    for (int axis = 0; axis < 3; ++axis) {
        // A local scale of 2 that shows as 6 becomes 1 when 3 is wanted. A present scale of 0
        // gives no ratio, so that axis keeps its local value.
        if (present[axis] != 0) local[axis] *= scale[axis] / present[axis];
    }
    SetLocalScale(local);
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::Forward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::Right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::Up;
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction));
}
void Transform::SetRight(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::Right, direction));
}
void Transform::SetUp(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::Up, direction));
}

void Transform::Translate(const Vector3& offset, Space space) {
    // An own-space offset is turned but not scaled: 1 unit along an axis of an object scaled by 10
    // still moves it 1 world unit.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(LocalRotation() * Quaternion::Euler(eulerDegrees));
    } else {
        SetRotation(Quaternion::Euler(eulerDegrees) * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    SetRotation(Quaternion::AngleAxis(degrees, space == Space::Self ? TransformDirection(axis) : axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& point, const Vector3& up) {
    const Vector3 direction = point - Position();
    if (direction != Vector3::Zero) SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::LookAt(const Transform& target, const Vector3& up) {
    LookAt(target.Position(), up);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return LocalToWorldMatrix().TransformPoint(point);
}
Vector3 Transform::TransformVector(const Vector3& vector) const {
    return LocalToWorldMatrix().TransformVector(vector);
}
Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return InverseTransformVector(point - Position());
}

// Undoes the outermost ancestor first and this transform last, the reverse of the way a local
// vector goes out to the world.
Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    // Level by level, so that an axis scaled to nothing loses only that axis.
    Vector3 local = LocalRotation().Inverse() * (_parent ? _parent->InverseTransformVector(vector) : vector);
    // Rotation is undone before the scale. With a scale of (2, 0, 1), an already unturned (4, 5,
    // 6) becomes (2, 0, 6).
    for (int axis = 0; axis < 3; ++axis) local[axis] = _localScale[axis] != 0 ? local[axis] / _localScale[axis] : 0;
    return local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Rotation().Inverse() * direction;
}

std::uint32_t Transform::HierarchyStamp() {
    return SceneRuntime::Get().HierarchyStamp();
}

Transform& Transform::Root() {
    return _parent ? _parent->Root() : *this;
}

void Transform::SetParent(const Ref<Transform>& parent, bool keepWorldPose) {
    SceneRuntime::Get().Reparent(GetSceneObject(), parent.Get(), GetSceneObject().GetScene().Get(), keepWorldPose);
}

void Transform::SetParent(Transform& parent, bool keepWorldPose) {
    SetParent(&parent, keepWorldPose);
}

void Transform::DetachChildren() {
    for (const Ref<Transform>& child : Children()) {
        if (child) child->SetParent(nullptr);
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw OutOfRangeError(Path() + " has no child " + std::to_string(index));
    return *_children[index];
}

std::vector<Ref<Transform>> Transform::Children() const {
    return {_children.begin(), _children.end()};
}

int Transform::SiblingIndex() const {
    return SceneRuntime::SiblingIndex(*this);
}
void Transform::SetSiblingIndex(int index) {
    SceneRuntime::Get().Reorder(*this, index);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->Name() != name) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search goes on with the next child of the same name: for "Body/Head", a first
        // Body without a Head does not hide a second one that has it.
        if (Ref<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Goes down into each child before looking at the next, so with Arm/Hand followed by a direct
// child Hand, the one under Arm is found.
Ref<Transform> Transform::FindDescendant(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->Name() == name) return child;
        if (Ref<Transform> found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::string Transform::Path() const {
    return _parent ? _parent->Path() + "/" + Name() : Name();
}

// Compares from the last name upwards without building the path. For Root/Body/Head, "Body/Head"
// loses Head and the slash, and the parent matches the remaining Body; "dy/Head" fails there.
bool Transform::HasPathEnding(std::string_view ending) const {
    if (!ending.ends_with(Name())) return false;
    ending.remove_suffix(Name().size());
    if (ending.empty()) return true;
    if (ending.back() != '/') return false;
    ending.remove_suffix(1);
    // What is left is empty only after a leading slash, which asks for a root.
    return ending.empty() ? !_parent : _parent && _parent->HasPathEnding(ending);
}

}  // namespace karvex
