/*
 * Owns assets through one list of unique pointers and makes blank ones with factories looked up by
 * dynamic type. Creation and adoption both end in Adopt, which takes ownership without telling the
 * asset; cloning and AdoptAsset call OnLoaded themselves afterwards. Destruction takes the asset
 * off the list, tells it, and then passes it on to the scene runtime.
 */
#include "engine/content/asset_store.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {
Global<AssetStore> store;
}

TypeRegistry<detail::AssetFactory>& AssetTypes() {
    static TypeRegistry<detail::AssetFactory> types;
    return types;
}

AssetStore& AssetStore::Get() {
    return *store;
}

Asset& AssetStore::Adopt(std::unique_ptr<Asset> asset) {
    return *_assets.emplace_back(std::move(asset));
}

Asset& AssetStore::Create(const std::type_info& type) {
    const detail::AssetFactory* factory = AssetTypes().Find(type);
    if (!factory) throw NotSupportedError(TypeName(type) + " is not a registered asset class");
    return Adopt((*factory)());
}

Asset& AssetStore::Clone(const Asset& original) {
    Asset& copy = Create(typeid(original));
    copy.SetName(original.Name() + "(Clone)");
    // The fields must be in place before OnLoaded runs on the copy.
    Copy(copy, original);
    copy.OnLoaded();
    return copy;
}

void AssetStore::Copy(Asset& copy, const Asset& original) {
    FieldContext context;
    if (typeid(copy) == typeid(original)) {
        CopyDescribed<Asset>(copy, original, context);
        copy.OnCloned(original);
        return;
    }
    // Describing only lists addresses; nothing is written through them here.
    const Fields from = Fields::Of(const_cast<Asset&>(original));
    const Fields to = Fields::Of(copy);
    // Fields match by name and exact type. The first one without a match throws, with the fields
    // before it already copied.
    for (const Field& source : from.All()) {
        const Field* target = to.Find(source.name);
        if (!target || target->type != source.type) {
            throw InvalidCastError(copy.ClassName() + " cannot start from a " + original.ClassName());
        }
        target->type->Copy(target->address, source.address, context);
    }
}

void AssetStore::Destroy(Asset& asset) {
    // From the back: short-lived assets are the newest.
    const auto place = std::ranges::find(_assets.rbegin(), _assets.rend(), &asset, &std::unique_ptr<Asset>::get);
    if (place == _assets.rend()) return;
    std::unique_ptr<Asset> owned = std::move(*place);
    // A reverse iterator's base lies one element further on, hence the step: for the last of three
    // assets this gives begin + 2.
    _assets.erase(std::next(place).base());
    // The asset has left the list by now, so destroying it again from OnUnloaded returns early.
    Log::Catching([&asset] { asset.OnUnloaded(); }, asset.Name());
    SceneRuntime::Get().Bury(std::move(owned));
}

void AssetStore::DestroyAll() {
    while (!_assets.empty()) Destroy(*_assets.back());
}

bool detail::RegisterAsset(const std::type_info& type, AssetFactory factory) {
    AssetTypes().Add(type, factory);
    return true;
}

Asset& detail::AdoptAsset(std::unique_ptr<Asset> asset) {
    Asset& adopted = store->Adopt(std::move(asset));
    adopted.OnLoaded();
    return adopted;
}

}  // namespace karvex
