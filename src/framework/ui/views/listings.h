#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::ui {

/// A growing set of instances of one template, of which the first few are shown.
template <class T>
class TemplateInstanceContainer {
public:
    TemplateInstanceContainer() = default;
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

/// One view for each record. `T` is a component with `Init(const TData&)`: the template parameter asks for that one
/// operation, so the views share no interface class.
template <class T, class TData>
class SceneObjectListing {
public:
    using Provider = std::function<std::vector<TData>()>;
    using Filter = std::function<bool(const TData&)>;

    SceneObjectListing() = default;
    SceneObjectListing(const Ref<T>& original, const Ref<Transform>& parent, Provider dataProvider = {})
        : DataProvider(std::move(dataProvider)), Parent(parent), Template(original) {}
    virtual ~SceneObjectListing() = default;

    /// Leaves the listing alone when there is no provider, and answers it as it stands: a reference cannot be none,
    /// and an unchanged listing is what the caller then has.
    virtual const std::vector<Ref<T>>& Generate() { return DataProvider ? GenerateList(DataProvider()) : Listing; }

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

    Signal<T&> OnPreDestroy;
    Provider DataProvider;
    bool AutoDestroyAllBeforeAdd = true;
    std::vector<Ref<T>> Listing;
    Ref<Transform> Parent;
    Ref<T> Template;

protected:
    virtual Ref<T> CreateSceneObject(const TData& item) {
        const Ref<T> view = InstantiateFromTemplate(item);
        Listing.push_back(view);
        view->Init(item);
        return view;
    }

    /// Override it to choose the template by the record; the override reads `Template` or a template of its own, so
    /// none is passed in. Made under the parent, a view takes the template's own local position, rotation and scale
    /// there, which is where the listing would otherwise move it after making it.
    virtual Ref<T> InstantiateFromTemplate(const TData& /*item*/) { return Instantiate(Template, Parent); }
};

}  // namespace karvex::ui
