#pragma once

#include <memory>
#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/type_registry.h"

namespace karvex {

TypeRegistry<detail::AssetFactory>& AssetTypes();

/// Owns every asset, loaded or made.
class AssetStore {
public:
    static AssetStore& Get();

    /// Does not call `OnLoaded`.
    Asset& Adopt(std::unique_ptr<Asset> asset);
    /// An unfilled asset of a registered class.
    Asset& Create(const std::type_info& type);
    Asset& Clone(const Asset& original);
    /// `copy` is of the original's class or of one derived from it.
    static void Copy(Asset& copy, const Asset& original);

    void Destroy(Asset& asset);
    void DestroyAll();

private:
    std::vector<std::unique_ptr<Asset>> _assets;
};

}  // namespace karvex
