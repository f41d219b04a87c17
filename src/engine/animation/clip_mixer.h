#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace karvex {

class Component;
class Transform;

/// Blends weighted moments of clips and writes the result to a hierarchy. What no clip mentions is left alone.
class ClipMixer {
public:
    void Add(Transform& root, const AnimationClip& clip, float time, float weight);
    void Apply();
    /// Forgets which objects the clips' paths led to.
    void Rebind();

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
        Vector4 sum;
        float weight = 0;
    };

    struct Binding {
        Ref<const AnimationClip> clip;
        /// For each track; -1 when its object is missing.
        std::vector<int> channels;
    };

    const Binding& BindingOf(Transform& root, const AnimationClip& clip);
    int ChannelOf(Transform& root, const AnimationTrack& track);
    static void Write(const Channel& channel, Vector4 value);
    static void WriteField(const Channel& channel, Vector4 value);

    std::vector<Channel> _channels;
    std::vector<Binding> _bindings;
};

}  // namespace karvex
