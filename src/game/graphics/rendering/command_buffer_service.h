#pragma once

#include <string>

#include "base/signal.h"
#include "engine/render/command_buffer.h"

namespace karvex::graphics {

/// Named command buffers, each filled and run by three chains of callbacks.
class CommandBufferService {
public:
    using CommandBufferEvent = Signal<const std::string&, CommandBuffer&>;
    template <class Owner>
    using Action = void (Owner::*)(const std::string& tag, CommandBuffer& buffer);

    /// Adds the owner's callbacks, any of which may be null, and updates the tag.
    template <class Owner>
    static void Register(const std::string& tag, Owner* owner, Action<Owner> initialize, Action<Owner> loadCommands,
                         Action<Owner> render) {
        CommandBufferRegister& entry = Entry(tag);
        if (initialize) entry.OnInitialize.Subscribe(owner, initialize);
        if (loadCommands) entry.OnLoadCommands.Subscribe(owner, loadCommands);
        if (render) entry.OnRender.Subscribe(owner, render);
        Update(tag);
    }

    template <class Owner>
    static void Unregister(const std::string& tag, Owner* owner, Action<Owner> initialize, Action<Owner> loadCommands,
                           Action<Owner> render) {
        CommandBufferRegister* entry = Find(tag);
        if (!entry) return;
        entry->OnInitialize.Unsubscribe(owner, initialize);
        entry->OnLoadCommands.Unsubscribe(owner, loadCommands);
        entry->OnRender.Unsubscribe(owner, render);
        Update(tag);
    }

    /// Empties the tag's buffer and runs its three chains; nothing for an unknown tag.
    static void Update(const std::string& tag);

    struct CommandBufferRegister {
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
