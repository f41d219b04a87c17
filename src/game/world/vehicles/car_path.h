#pragma once

#include <vector>

#include "engine/scene/scene_object.h"
#include "framework/core/utils/number_utils.h"

namespace karvex::world {

class NPCarPath;
class NPCarPathAgent;

/// A junction of a road network, as a child of its path. The network is written in the scene's content as each
/// node's successors, and a node learns its predecessors from them when it is made. The other linking and unlinking
/// operations are for tools that lay a network out; play changes no links. There is no scene editor to draw the network
/// in, nor one to unlink a node that is deleted from it while the scene is edited.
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
    /// Never: nothing switches a node off while a network is laid out.
    bool EditorDisabled() const { return false; }

    /// Also makes this node a predecessor of the other. An empty node, or this one, is ignored.
    void AddNext(const Ref<NPCarPathNode>& node);
    void AddPrevious(const Ref<NPCarPathNode>& node);
    /// Also removes this node from the other's predecessors.
    void RemoveNext(const Ref<NPCarPathNode>& node);
    /// Only from this node's list: the other keeps it as a successor.
    void RemovePrevious(const Ref<NPCarPathNode>& node);
    void DisconnectNext();
    void DisconnectPrevious();
    void DisconnectAll();
    /// Links each predecessor to each successor, and takes this node out of its successors' predecessors; its own
    /// links stay.
    void ConnectThru();

private:
    void OnCreate() override;
    void OnUpdate() override;

    /// A linked node destroyed with its object stays here as an empty entry, so every walk over the links passes
    /// empty ones over.
    List _nexts;
    List _previous;
    /// Seconds left of the block; counted down each frame.
    float _coolDownTime = 0;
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
