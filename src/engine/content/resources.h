#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/type_name.h"
#include "engine/content/asset.h"
#include "engine/content/content_library.h"

namespace karvex {

/// Any file as it is, for texts and tables that their user parses.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text = {}) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

/// The shipped content, by path or bare name (see `ContentLibrary`). "Name_android" is preferred to "Name".
class Resources {
public:
    /// `T` is an asset class, `SceneObject` for a template, or a component on a template's root.
    template <class T>
    static Ref<T> Load(std::string_view name) {
        return ContentLibrary::Shipped().Load<T>(name);
    }

    /// The resource that is named after the class.
    template <class T>
    static Ref<T> Load() {
        return Load<T>(TypeName<T>());
    }

    template <class T>
    static std::vector<Ref<T>> LoadAll(std::string_view folder) {
        return ContentLibrary::Shipped().LoadAll<T>(folder);
    }

    template <class T>
    static std::shared_ptr<AssetRequest> LoadAsync(std::string_view name) {
        return ContentLibrary::Shipped().LoadAsync(name, ObjectType::Of<T>());
    }

    static bool Exists(std::string_view name);
    /// A file's bytes, not cached.
    static std::optional<std::string> ReadText(std::string_view name);

    /// The platform whose variants are preferred; "android" unless set.
    static void SetPlatform(std::string platform);

    /// Frees an asset, so that its next load reads the file again; not one that loaded content refers to.
    static void UnloadAsset(const Ref<Object>& asset);
    /// Drops the parsed scenes, which are the only content known to be unreferenced.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

}  // namespace karvex
