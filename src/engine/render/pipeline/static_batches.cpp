/*
 * Merges the parts of static meshes into chunks and keeps those chunks in step with their
 * renderers. Adopt sorts parts into groups that draw alike, and AddChunks splits each group by
 * place until the pieces are small enough, then has Rebuild merge them. Update later compares each
 * member with its snapshot, lets changed renderers go and rebuilds only the chunks that this
 * touches. The flag _inStaticBatch on the renderer links these steps: it covers all of its parts,
 * whichever chunks they lie in.
 */
#include "engine/render/pipeline/static_batches.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

using Member = StaticBatches::Member;

/// Smaller chunks cull better and cost more draw calls.
constexpr std::size_t ChunkIndices = 18'000;

// Climbs the parents, so one static ancestor is enough; past the root the null pointer ends the
// search with false.
bool IsUnderStatic(const Transform* transform) {
    return transform && (transform->GetSceneObject().IsStatic() || IsUnderStatic(transform->ParentPointer()));
}

// The center is that of the whole renderer, so all parts of one mesh sort to the same place in
// AddChunks.
Member Snapshot(MeshRenderer& renderer, int part) {
    const Material& material = renderer.MaterialAt(part);
    return {.renderer = &renderer,
            .part = part,
            .material = &material,
            .mesh = renderer.GetMesh().Get(),
            .materialRevision = material.Revision(),
            .meshRevision = renderer.GetMesh()->Revision(),
            .poseStamp = renderer.GetTransform().ChangeStamp(),
            .layer = renderer.GetSceneObject().Layer(),
            .castShadows = renderer.castShadows,
            .receiveShadows = renderer.receiveShadows,
            .center = renderer.WorldBounds().center};
}

bool DrawAlike(const Member& a, const Member& b) {
    return a.layer == b.layer && a.castShadows == b.castShadows && a.receiveShadows == b.receiveShadows &&
           a.material->BatchesWith(*b.material);
}

}  // namespace

std::vector<MeshRenderer*> StaticBatches::Adopt(std::span<Renderer* const> candidates) {
    std::vector<MeshRenderer*> adopted;
    std::vector<std::vector<Member>> groups;
    for (Renderer* candidate : candidates) {
        auto* renderer = dynamic_cast<MeshRenderer*>(candidate);
        if (!renderer || !CanJoin(*renderer)) continue;
        renderer->_inStaticBatch = true;
        adopted.push_back(renderer);
        for (int part = 0; part < renderer->GetMesh()->SubMeshCount(); ++part) {
            Member member = Snapshot(*renderer, part);
            // Comparing with the first member is enough, as a group's first member stands for the
            // rest. Parts of one renderer with different materials can end up in different groups.
            const auto group =
                std::ranges::find_if(groups, [&](const auto& members) { return DrawAlike(members.front(), member); });
            (group == groups.end() ? groups.emplace_back() : *group).push_back(std::move(member));
        }
    }
    for (std::vector<Member>& group : groups) AddChunks(group);
    return adopted;
}

std::vector<MeshRenderer*> StaticBatches::Update() {
    std::vector<MeshRenderer*> leavers;
    for (const auto& chunk : _chunks) {
        for (const Member& member : chunk->members) {
            MeshRenderer* renderer = member.renderer.Get();
            // Clearing the flag at the first changed part keeps a renderer with several parts from
            // being listed twice.
            if (!renderer || !renderer->_inStaticBatch || !HasChanged(member)) continue;
            renderer->_inStaticBatch = false;
            renderer->_neverBatched = true;
            leavers.push_back(renderer);
        }
    }
    // This needs a second pass: a renderer found changed in a late chunk may have parts in earlier
    // ones, and those must go too.
    for (const auto& chunk : _chunks) {
        bool stale = std::erase_if(chunk->members, [](const Member& member) {
                         return !member.renderer || !member.renderer->_inStaticBatch;
                     }) > 0;
        for (Member& member : chunk->members) {
            const bool shown = member.renderer->IsActiveAndEnabled();
            // A hidden member stays in its chunk and only its triangles are left out, so showing
            // it again needs a rebuild but no new adoption.
            stale |= std::exchange(member.shown, shown) != shown;
        }
        if (stale) Rebuild(*chunk);
    }
    std::erase_if(_chunks, [](const auto& chunk) { return chunk->members.empty(); });
    return leavers;
}

bool StaticBatches::CanJoin(const MeshRenderer& renderer) {
    if (renderer._neverBatched || renderer.screenSpace || !renderer.GetMesh() ||
        !IsUnderStatic(&renderer.GetTransform()))
        return false;
    if (!renderer.Properties().IsEmpty() || renderer.sortingOrder != 0 || renderer.lightmapIndex >= 0) return false;
    // One unfit part turns the whole renderer away, since a renderer is either in the batches with
    // all its parts or listed as loose.
    for (int part = 0; part < renderer.GetMesh()->SubMeshCount(); ++part) {
        const Material& material = renderer.MaterialAt(part);
        if (!material.IsBatchable() || material.State().queue > RenderQueue::LastOpaque) return false;
    }
    return true;
}

bool StaticBatches::HasChanged(const Member& member) {
    const MeshRenderer& renderer = *member.renderer;
    const Material& material = renderer.MaterialAt(member.part);
    // The order matters: the stored mesh pointer is read only after it proved to be the mesh that
    // the renderer still holds.
    return renderer._neverBatched || !renderer.Properties().IsEmpty() ||
           renderer.GetTransform().ChangeStamp() != member.poseStamp || renderer.GetMesh().Get() != member.mesh ||
           member.mesh->Revision() != member.meshRevision || &material != member.material.Get() ||
           material.Revision() != member.materialRevision || renderer.GetSceneObject().Layer() != member.layer ||
           renderer.castShadows != member.castShadows;
}

void StaticBatches::Rebuild(Chunk& chunk) {
    chunk.mesh.Clear();
    for (const Member& member : chunk.members) {
        if (!member.shown) continue;
        // The pose goes into the merged vertices, so they do not follow a transform that moves;
        // poseStamp is what lets HasChanged notice.
        chunk.mesh.Append(*member.mesh, member.mesh->GetSubMesh(member.part),
                          member.renderer->GetTransform().LocalToWorldMatrix(), member.material->MainColor());
    }
    // Backwards, the last member first and each one's triangles from its last: a model lays a surface down before
    // what lies on it or stands out of it (a road and then its paint, a wall and then its windows), so the detail
    // that is nearer is drawn first and the depth test turns the surface under it away before it is shaded.
    std::vector<std::uint32_t>& indices = chunk.mesh.indices;
    // Whole triples are swapped, so the corners of a triangle keep their order and it faces the
    // same way. With 5 triangles, 0 swaps with 4 and 1 with 3, and 2 stays.
    for (std::size_t front = 0, back = indices.size() / 3; front + 1 < back; ++front) {
        --back;
        std::swap_ranges(indices.begin() + 3 * front, indices.begin() + 3 * front + 3, indices.begin() + 3 * back);
    }
    chunk.mesh.Apply();
}

// Needs at least one member, and reorders the span it is given.
void StaticBatches::AddChunks(std::span<Member> members) {
    std::size_t indexCount = 0;
    Bounds spread{members.front().center};
    for (const Member& member : members) {
        indexCount += member.mesh->GetSubMesh(member.part).indexCount;
        spread.Encapsulate(member.center);
    }
    // A single member cannot be split, so it becomes a chunk however large it is. Four members of
    // 10,000 indices make 40,000, then two halves of 20,000, which are still over the limit, and
    // end as four chunks.
    if (indexCount <= ChunkIndices || members.size() == 1) {
        Chunk& chunk = *_chunks.emplace_back(std::make_unique<Chunk>());
        chunk.members.assign(members.begin(), members.end());
        return Rebuild(chunk);
    }
    // Height is not considered; the cut runs across the longer of the two horizontal sides.
    const int axis = spread.extents.x > spread.extents.z ? 0 : 2;
    std::ranges::stable_sort(members, {}, [&](const Member& member) { return member.center[axis]; });
    AddChunks(members.first(members.size() / 2));
    AddChunks(members.subspan(members.size() / 2));
}

}  // namespace karvex
