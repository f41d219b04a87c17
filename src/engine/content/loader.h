#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/content/asset.h"
#include "engine/content/content_library.h"
#include "engine/scene/registration.h"

namespace karvex {

class SceneObject;

/// What a loader is given to turn one file into assets or a template. A loader throws when the file is broken.
class LoadContext {
public:
    /// Within its library, with the extension.
    virtual const std::string& Path() const = 0;
    virtual const std::string& Bytes() const = 0;
    /// Another file of the same folder, such as a model's buffer, or "<file>.meta" with import settings.
    virtual std::optional<std::string> ReadSibling(std::string_view fileName) const = 0;

    /// Makes the root of the template that the file stands for. Build on it with `SceneObject::Create(name, parent)`
    /// and `AddComponent`; no callbacks run in a template.
    virtual SceneObject& CreateTemplate() = 0;

    /// Makes an asset of the file. Without a part name it is what the file's name loads; with one, it is loaded as
    /// "file#part", or by the file's name when its type is asked for. `OnLoaded` runs after the loader has returned.
    template <class T, class... Args>
    T& Create(std::string_view partName = {}, Args&&... args) {
        return static_cast<T&>(Add(partName, std::make_unique<T>(std::forward<Args>(args)...)));
    }
    virtual Asset& Add(std::string_view partName, std::unique_ptr<Asset> asset) = 0;

    /// Other content, found as a reference written in this file would find it.
    template <class T>
    Ref<T> Load(std::string_view name) {
        return Ref<T>(dynamic_cast<T*>(Load(name, ObjectType::Of<T>()).Get()));
    }
    virtual Ref<Object> Load(std::string_view name, ObjectType type) = 0;

protected:
    ~LoadContext() = default;
};

namespace detail {
bool RegisterLoader(std::string_view extension, void (*load)(LoadContext&));
bool RegisterBuiltIn(std::string_view path, void (*make)(LoadContext&));
bool RegisterPlaceholder(const std::type_info& type, Object& (*make)());
/// What a reference to content of the type that names nothing points at; null for most types.
Object* PlaceholderFor(const std::type_info& type);
}  // namespace detail

}  // namespace karvex

/// In a source file: `KARVEX_LOADER(".png", LoadPng);` with `void LoadPng(LoadContext&)`.
#define KARVEX_LOADER(extension, load) KARVEX_REGISTER(::karvex::detail::RegisterLoader(extension, load))

/// What a reference of content to a missing file of the type points at, so that the gap shows:
/// `KARVEX_PLACEHOLDER(Texture, MakeChecker);` with `Object& MakeChecker()`.
#define KARVEX_PLACEHOLDER(Type, make) KARVEX_REGISTER(::karvex::detail::RegisterPlaceholder(typeid(Type), make))

/// A shipped resource that code makes on first use: `KARVEX_BUILT_IN("Meshes/Cube", MakeCube);`.
#define KARVEX_BUILT_IN(path, make) KARVEX_REGISTER(::karvex::detail::RegisterBuiltIn(path, make))
