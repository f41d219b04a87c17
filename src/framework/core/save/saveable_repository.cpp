/*
 * Keeps the section last loaded next to the objects registered to write into it. Load only stores
 * the section; LoadAndRegister and LoadOnly read from it later, so it has to come before them, or
 * they find nothing and start afresh.
 */
#include "framework/core/save/saveable_repository.h"

#include "base/errors.h"

namespace karvex::core {

void SaveableRepository::Register(const std::string& identifier, std::shared_ptr<ISaveable> saveable) {
    // A second one would leave the first to change unsaved.
    if (!_saveables.try_emplace(identifier, std::move(saveable)).second)
        throw ArgumentError("An item with the same key has already been added. Key: " + identifier);
}

SaveValue SaveableRepository::Save(const SaveDocument& document) {
    // Writes over the loaded section, so identifiers without a registered object keep their old
    // nodes and their place.
    for (const auto& [identifier, saveable] : _saveables) _repository.Set(identifier, saveable->Save(document));
    return _repository;
}

void SaveableRepository::Load(const SaveValue& value, const SaveDocument& document) {
    _saveDocument = document;
    // Objects registered earlier are not loaded again, and the next save writes their present
    // state over these nodes.
    _repository = value.AsObject();
}

}  // namespace karvex::core
