#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"

namespace karvex {

class Component;

/// The methods that components asked to have called later. An empty method name stands for every method.
class DelayedCalls {
public:
    static DelayedCalls& Get();

    /// An interval of 0 or less calls once.
    void Add(Component& target, std::string_view method, float delay, float interval);
    void Cancel(const Component& target, std::string_view method);
    bool Has(const Component& target, std::string_view method) const;
    void RunDue();

private:
    struct Call {
        bool Matches(const Component& component, std::string_view name) const;

        Ref<Component> target;
        std::string method;
        double due;
        float interval;
    };

    std::vector<Call> _calls;
};

}  // namespace karvex
