#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/fields.h"
#include "base/json.h"
#include "base/ref.h"
#include "base/tracked.h"
#include "framework/platform/metagame/metagame_error.h"

namespace google::protobuf {
class Message;
}

namespace karvex::platform {

/// A hook names a method that its target lists in its `Describe` as callable by name. Such a method takes at most one
/// parameter, so one of two is never listed and fails as missing, for a no-argument and a single-argument hook alike.
class Hook {
public:
    /// Throws std::invalid_argument "Provided hook method doesn't exist" when the target lists no such method.
    template <Described Target>
        requires std::derived_from<Target, Tracked>
    Hook(Target& target, std::string_view methodName) : Hook(target, FindMethod(target, methodName)) {}

    const Ref<Tracked>& Target() const { return _target; }
    const std::string& MethodName() const { return _methodName; }

protected:
    Hook(Tracked& target, const MethodInfo& method)
        : _target(&target), _methodName(method.name), _takesArgument(method.takesArgument) {}

    bool TakesArgument() const { return _takesArgument; }

private:
    template <class Target>
    static MethodInfo FindMethod(Target& target, std::string_view methodName) {
        const Fields fields = Fields::Of(target);
        const MethodInfo* method = fields.FindMethod(methodName);
        if (!method) throw std::invalid_argument("Provided hook method doesn't exist");
        return *method;
    }

    Ref<Tracked> _target;
    std::string _methodName;
    bool _takesArgument = false;
};

/// A hook on a method without parameters.
class NoArgsHook : public Hook {
public:
    /// Also throws "This hook only accepts methods without arguments" for a method with a parameter.
    template <Described Target>
        requires std::derived_from<Target, Tracked>
    NoArgsHook(Target& target, std::string_view methodName) : Hook(target, methodName) {
        if (TakesArgument()) throw std::invalid_argument("This hook only accepts methods without arguments");
    }
};

/// A hook on a method that takes one `Argument`.
template <class Argument>
class SingleArgHook : public Hook {
public:
    /// Also throws "This hook only accepts a single, predefined argument" for a method without a parameter. A method
    /// listed for calling by name keeps no record of its parameter's type, so one whose parameter is not an
    /// `Argument` is refused when the hook is called rather than here.
    template <Described Target>
        requires std::derived_from<Target, Tracked>
    SingleArgHook(Target& target, std::string_view methodName) : Hook(target, methodName) {
        if (!TakesArgument()) throw std::invalid_argument("This hook only accepts a single, predefined argument");
    }
};

/// The game-server client's view of the player.
class IReadOnlyPlayer {
public:
    virtual ~IReadOnlyPlayer() = default;

    virtual std::string Id() const = 0;
    virtual std::string SecurityToken() const = 0;
    virtual std::string ShortId() const = 0;
};

/// Turns the extra bytes of the account messages into objects and back.
class IHookSerializer {
public:
    virtual ~IHookSerializer() = default;

    virtual std::string Marshal(std::string_view bytes) const = 0;
    /// Fills the message from the additional arguments; false when they are not one.
    virtual bool Unmarshal(std::string_view additionalArgs, google::protobuf::Message& into) const = 0;
};

/// Hooks over one list, which the pool shares with whoever filled it. Each kind of pool is one class that serves as its
/// own interface too, as nothing else implements a pool; the pool names are aliases of it.
template <class HookType>
class HookPoolImpl {
public:
    HookPoolImpl(const IHookSerializer& serializer, const std::vector<HookType>& hooks)
        : _serializer(serializer), _hooks(hooks) {}
    virtual ~HookPoolImpl() = default;

    const IHookSerializer& Serializer() const { return _serializer; }
    const std::vector<HookType>& Hooks() const { return _hooks; }

private:
    const IHookSerializer& _serializer;
    const std::vector<HookType>& _hooks;
};

class INoArgsHookPool : public HookPoolImpl<NoArgsHook> {
public:
    using HookPoolImpl::HookPoolImpl;
};
using NoArgsHookPool = INoArgsHookPool;

template <class Argument>
class ISingleArgHookPool : public HookPoolImpl<SingleArgHook<Argument>> {
public:
    using HookPoolImpl<SingleArgHook<Argument>>::HookPoolImpl;
};
template <class Argument>
using SingleArgHookPool = ISingleArgHookPool<Argument>;

/// Hooks that hear the player and the server's time.
template <class Player, class Time>
class IHookPool : public HookPoolImpl<Hook> {
public:
    using HookPoolImpl::HookPoolImpl;
};
template <class Player, class Time>
using HookPool = IHookPool<Player, Time>;

/// Where the hooks of account creation and authentication are registered.
class IAuthenticationHooksRegister {
public:
    virtual ~IAuthenticationHooksRegister() = default;

    virtual void AddCreateArgHook(NoArgsHook hook) = 0;
    virtual void AddRequestCreateHook(NoArgsHook hook) = 0;
    virtual void AddAuthenticateArgHook(SingleArgHook<IReadOnlyPlayer> hook) = 0;
    virtual void AddRequestAuthenticateHook(SingleArgHook<IReadOnlyPlayer> hook) = 0;
    virtual void AddCreateHook(Hook hook) = 0;
    virtual void AddResponseCreateHook(Hook hook) = 0;
    virtual void AddAuthenticateHook(Hook hook) = 0;
    virtual void AddResponseAuthenticateHook(Hook hook) = 0;
};

class IAuthenticationHooksBuilder : public IAuthenticationHooksRegister {
public:
    using Pools = std::tuple<std::unique_ptr<INoArgsHookPool>, std::unique_ptr<ISingleArgHookPool<IReadOnlyPlayer>>,
                             std::unique_ptr<IHookPool<IReadOnlyPlayer, std::int64_t>>,
                             std::unique_ptr<IHookPool<IReadOnlyPlayer, std::int64_t>>>;

    /// The create-request, authenticate-request, create-response and authenticate-response pools.
    virtual Pools Build() = 0;
};

/// Collects the hooks, and pools them over its own lists: a hook added after `Build` still reaches its pool, so the
/// builder must outlive the pools. Nothing in the game builds it, nor sends the account messages: the platform's own
/// game-server connection, whose sign-in they serve, is not switched on.
class AuthenticationHooksBuilder final : public IAuthenticationHooksBuilder {
public:
    explicit AuthenticationHooksBuilder(const IHookSerializer& serializer) : _serializer(serializer) {}

    void AddCreateArgHook(NoArgsHook hook) override { _createRequest.push_back(std::move(hook)); }
    void AddRequestCreateHook(NoArgsHook hook) override { _createRequest.push_back(std::move(hook)); }
    void AddAuthenticateArgHook(SingleArgHook<IReadOnlyPlayer> hook) override {
        _authenticateRequest.push_back(std::move(hook));
    }
    /// The request hooks of authentication are one list, as those of creation are.
    void AddRequestAuthenticateHook(SingleArgHook<IReadOnlyPlayer> hook) override {
        _authenticateRequest.push_back(std::move(hook));
    }
    void AddCreateHook(Hook hook) override { _createResponse.push_back(std::move(hook)); }
    void AddResponseCreateHook(Hook hook) override { _createResponse.push_back(std::move(hook)); }
    void AddAuthenticateHook(Hook hook) override { _authenticateResponse.push_back(std::move(hook)); }
    void AddResponseAuthenticateHook(Hook hook) override { _authenticateResponse.push_back(std::move(hook)); }

    Pools Build() override;

private:
    std::vector<NoArgsHook> _createRequest;
    std::vector<Hook> _createResponse;
    std::vector<SingleArgHook<IReadOnlyPlayer>> _authenticateRequest;
    std::vector<Hook> _authenticateResponse;
    const IHookSerializer& _serializer;
};

/// The game server's codes that a client must tell apart.
struct Errors {
    static bool IsAccountBanned(const IMetagameError& error) { return error.Code() == "403"; }
    static bool IsLoginConflict(const IMetagameError& error) { return error.Code() == "409"; }
};

}  // namespace karvex::platform
