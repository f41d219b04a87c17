#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "base/ref.h"

namespace karvex::core {

/// The base of the game's services. A service is disposed of by its destructor.
class IService : public Tracked {};

/// Owns services in the order they were added, and ends them in the reverse order.
class ServiceList {
public:
    ServiceList() = default;
    ServiceList(const ServiceList&) = delete;
    ~ServiceList() { Clear(); }

    /// Appends the service, ending the first earlier one that is a T.
    template <class T>
    T& AddNewService(std::unique_ptr<T> newService) {
        const auto earlier =
            std::ranges::find_if(_services, [](const auto& other) { return dynamic_cast<T*>(other.get()) != nullptr; });
        if (earlier != _services.end()) End(earlier);
        T& added = *newService;
        _services.push_back(std::move(newService));
        return added;
    }

    /// Those that are of that class or interface, in order, taken at the call rather than followed as the list
    /// changes: a service that one of them ends while the caller walks them then reads as empty, instead of pulling
    /// the list out from under the walk.
    template <class T>
    std::vector<Ref<T>> GetServicesOfType() const {
        std::vector<Ref<T>> found;
        for (const auto& service : _services) {
            if (T* typed = dynamic_cast<T*>(service.get())) found.push_back(typed);
        }
        return found;
    }

    void Clear() {
        while (!_services.empty()) End(_services.end() - 1);
    }

private:
    using Services = std::vector<std::unique_ptr<IService>>;

    void End(Services::iterator position) {
        // The list is whole again before the service's destructor can look at it.
        const std::unique_ptr<IService> ended = std::move(*position);
        _services.erase(position);
    }

    Services _services;
};

}  // namespace karvex::core
