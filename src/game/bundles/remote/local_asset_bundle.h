#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"

namespace karvex::bundles {

/// Assets by name that are on the device already.
class IAssetBundleWrapper {
public:
    virtual ~IAssetBundleWrapper() = default;

    virtual Ref<Object> LoadAsset(std::string_view assetName) const = 0;
    bool Contains(std::string_view assetName) const { return static_cast<bool>(LoadAsset(assetName)); }
};

/// A folder of the shipped resources.
class LocalAssetBundle : public Asset, public IAssetBundleWrapper {
public:
    void Describe(Fields& fields) override;
    Ref<Object> LoadAsset(std::string_view assetName) const override;

private:
    std::string _assetBasePath;
};

/// A list of assets, of which the last of each name counts.
class PreloadedLocalAssetBundle : public Asset, public IAssetBundleWrapper {
public:
    void Describe(Fields& fields) override;
    Ref<Object> LoadAsset(std::string_view assetName) const override;

private:
    std::vector<Ref<Object>> _objects;
};

}  // namespace karvex::bundles
