#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/routines/async_operation.h"
#include "engine/scene/object.h"

namespace karvex {

class ContentSource;

/// The type that a load asks for: an asset class, `SceneObject`, or a component on a template's root.
struct ObjectType {
    /// Empty stands for any type.
    bool (*accepts)(Object&) = nullptr;

    bool operator()(Object& object) const { return !accepts || accepts(object); }

    template <class T>
    static ObjectType Of() {
        return {[](Object& object) { return dynamic_cast<T*>(&object) != nullptr; }};
    }
};

/// An asynchronous load of one or several assets.
class AssetRequest : public AsyncOperation {
public:
    using Loader = std::function<std::vector<Ref<Object>>()>;

    /// Runs `load` at the start of the next frame.
    static std::shared_ptr<AssetRequest> Start(Loader load);

    /// The first of them; empty until done, and when nothing was found.
    Ref<Object> Asset() const;
    const std::vector<Ref<Object>>& AllAssets() const { return _assets; }

    template <class T>
    Ref<T> As() const {
        return Ref<T>(dynamic_cast<T*>(Asset().Get()));
    }

private:
    void Advance() override;

    Loader _load;
    std::vector<Ref<Object>> _assets;
};

/// Content sources with the cache of what was loaded from them: the shipped resources, or one mounted bundle.
/// A name is a file's path or any end of it ("Weapons/Rifle", "Rifle"), in any case, with or without its extension;
/// "Soldier#Walk" is a part of a file. A name that matches nothing gives an empty answer, as does a broken file, which
/// is logged.
class ContentLibrary : public Tracked {
public:
    /// Adds a library whose content may refer to the shipped resources and to other mounted libraries. Its files under
    /// "scenes/" can be loaded through `Scenes`. The engine owns it until `Unmount`.
    static ContentLibrary& Mount(std::string name, std::unique_ptr<ContentSource> source);
    static std::vector<Ref<ContentLibrary>> Mounted();
    static ContentLibrary& Shipped();

    explicit ContentLibrary(std::string name);
    ~ContentLibrary() override;

    /// Ends the library. What was loaded from it is destroyed, or else lives on until the engine ends.
    void Unmount(bool destroyLoaded);
    /// Its files hide those of the same path in earlier sources. `prefix` is put before each of its paths.
    void AddSource(std::unique_ptr<ContentSource> source, std::string_view prefix = {});

    const std::string& Name() const { return _name; }
    bool Contains(std::string_view name) const;
    /// Paths with extensions, sorted, scenes included.
    std::vector<std::string> Paths(std::string_view folder = {}) const;
    std::vector<std::string> SceneNames() const;
    std::optional<std::string> ReadBytes(std::string_view name) const;

    Ref<Object> Load(std::string_view name, ObjectType type = {});
    /// Everything below a folder, or one file with its parts; the whole library but for its scenes when empty.
    std::vector<Ref<Object>> LoadAll(std::string_view folderOrFile = {}, ObjectType type = {});
    std::shared_ptr<AssetRequest> LoadAsync(std::string_view name, ObjectType type = {});
    std::shared_ptr<AssetRequest> LoadAllAsync(std::string_view folderOrFile = {}, ObjectType type = {});

    template <class T>
    Ref<T> Load(std::string_view name) {
        return Ref<T>(dynamic_cast<T*>(Load(name, ObjectType::Of<T>()).Get()));
    }

    template <class T>
    std::vector<Ref<T>> LoadAll(std::string_view folderOrFile = {}) {
        std::vector<Ref<T>> assets;
        for (const Ref<Object>& object : LoadAll(folderOrFile, ObjectType::Of<T>())) {
            assets.emplace_back(dynamic_cast<T*>(object.Get()));
        }
        return assets;
    }

private:
    friend class ContentCache;
    struct Files;

    std::string _name;
    std::unique_ptr<Files> _files;
};

}  // namespace karvex
