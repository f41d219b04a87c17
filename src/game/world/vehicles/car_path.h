#pragma once

#include <vector>

#include "engine/scene/scene_object.h"
#include "framework/core/utils/number_utils.h"

namespace karvex::world {

class NPCarPath;
class NPCarPathAgent;

/// A junction of a road network, as a child of its path. The network is written in the scene's content as each
/// node's successors; there is no scene editor to draw it, so the node has none of an editor's linking and unlinking
/// operations or aids, only the linking that play needs.
class NPCarPathNode : public Component {
public:
    using List = std::vector<Ref<NPCarPathNode>>;

    void Describe(Fields& fields) override;

    bool IsEntryNode() const { return _previous.empty(); }
    bool IsEndNode() const { return _nexts.empty(); }
    List NextNodes() const { return _nexts; }
    Ref<NPCarPathNode> RandomNext() const;
    /// Towards its first successor; zero without one, or when the two coincide.
    Vector3 Forward() const;

    /// A node that has just received a car is blocked for a while.
    bool IsOnCoolDown() const;
    /// Blocks it for its path's spawn cool-down.
    void SetCoolDown();
    /// The path of the parent object.
    Ref<NPCarPath> Path() const;

    void AddNext(const Ref<NPCarPathNode>& node);
    void RemoveNext(const Ref<NPCarPathNode>& node);

private:
    void OnCreate() override;

    List _nexts;
    List _previous;
    // The game time the block ends at: the same wait as a countdown of the seconds left, without a step each frame.
    float _blockedUntil = 0;
};

/// A road network of its child nodes, which it fills with a random number of cars. Like its nodes it has no authoring
/// aids to draw: the network is written in the scene's content.
class NPCarPath : public Component {
public:
    void Describe(Fields& fields) override;

    /// Whether a scene editor would draw the network; the game has none, so nothing reads it but this.
    bool ShowGizmos() const { return _showGizmos; }
    float NodeSpawnCoolDown() const { return _nodeSpawnCoolDown; }
    /// The nodes that no other node leads to, in the path's order.
    NPCarPathNode::List EntryNodes() const;
    /// The nodes that lead nowhere, in the path's order.
    NPCarPathNode::List EndNodes() const;
    // Empty when there is none to draw.
    Ref<NPCarPathNode> RandomNode() const;
    Ref<NPCarPathNode> RandomEntryNode() const;

private:
    void OnStart() override;

    NPCarPathNode::List _nodes;
    core::KarvexUtils::Range _numOfCars;
    /// A car of the scene, used up by the copies; a stored template may be given instead, and is kept.
    Ref<NPCarPathAgent> _carTemplate;
    float _nodeSpawnCoolDown = 0;
    bool _showGizmos = false;
};

}  // namespace karvex::world
