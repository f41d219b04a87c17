#pragma once

#include <string>

#include "base/signal.h"
#include "engine/render/command_buffer.h"

namespace karvex::graphics {

/// Named command buffers, each filled and run by three chains of callbacks.
class CommandBufferService {
public:
    /// A chain of callbacks that each take the tag and its buffer; a callback itself is an owner and its method.
    using CommandBufferEvent = Signal<const std::string&, CommandBuffer&>;
    template <class Owner>
    using Action = void (Owner::*)(const std::string& tag, CommandBuffer& buffer);

    /// Adds the owner's callbacks, any of which may be null, and updates the tag.
    template <class Owner>
    static void Register(const std::string& tag, Owner* owner, Action<Owner> initializeAction,
                         Action<Owner> loadCommandsAction, Action<Owner> renderAction) {
        CommandBufferRegister& entry = Entry(tag);
        if (initializeAction) entry.OnInitialize.Subscribe(owner, initializeAction);
        if (loadCommandsAction) entry.OnLoadCommands.Subscribe(owner, loadCommandsAction);
        if (renderAction) entry.OnRender.Subscribe(owner, renderAction);
        Update(tag);
    }

    template <class Owner>
    static void Unregister(const std::string& tag, Owner* owner, Action<Owner> initializeAction,
                           Action<Owner> loadCommandsAction, Action<Owner> renderAction) {
        CommandBufferRegister* entry = Find(tag);
        if (!entry) return;
        entry->OnInitialize.Unsubscribe(owner, initializeAction);
        entry->OnLoadCommands.Unsubscribe(owner, loadCommandsAction);
        entry->OnRender.Unsubscribe(owner, renderAction);
        Update(tag);
    }

    /// Empties the tag's buffer and runs its three chains; nothing for an unknown tag.
    static void Update(const std::string& tag);

    struct CommandBufferRegister {
        /// Our buffers are plain values with no pool to take them from; each entry keeps its own for good.
        CommandBuffer commandBuffer;
        CommandBufferEvent OnInitialize;
        CommandBufferEvent OnLoadCommands;
        CommandBufferEvent OnRender;
    };

private:
    static CommandBufferRegister& Entry(const std::string& tag);
    static CommandBufferRegister* Find(const std::string& tag);
};

}  // namespace karvex::graphics
