#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/content_library.h"

namespace karvex::core {

// The local asset sources belong with the content bundles, but the popup and window factories, a floor below the game,
// find their templates through `LocalAssetBundle`; so they live here, beside the framework's other view of the bundles.

/// Assets by name that are on the device already.
class IAssetBundleWrapper {
public:
    virtual ~IAssetBundleWrapper() = default;

    virtual bool Contains(std::string_view assetName) const = 0;
    /// `type` narrows a name to the assets of one kind: a bare name may match several shipped files, and the one
    /// asked for (a view's template beside its data asset of the same name) must not be lost to another.
    virtual Ref<Object> LoadAsset(std::string_view assetName, ObjectType type = {}) const = 0;

    template <class T>
    Ref<T> LoadAsset(std::string_view assetName) const {
        return Ref<T>(dynamic_cast<T*>(LoadAsset(assetName, ObjectType::Of<T>()).Get()));
    }
};

/// A folder of the shipped resources. With no base folder set, names are found anywhere in them.
class LocalAssetBundle : public Asset, public IAssetBundleWrapper {
public:
    void Describe(Fields& fields) override;
    /// Whether a load of the name finds a resource.
    bool Contains(std::string_view assetName) const override;
    Ref<Object> LoadAsset(std::string_view assetName, ObjectType type = {}) const override;
    using IAssetBundleWrapper::LoadAsset;

private:
    std::string _assetBasePath;
};

/// A list of assets, of which the last of each name counts.
class PreloadedLocalAssetBundle : public Asset, public IAssetBundleWrapper {
public:
    void Describe(Fields& fields) override;
    /// Maps the list by name, a later object of a name replacing an earlier one.
    void OnLoaded() override;
    /// Whether the list had an object of the name when it was loaded.
    bool Contains(std::string_view assetName) const override;
    Ref<Object> LoadAsset(std::string_view assetName, ObjectType type = {}) const override;
    using IAssetBundleWrapper::LoadAsset;

private:
    std::vector<Ref<Object>> _objects;
    std::map<std::string, Ref<Object>, std::less<>> _objectsMap;
};

}  // namespace karvex::core
