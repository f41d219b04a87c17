#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/ref.h"
#include "engine/content/resources.h"

namespace karvex::pvp {

/// Loads a data asset of the built-in resources once and keeps it while the content cache does: a table of the hub's
/// pictures, or of the match's sounds. Those are the only tables the game loads this way: the match's views of
/// damage, of the opponent and of bonuses take what they show from their own templates, so they read no table.
template <class T>
class AssetTableLoader {
public:
    AssetTableLoader(std::string tableName, std::string assetBasePath)
        : _tableName(std::move(tableName)), _assetBasePath(std::move(assetBasePath)) {}

    /// Empty when the resource is missing or of another type; asked again at the next call then.
    Ref<T> GetAssetTable() {
        if (!_cachedReference) _cachedReference = Resources::Load<T>(PathOf(_tableName));
        return _cachedReference;
    }
    /// Another asset beside the table, not kept.
    Ref<T> LoadAsset(std::string_view assetName) const { return Resources::Load<T>(PathOf(assetName)); }

private:
    std::string PathOf(std::string_view name) const {
        return _assetBasePath.empty() ? std::string(name) : _assetBasePath + "/" + std::string(name);
    }

    std::string _tableName;
    std::string _assetBasePath;
    Ref<T> _cachedReference;
};

}  // namespace karvex::pvp
