#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace karvex {

class Component;
class Transform;
class TransformNode;

/// Blends weighted moments of clips and writes the result to a hierarchy. What no clip mentions is left alone.
class ClipMixer {
public:
    void Add(Transform& root, const AnimationClip& clip, float time, float weight);
    void Apply();
    /// Forgets which objects the clips' paths led to.
    void Rebind();

    /// Hints that a pose comes soon: `PrefetchLists` ahead, `PrefetchTargets` once the lists have arrived, which asks
    /// for the tracks' channels and the posed nodes they lead to.
    void PrefetchLists() const;
    void PrefetchTargets() const;

private:
    /// One property of one object, shared by all the tracks that drive it.
    struct Channel {
        AnimationTrack::Target target;
        Ref<Transform> transform;
        Ref<Component> component;
        std::string property;
        /// The component's own method for the field, where it has one.
        std::string setter;
        int width = 0;
    };

    /// What the frame's clips add up to for a channel. Kept apart from the channels, and small, because a skeleton's
    /// sums are all touched twice a frame.
    struct Sum {
        Vector4 value;
        float weight = 0;
        AnimationTrack::Target target;
    };

    struct Binding {
        Ref<const AnimationClip> clip;
        /// For each track; -1 when its object is missing.
        std::vector<int> channels;
    };

    const Binding& BindingOf(Transform& root, const AnimationClip& clip);
    int ChannelOf(Transform& root, const AnimationTrack& track);
    /// The node of the channel's transform while it lives, without following its reference while the hierarchy stays
    /// as it was: posing then touches only the nodes, which lie side by side.
    TransformNode* PosedNode(std::size_t channel);
    static void Write(const Channel& channel, Vector4 value);
    static void WritePose(TransformNode& node, AnimationTrack::Target target, Vector4 value);
    static void WriteField(const Channel& channel, Vector4 value);

    std::vector<Channel> _channels;
    std::vector<Sum> _sums;
    /// For each channel, its transform's node when the hierarchy's stamp was `_targetsStamp`.
    std::vector<TransformNode*> _targets;
    std::uint32_t _targetsStamp = 0;
    std::vector<Binding> _bindings;
};

}  // namespace karvex
