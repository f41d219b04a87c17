#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::ui {

/// A growing set of instances of one template, of which the first few are shown.
template <class T>
class TemplateInstanceContainer {
public:
    TemplateInstanceContainer(const Ref<T>& original, const Ref<Transform>& parent)
        : _template(original), _parent(parent) {}

    T& operator[](int index) const { return *_spawnedInstances.at(index); }
    int Count() const { return static_cast<int>(_spawnedInstances.size()); }

    void EnsureSpawned(int count) {
        while (Count() < count) _spawnedInstances.push_back(Instantiate(_template, _parent));
    }

    void EnsureVisible(int count) {
        for (int index = 0; index < Count(); ++index) (*this)[index].GetSceneObject().SetActive(index < count);
    }

    void Clear() {
        // An instance that went with its scene, or with a caller's own clearing, is not there to destroy.
        for (const Ref<T>& instance : std::exchange(_spawnedInstances, {})) {
            if (instance) Destroy(instance->GetSceneObject());
        }
    }

private:
    std::vector<Ref<T>> _spawnedInstances;
    Ref<T> _template;
    Ref<Transform> _parent;
};

/// What a view of a `SceneObjectListing` does to show its record. Declared beside the listing rather than inside it, so
/// that a view can name it before the listing of its own type is complete; the listing names it `IListingItem`.
template <class TData>
class IListingItem {
public:
    virtual ~IListingItem() = default;

    virtual void Init(const TData& item) = 0;
};

/// One view for each record. `T` is a component that implements `IListingItem<TData>`.
template <class T, class TData>
class SceneObjectListing {
public:
    using IListingItem = ui::IListingItem<TData>;
    using Provider = std::function<std::vector<TData>()>;
    using Filter = std::function<bool(const TData&)>;

    SceneObjectListing() = default;
    SceneObjectListing(const Ref<T>& original, const Ref<Transform>& parent, Provider dataProvider)
        : DataProvider(std::move(dataProvider)), Parent(parent), Template(original) {}
    virtual ~SceneObjectListing() = default;

    /// None without a provider.
    virtual const std::vector<Ref<T>>* Generate() { return DataProvider ? &GenerateList(DataProvider()) : nullptr; }

    virtual const std::vector<Ref<T>>& GenerateList(const std::vector<TData>& items, const Filter& filter = {}) {
        if (AutoDestroyAllBeforeAdd) DestroyAll();
        for (const TData& item : items) {
            if (!filter || filter(item)) CreateSceneObject(item);
        }
        return Listing;
    }

    /// The listing is emptied last, so that those told of a view about to go still find the others in it.
    virtual void DestroyAll() {
        for (const Ref<T>& view : std::vector(Listing)) {
            if (!view) continue;
            OnPreDestroy(*view);
            // A listener may have destroyed it already.
            if (view) Destroy(view->GetSceneObject());
        }
        Listing.clear();
    }

    Provider DataProvider;
    bool AutoDestroyAllBeforeAdd = true;
    std::vector<Ref<T>> Listing;
    Ref<Transform> Parent;
    Ref<T> Template;
    /// The template's transform, taken on first use.
    Ref<Transform> templateTransform;
    Signal<T&> OnPreDestroy;

protected:
    virtual Ref<T> CreateSceneObject(const TData& item) {
        static_assert(std::is_base_of_v<IListingItem, T>, "a listing's view shows its record through IListingItem");
        const Ref<T> view = InstantiateFromTemplate(item, Template);
        if (!templateTransform) templateTransform = &Template->GetTransform();
        Listing.push_back(view);
        Transform& transform = view->GetTransform();
        transform.SetParent(Parent, true);
        transform.SetLocalPosition(templateTransform->LocalPosition());
        transform.SetLocalScale(templateTransform->LocalScale());
        transform.SetLocalRotation(templateTransform->LocalRotation());
        static_cast<IListingItem&>(*view).Init(item);
        return view;
    }

    /// Makes `Template`, whatever template is passed; an override chooses the template by the record.
    virtual Ref<T> InstantiateFromTemplate(const TData& /*item*/, const Ref<T>& /*template*/) {
        return Instantiate(Template);
    }
};

}  // namespace karvex::ui
