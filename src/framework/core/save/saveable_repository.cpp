#include "framework/core/save/saveable_repository.h"

namespace karvex::core {

void SaveableRepository::Register(const std::string& identifier, std::shared_ptr<ISaveable> saveable) {
    _saveables.insert_or_assign(identifier, std::move(saveable));
}

SaveValue SaveableRepository::Save(const SaveDocument& document) {
    for (const auto& [identifier, saveable] : _saveables) _repository.Set(identifier, saveable->Save(document));
    return _repository;
}

void SaveableRepository::Load(const SaveValue& value, const SaveDocument& document) {
    _saveDocument = document;
    _repository = value.AsObject();
}

}  // namespace karvex::core
