#pragma once

namespace karvex::menus {

/// A component that needs something which exists only once the application has started.
template <class T>
class IDependent {
public:
    virtual ~IDependent() = default;

    virtual void Inject(T& dependency) = 0;
    virtual T* GetDependency() const = 0;
};

}  // namespace karvex::menus
