#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {

enum class Space { Self, World };

/// Is told when a transform's world pose goes out of date, also through an ancestor: once, until it is read again. Or,
/// watching a position, each time the transform's own local position changes and nothing else.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    void Watch(Transform& transform);
    /// For readers of many local positions that want to know which changed without reading them all.
    void WatchPosition(Transform& transform);
    void StopWatching();

protected:
    ~TransformWatcher() { StopWatching(); }

    /// Only take note here: the hierarchy is half updated, so read and change no transform.
    virtual void OnTransformMoved() {}
    /// The object's layer has changed. A move follows.
    virtual void OnLayerChanged() {}
    /// Only take note here, as for a move.
    virtual void OnLocalPositionChanged() {}

private:
    friend class Transform;
    friend class TransformNode;
    friend class SceneObject;

    void Attach(Transform& transform, bool positionOnly);

    Transform* _watched = nullptr;
    TransformWatcher* _nextWatcher = nullptr;
    bool _positionOnly = false;
};

class TransformBlock;

/// What marking a hierarchy as moved and posing a bone read and write, in one cache line of its own. The nodes of a
/// copied hierarchy lie side by side in its block, in the order of a walk down it, so that posing a skeleton or
/// marking it as moved runs along a few neighbouring lines, and never touches the rest of the transforms.
class alignas(64) TransformNode {
public:
    TransformNode(const TransformNode&) = delete;
    TransformNode& operator=(const TransformNode&) = delete;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalPosition(const Vector3& position) {
        if (std::exchange(_localPosition, position) == position) return;
        if (_watchedFor & PositionWatched) TellPositionWatchers();
        MarkMoved();
    }
    void SetLocalRotation(const Quaternion& rotation) {
        if (rotation == _localRotation) return;
        _localRotation = rotation.Normalized();
        MarkMoved();
    }
    Transform& Owner() const { return *_owner; }

private:
    friend class Transform;
    friend class TransformBlock;
    friend class TransformWatcher;
    friend class SceneObject;
    friend class SceneRuntime;

    TransformNode() = default;

    static constexpr std::uint8_t MoveWatched = 1;
    static constexpr std::uint8_t PositionWatched = 2;

    void MarkMoved();
    void TellPositionWatchers();
    /// Works out `_watchedFor` from the list again.
    void SortWatchers();

    // The walk follows the sibling links, which repeat the order of the owner's children.
    mutable bool _worldIsStale = true;
    /// Which kinds of watcher the list holds, so that a walk that tells one kind passes the others by unread.
    std::uint8_t _watchedFor = 0;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation;
    TransformWatcher* _firstWatcher = nullptr;
    TransformNode* _firstChild = nullptr;
    TransformNode* _nextSibling = nullptr;
    Transform* _owner = nullptr;
};

static_assert(sizeof(TransformNode) == 64);

/// A scene object's pose and its place in the hierarchy. Every object has exactly one.
class Transform final : public Component {
public:
    ~Transform() override;

    const Vector3& LocalPosition() const { return _node._localPosition; }
    const Quaternion& LocalRotation() const { return _node._localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& position) { _node.SetLocalPosition(position); }
    void SetLocalRotation(const Quaternion& rotation) { _node.SetLocalRotation(rotation); }
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    /// The world scale, exact unless a rotated child is under an unevenly scaled parent.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    /// An axis that an ancestor scales to nothing is left alone.
    void SetLossyScale(const Vector3& scale);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void SetForward(const Vector3& direction);
    void SetRight(const Vector3& direction);
    void SetUp(const Vector3& direction);

    void Translate(const Vector3& offset, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& point, const Vector3& up = {0, 1, 0});
    void LookAt(const Transform& target, const Vector3& up = {0, 1, 0});

    // Points are moved, turned and scaled; vectors are turned and scaled; directions are only turned.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    /// Differs from its last reading whenever the world pose may have changed, through an ancestor too. Never 0.
    std::uint32_t ChangeStamp() const {
        if (_node._worldIsStale) {
            RefreshWorld();
        }
        return _changeStamp;
    }

    /// Hints that the world pose is about to be read, for walks over transforms that lie far apart in memory.
    void PrefetchWorldPose() const {
        __builtin_prefetch(&_node);
        __builtin_prefetch(&_worldRotation);
        __builtin_prefetch(&_localToWorld);
    }

    /// The line that posing writes, for code that poses many transforms in every frame.
    TransformNode& Node() const { return _node; }

    /// Differs from its last reading whenever any object of any scene was reparented or reordered.
    static std::uint32_t HierarchyStamp();

    Ref<Transform> Parent() const { return Ref<Transform>(_parent); }
    /// For walks that call nothing that could destroy it.
    Transform* ParentPointer() const { return _parent; }
    Transform& Root();
    /// Becomes the last child; an empty parent makes it a root. Throws when the parent is one of its descendants.
    void SetParent(const Ref<Transform>& parent, bool keepWorldPose = true);
    void SetParent(Transform& parent, bool keepWorldPose = true);
    void DetachChildren();
    /// True for the transform itself too.
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    /// A snapshot, safe to walk while reparenting or destroying.
    std::vector<Ref<Transform>> Children() const;
    /// The live list, for walks that leave the hierarchy alone.
    const std::vector<Transform*>& ChildPointers() const { return _children; }

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    /// A child by name, or a descendant by a path of names ("Body/Head"); inactive ones too.
    Ref<Transform> Find(std::string_view path) const;
    /// The first descendant of that name, at any depth.
    Ref<Transform> FindDescendant(std::string_view name) const;
    /// The names from the root down to this one, joined by "/".
    std::string Path() const;
    /// Whether `Path` ends with these whole names; with a leading "/", whether it is just them.
    bool HasPathEnding(std::string_view ending) const;

private:
    friend class SceneRuntime;
    friend class SceneObject;
    friend class TransformBlock;
    friend class TransformNode;
    friend class TransformWatcher;

    Transform(TransformNode& node, TransformBlock& block);

    void MarkMoved() { _node.MarkMoved(); }
    void RefreshWorld() const;
    void AppendChild(Transform& child);
    void RemoveChild(Transform& child);
    /// Links the children again in the order of `_children`, after that has changed.
    void LinkSiblings();

    // Reading the world rotation touches the node and the line after the base, the world position the matrix too.
    TransformNode& _node;
    Transform* _parent = nullptr;
    mutable Quaternion _worldRotation;
    Vector3 _localScale{1, 1, 1};
    mutable std::uint32_t _changeStamp = 0;
    std::vector<Transform*> _children;
    TransformBlock& _block;
    alignas(64) mutable Matrix4 _localToWorld;
};

/// The transforms of one object, or of a whole hierarchy copied at once, with their nodes side by side. It frees itself
/// when the last of them is destroyed, so a transform that moves elsewhere in the hierarchy keeps its place.
class TransformBlock {
public:
    /// Room for `count` transforms, taken one after the other until `Close`.
    static TransformBlock& Create(std::size_t count);
    TransformBlock(const TransformBlock&) = delete;
    TransformBlock& operator=(const TransformBlock&) = delete;

    /// The next transform, or a block of its own once this one is full.
    Transform& Take();
    /// Takes no more; from now on the block goes with the last of its transforms.
    void Close();
    /// Destroys a transform that `Take` gave.
    static void Destroy(Transform& transform);

private:
    explicit TransformBlock(std::size_t count) : _capacity(count) {}
    TransformNode* Nodes();
    Transform* Transforms();
    void Free();

    std::size_t _capacity;
    std::size_t _taken = 0;
    std::size_t _alive = 0;
    bool _isClosed = false;
};

}  // namespace karvex
