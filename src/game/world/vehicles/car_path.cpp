#include "game/world/vehicles/car_path.h"

#include <algorithm>
#include <utility>

#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/world/vehicles/car_path_agent.h"

namespace karvex::world {
namespace {

void AddOnce(NPCarPathNode::List& list, const Ref<NPCarPathNode>& node) {
    if (std::ranges::find(list, node) == list.end()) list.push_back(node);
}

}  // namespace

KARVEX_COMPONENT(NPCarPathNode);
KARVEX_COMPONENT(NPCarPath);

void NPCarPathNode::Describe(Fields& fields) {
    fields("_nexts", _nexts);
}

Ref<NPCarPathNode> NPCarPathNode::RandomNext() const {
    return core::RandomUtils::Sample(_nexts);
}

Vector3 NPCarPathNode::Forward() const {
    // A successor destroyed with its object leaves no direction to face.
    if (_nexts.empty() || !_nexts.front()) return Vector3::Zero;
    // Zero when the two coincide (no longer than 0.00001).
    return (_nexts.front()->GetTransform().Position() - GetTransform().Position()).Normalized();
}

bool NPCarPathNode::IsOnCoolDown() const {
    return _coolDownTime > 0;
}

void NPCarPathNode::SetCoolDown() {
    // A node placed outside a path has no cool-down to take, and stays free.
    const Ref<NPCarPath> path = Path();
    _coolDownTime = path ? path->NodeSpawnCoolDown() : 0;
}

void NPCarPathNode::OnUpdate() {
    if (_coolDownTime > 0) _coolDownTime -= Time::DeltaTime();
}

Ref<NPCarPath> NPCarPathNode::Path() const {
    const Ref<Transform> parent = GetTransform().Parent();
    return parent ? parent->GetComponent<NPCarPath>() : nullptr;
}

void NPCarPathNode::AddNext(const Ref<NPCarPathNode>& node) {
    if (!node || node == this) return;
    node->AddPrevious(this);
    AddOnce(_nexts, node);
}

void NPCarPathNode::AddPrevious(const Ref<NPCarPathNode>& node) {
    // An empty entry would make the node count as having a way in.
    if (!node || node == this) return;
    AddOnce(_previous, node);
}

void NPCarPathNode::RemoveNext(const Ref<NPCarPathNode>& node) {
    if (node) node->RemovePrevious(this);
    std::erase(_nexts, node);
}

void NPCarPathNode::RemovePrevious(const Ref<NPCarPathNode>& node) {
    std::erase(_previous, node);
}

void NPCarPathNode::DisconnectNext() {
    for (const Ref<NPCarPathNode>& next : _nexts) {
        if (next) next->RemovePrevious(this);
    }
    _nexts.clear();
}

void NPCarPathNode::DisconnectPrevious() {
    // A copy: each predecessor's unlinking also takes it out of this node's list.
    for (const Ref<NPCarPathNode>& previous : List(_previous)) {
        if (previous) previous->RemoveNext(this);
    }
    _previous.clear();
}

void NPCarPathNode::DisconnectAll() {
    DisconnectNext();
    DisconnectPrevious();
}

void NPCarPathNode::ConnectThru() {
    for (const Ref<NPCarPathNode>& previous : List(_previous)) {
        for (const Ref<NPCarPathNode>& next : _nexts) {
            if (previous) previous->AddNext(next);
        }
    }
    for (const Ref<NPCarPathNode>& next : _nexts) {
        if (next) next->RemovePrevious(this);
    }
}

// The successors stay as the scene lists them, a node listed twice being twice as likely a choice; only those switched
// off leave the list. An empty entry, or the node itself, is no way on.
void NPCarPathNode::OnCreate() {
    for (const Ref<NPCarPathNode>& next : _nexts) {
        if (next) next->AddPrevious(this);
    }
    std::erase_if(_nexts, [this](const Ref<NPCarPathNode>& next) {
        return !next || next == this || !next->GetSceneObject().ActiveSelf();
    });
}

void NPCarPath::Describe(Fields& fields) {
    fields("_numOfCars", _numOfCars);
    fields.Required("_carTemplate", _carTemplate);
    fields("_nodeSpawnCoolDown", _nodeSpawnCoolDown);
    fields("_showGizmos", _showGizmos);
}

Ref<NPCarPathNode> NPCarPath::RandomNode() const {
    return core::RandomUtils::Sample(_nodes);
}

NPCarPathNode::List NPCarPath::EntryNodes() const {
    NPCarPathNode::List entries = _nodes;
    std::erase_if(entries, [](const Ref<NPCarPathNode>& node) { return !node || !node->IsEntryNode(); });
    return entries;
}

NPCarPathNode::List NPCarPath::EndNodes() const {
    NPCarPathNode::List ends = _nodes;
    std::erase_if(ends, [](const Ref<NPCarPathNode>& node) { return !node || !node->IsEndNode(); });
    return ends;
}

Ref<NPCarPathNode> NPCarPath::RandomEntryNode() const {
    return core::RandomUtils::Sample(EntryNodes());
}

void NPCarPath::OnStart() {
    for (const Ref<Transform>& child : GetTransform().Children()) {
        const Ref<NPCarPathNode> node = child->GetComponent<NPCarPathNode>();
        if (node && child->GetSceneObject().ActiveSelf()) _nodes.push_back(node);
    }
    for (int cars = _numOfCars.RandomInt(); cars > 0; --cars) {
        const Ref<NPCarPathAgent> car = Instantiate(_carTemplate, GetTransform().Parent());
        // A scene keeps the car it copies switched off, so that it never drives itself; the copies do.
        car->GetSceneObject().SetActive(true);
        car->SetPath(*this);
    }
    if (!_carTemplate->GetSceneObject().IsTemplate()) Destroy(_carTemplate->GetSceneObject());
}

}  // namespace karvex::world
