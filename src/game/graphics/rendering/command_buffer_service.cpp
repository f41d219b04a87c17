/*
 * Keeps one entry per tag in a map shared program-wide, so owners that register under the same tag
 * fill one buffer, which is rebuilt from empty on each update.
 */
#include "game/graphics/rendering/command_buffer_service.h"

#include <map>

#include "engine/scene/global.h"

namespace karvex::graphics {
namespace {

Global<std::map<std::string, CommandBufferService::CommandBufferRegister>> registeredBuffers;

}  // namespace

void CommandBufferService::Update(const std::string& tag) {
    CommandBufferRegister* entry = Find(tag);
    if (!entry) return;
    entry->commandBuffer.Clear();
    entry->OnInitialize(tag, entry->commandBuffer);
    entry->OnLoadCommands(tag, entry->commandBuffer);
    entry->OnRender(tag, entry->commandBuffer);
}

CommandBufferService::CommandBufferRegister& CommandBufferService::Entry(const std::string& tag) {
    // Indexing makes an empty entry on a tag's first use, so Register can subscribe at once; Find
    // never adds one.
    return (*registeredBuffers)[tag];
}

CommandBufferService::CommandBufferRegister* CommandBufferService::Find(const std::string& tag) {
    const auto found = registeredBuffers->find(tag);
    return found == registeredBuffers->end() ? nullptr : &found->second;
}

}  // namespace karvex::graphics
