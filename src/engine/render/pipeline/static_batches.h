#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace karvex {

/// Static meshes that draw alike, merged in world space into chunks of neighbours. A chunk's triangles run backwards,
/// and it is drawn with `RenderState::nearerOnly`, which keeps the picture that they would draw in their own order.
class StaticBatches {
public:
    /// One part of one renderer's mesh, with what it was like when merged.
    struct Member {
        Ref<MeshRenderer> renderer;
        int part = 0;
        Ref<const Material> material;
        const Mesh* mesh = nullptr;
        unsigned materialRevision = 0;
        unsigned meshRevision = 0;
        std::uint32_t poseStamp = 0;
        int layer = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        Vector3 center;
        bool shown = true;
    };

    struct Chunk {
        /// Never empty. The first one's settings stand for all.
        std::vector<Member> members;
        Mesh mesh;
    };

    /// Merges those that can be, and answers them.
    std::vector<MeshRenderer*> Adopt(std::span<Renderer* const> candidates);
    /// Follows renderers being hidden, shown and destroyed. Those that changed in other ways leave, and are answered.
    std::vector<MeshRenderer*> Update();

    const std::vector<std::unique_ptr<Chunk>>& Chunks() const { return _chunks; }

private:
    static bool CanJoin(const MeshRenderer& renderer);
    static bool HasChanged(const Member& member);
    static void Rebuild(Chunk& chunk);
    void AddChunks(std::span<Member> members);

    std::vector<std::unique_ptr<Chunk>> _chunks;
};

}  // namespace karvex
