#include "engine/animation/clip_mixer.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/prefetch.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

using Target = AnimationTrack::Target;

/// Falls back on the last name, so that a skeleton's clips also play from an object further up.
Ref<Transform> FindAnimated(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    const Ref<Transform> found = root.Find(path);
    return found ? found : root.FindDescendant(path.substr(path.rfind('/') + 1));
}

/// "alpha" and "_alpha" give "SetAlpha".
std::string SetterName(std::string_view field) {
    if (field.starts_with('_')) field.remove_prefix(1);
    std::string name = "Set" + std::string(field);
    if (!field.empty()) name[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[3])));
    return name;
}

JsonValue FieldValue(Vector4 value, int width) {
    if (width == 0) return value.x >= 0.5F;
    if (width == 1) return value.x;
    JsonValue list = JsonValue::Array();
    for (int index = 0; index < width; ++index) list.Append(value[index]);
    return list;
}

}  // namespace

void ClipMixer::Add(Transform& root, const AnimationClip& clip, float time, float weight) {
    if (weight <= 0) return;
    const Binding& binding = BindingOf(root, clip);
    for (std::size_t index = 0; index < binding.channels.size(); ++index) {
        if (binding.channels[index] < 0) continue;
        Sum& sum = _sums[binding.channels[index]];
        const Vector4 value = clip.tracks[index].Sample(time);
        const bool isFarSide = sum.target == Target::Rotation && Vector4::Dot(sum.value, value) < 0;
        sum.value += value * (isFarSide ? -weight : weight);
        sum.weight += weight;
    }
}

void ClipMixer::Apply() {
    // By index: switching an object or calling a setter may come back here.
    for (std::size_t index = 0; index < _sums.size(); ++index) {
        Sum& sum = _sums[index];
        const float weight = std::exchange(sum.weight, 0);
        const Vector4 total = std::exchange(sum.value, {});
        if (weight <= 0) continue;
        const Vector4 value = total / weight;
        if (sum.target == Target::Position || sum.target == Target::Rotation || sum.target == Target::Scale) {
            if (TransformNode* node = PosedNode(index)) WritePose(*node, sum.target, value);
        } else if (_channels[index].transform) {
            Write(_channels[index], value);
        }
    }
}

void ClipMixer::Rebind() {
    _channels.clear();
    _sums.clear();
    _targets.clear();
    _bindings.clear();
}

void ClipMixer::PrefetchLists() const {
    PrefetchLines(_sums.data(), _sums.size() * sizeof(Sum), true);
    PrefetchLines(_targets.data(), _targets.size() * sizeof(TransformNode*));
    PrefetchLines(_bindings.data(), _bindings.size() * sizeof(Binding));
}

void ClipMixer::PrefetchTargets() const {
    for (const Binding& binding : _bindings)
        PrefetchLines(binding.channels.data(), binding.channels.size() * sizeof(int));
    // Nodes kept from another hierarchy may be gone; posing looks them up again first.
    if (_targetsStamp != Transform::HierarchyStamp()) return;
    for (const TransformNode* node : _targets) {
        if (node) __builtin_prefetch(node, 1);
    }
}

TransformNode* ClipMixer::PosedNode(std::size_t channel) {
    // An object is only ever destroyed after it has left the hierarchy, which changes the stamp.
    if (const std::uint32_t stamp = Transform::HierarchyStamp(); stamp != _targetsStamp) {
        for (std::size_t index = 0; index < _channels.size(); ++index) {
            Transform* transform = _channels[index].transform.Get();
            _targets[index] = transform ? &transform->Node() : nullptr;
        }
        _targetsStamp = stamp;
    }
    return _targets[channel];
}

const ClipMixer::Binding& ClipMixer::BindingOf(Transform& root, const AnimationClip& clip) {
    for (const Binding& binding : _bindings) {
        if (binding.clip == &clip) return binding;
    }
    Binding& binding = _bindings.emplace_back();
    binding.clip = &clip;
    for (const AnimationTrack& track : clip.tracks) binding.channels.push_back(ChannelOf(root, track));
    return binding;
}

int ClipMixer::ChannelOf(Transform& root, const AnimationTrack& track) {
    Channel wanted{.target = track.target, .transform = FindAnimated(root, track.path), .width = track.width};
    if (!wanted.transform) return -1;
    if (track.target == Target::Field || track.target == Target::BlendShape) {
        wanted.component =
            wanted.transform->GetComponent(track.target == Target::Field ? track.component : "SkinnedMeshRenderer");
        if (!wanted.component) return -1;
        wanted.property = track.property;
        if (wanted.component->HasMethod(SetterName(track.property))) wanted.setter = SetterName(track.property);
    }

    const auto found = std::ranges::find_if(_channels, [&](const Channel& channel) {
        return channel.target == wanted.target && channel.transform == wanted.transform &&
               channel.component == wanted.component && channel.property == wanted.property;
    });
    const int index = static_cast<int>(found - _channels.begin());
    if (found == _channels.end()) {
        _sums.push_back({.target = wanted.target});
        _targets.push_back(&wanted.transform->Node());
        _channels.push_back(std::move(wanted));
    }
    return index;
}

void ClipMixer::Write(const Channel& channel, Vector4 value) {
    Transform& transform = *channel.transform;
    switch (channel.target) {
        case Target::Position:
        case Target::Rotation:
        case Target::Scale: return WritePose(transform.Node(), channel.target, value);
        case Target::Active: return transform.GetSceneObject().SetActive(value.x >= 0.5F);
        case Target::Field: return WriteField(channel, value);
        case Target::BlendShape:
            if (auto* renderer = channel.component.As<SkinnedMeshRenderer>(); renderer && renderer->GetMesh()) {
                renderer->SetBlendShapeWeight(renderer->GetMesh()->BlendShapeIndex(channel.property), value.x);
            }
    }
}

void ClipMixer::WritePose(TransformNode& node, Target target, Vector4 value) {
    if (target == Target::Position) return node.SetLocalPosition(value.XYZ());
    if (target == Target::Rotation) {
        return node.SetLocalRotation(Quaternion{value.x, value.y, value.z, value.w}.Normalized());
    }
    node.Owner().SetLocalScale(value.XYZ());
}

void ClipMixer::WriteField(const Channel& channel, Vector4 value) {
    if (!channel.component) return;
    if (channel.property == "enabled") {
        channel.component->SetEnabled(value.x >= 0.5F);
    } else if (!channel.setter.empty()) {
        channel.component->CallMethod(channel.setter, FieldValue(value, channel.width));
    } else {
        channel.component->SetField(channel.property, FieldValue(value, channel.width));
    }
}

}  // namespace karvex
