#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "base/field_layout.h"
#include "base/fields.h"
#include "base/ref.h"
#include "engine/scene/object.h"
#include "engine/scene/registration.h"

namespace karvex {

class ContentReport;

/// Data that lives outside the scenes: one mutable instance for each file, owned by the content cache.
class Asset : public Object {
public:
    /// The file's name without folders and extension.
    const std::string& Name() const override { return _assetName; }
    void SetName(std::string name) override { _assetName = std::move(name); }

    /// After loading, cloning or `CreateAsset`, with every field filled.
    virtual void OnLoaded() {}
    virtual void OnUnloaded() {}
    /// On a copy, after its described fields were copied: copy what `Describe` leaves out.
    virtual void OnCloned(const Asset& /*original*/) {}
    /// The content check calls this: report what `Describe` cannot express.
    virtual void CheckContent(ContentReport&) {}

private:
    std::string _assetName;
};

namespace detail {

using AssetFactory = std::unique_ptr<Asset> (*)();

bool RegisterAsset(const std::type_info& type, AssetFactory factory);
Asset& AdoptAsset(std::unique_ptr<Asset> asset);

template <class T>
std::unique_ptr<Asset> MakeAsset() {
    FieldLayout::NoteSize<T>();
    return std::make_unique<T>();
}

}  // namespace detail

/// Makes an asset that has no file. It lives until it is passed to `Destroy`, or the engine ends.
template <class T, class... Args>
Ref<T> CreateAsset(Args&&... args) {
    FieldLayout::NoteSize<T>();
    return Ref<T>(static_cast<T*>(&detail::AdoptAsset(std::make_unique<T>(std::forward<Args>(args)...))));
}

}  // namespace karvex

/// In the asset's source file, lets content name it and `Instantiate` copy it: `KARVEX_ASSET(WeaponData);`.
#define KARVEX_ASSET(Type) \
    KARVEX_REGISTER(::karvex::detail::RegisterAsset(typeid(Type), &::karvex::detail::MakeAsset<Type>))
