/*
 * Builds the four hook pools over the builder's own lists.
 */
#include "framework/platform/account/authentication_hooks.h"

namespace karvex::platform {

AuthenticationHooksBuilder::Pools AuthenticationHooksBuilder::Build() {
    using Response = IHookPool<IReadOnlyPlayer, std::int64_t>;
    // The two response pools have the same type, so swapping them would still compile and would
    // run the wrong hooks.
    return {std::make_unique<INoArgsHookPool>(_serializer, _createRequest),
            std::make_unique<ISingleArgHookPool<IReadOnlyPlayer>>(_serializer, _authenticateRequest),
            std::make_unique<Response>(_serializer, _createResponse),
            std::make_unique<Response>(_serializer, _authenticateResponse)};
}

}  // namespace karvex::platform
