#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/type_name.h"
#include "engine/content/resources.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

/// The base of components of which one exists. A class that overrides a callback calls its base's first.
class BaseSingleton : public Component {
protected:
    /// Set once any auto-created or auto-loaded singleton has heard the application quit; none is made after that.
    /// One flag for every T, so it is a function over one store rather than a member of each template's instances.
    static bool& SingletonsQuitting();

    /// Throws for a duplicate, which ends its set-up; otherwise keeps the object across scene loads.
    void BecomeManager(const Component* registered);
};

/// Finds its instance in the loaded scenes. `T` is the component class itself.
template <class T>
class Singleton : public BaseSingleton {
public:
    static Ref<T> Instance() {
        if (!IsValid()) *_instance = FindObjectOfType<T>();
        return *_instance;
    }

    /// Never searches or creates.
    static bool IsValid() { return static_cast<bool>(*_instance); }
    static void Clear() { *_instance = nullptr; }

protected:
    /// Names the instance's object and its template: `T::SingletonName` if there is one, else the class name. The
    /// code's namespaces are those of its folders (karvex::core, karvex::app), not the game's own, so a name built from
    /// them would name no template: the shipped templates carry the class name ("App"), and a class whose object the
    /// content knows by a longer name gives that name itself.
    static std::string InstanceName() {
        if constexpr (requires { T::SingletonName; }) {
            return std::string(T::SingletonName);
        } else {
            return TypeName<T>();
        }
    }

    static void RegisterNew() { *_instance = &SceneObject::Create(InstanceName()).template AddComponent<T>(); }

    static void RegisterCopyOf(const Ref<T>& original) {
        if (!original) return;
        const Ref<T> copy = Instantiate(original);
        copy->SetName(InstanceName());
        *_instance = copy;
    }

    static void RegisterFromTemplate() { RegisterCopyOf(Resources::Load<T>(InstanceName())); }

    static Routine RegisterFromTemplateAsync() {
        const std::shared_ptr<AssetRequest> request = Resources::LoadAsync<T>(InstanceName());
        co_await request;
        RegisterCopyOf(request->As<T>());
    }

    void CheckCreation() { BecomeManager(_instance->Get()); }

    void OnDestroy() override {
        if (_instance->Get() == this) Clear();
    }

private:
    static constinit inline Global<Ref<T>> _instance;
};

/// Makes its instance on first use, on a new empty object.
template <class T>
class AutoCreateSingleton : public Singleton<T> {
public:
    static Ref<T> Instance() {
        if (!Singleton<T>::Instance()) Create();
        return Singleton<T>::Instance();
    }

    static void Create() {
        if (!BaseSingleton::SingletonsQuitting() && !Singleton<T>::IsValid()) Singleton<T>::RegisterNew();
    }

protected:
    void OnApplicationQuit() override { BaseSingleton::SingletonsQuitting() = true; }
};

/// Makes its instance on first use, from the template that is named after the class.
template <class T>
class AutoLoadSingleton : public Singleton<T> {
public:
    static Ref<T> Instance() {
        if (!Singleton<T>::Instance()) Create();
        return Singleton<T>::Instance();
    }

    static void Create() {
        if (!BaseSingleton::SingletonsQuitting() && !Singleton<T>::IsValid()) Singleton<T>::RegisterFromTemplate();
    }

    /// Checks neither for quitting nor for an existing instance.
    static Routine CreateAsync() { return Singleton<T>::RegisterFromTemplateAsync(); }

protected:
    void OnApplicationQuit() override { BaseSingleton::SingletonsQuitting() = true; }
};

/// Makes a singleton refuse duplicates and survive scene loads. The manager kinds share this one creation check, so it
/// stands between each of them and its singleton base.
template <class SingletonBase>
class Managed : public SingletonBase {
protected:
    void OnCreate() override { this->CheckCreation(); }
};

template <class T>
class Manager : public Managed<Singleton<T>> {};

template <class T>
class AutoCreateManager : public Managed<AutoCreateSingleton<T>> {};

template <class T>
class AutoLoadManager : public Managed<AutoLoadSingleton<T>> {};

/// The application root: a manager that is loaded from its template at most once until `UnlockCreate`.
template <class T>
class AppSingleton : public Managed<Singleton<T>> {
public:
    static Ref<T> Instance() {
        if (!Application::IsPlaying()) {
            throw InvalidOperationError(
                "Tried to spawn App in Editor time. That can cause unintended access to local player data.");
        }
        if (!Singleton<T>::Instance()) Create();
        return Singleton<T>::Instance();
    }

    static void Create() {
        if (TakeCreationLock()) Singleton<T>::RegisterFromTemplate();
    }

    static void Ensure() { Create(); }

    static Routine CreateAsync() {
        if (TakeCreationLock()) co_await Singleton<T>::RegisterFromTemplateAsync();
    }

    static void UnlockCreate() { *_createLocked = false; }
    static bool Quitting() { return *_quitting; }

protected:
    void OnApplicationQuit() override { *_quitting = true; }

private:
    /// Answers whether an instance is to be made.
    static bool TakeCreationLock() {
        return !std::exchange(*_createLocked, true) && !Quitting() && !Singleton<T>::IsValid();
    }

    static constinit inline Global<bool> _quitting;
    static constinit inline Global<bool> _createLocked;
};

}  // namespace karvex::core
