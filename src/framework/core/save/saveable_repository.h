#pragma once

#include <memory>
#include <string>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/saveable.h"
#include "framework/core/save/unread_parts.h"

namespace karvex::core {

/// One section of the save that holds many small ones by identifier. Those that nobody registers are kept as they are.
/// Its loaders make an object of the type they are given, so they are templates, which no interface can declare:
/// callers hold the repository itself.
class SaveableRepository : public Tracked, public ISaveable {
public:
    /// A new T, loaded from its section if there is one, and written with every later save.
    template <class T>
    std::shared_ptr<T> LoadAndRegister(const std::string& identifier) {
        std::shared_ptr<T> saveable = TryLoad<T>(identifier);
        Register(identifier, saveable);
        return saveable;
    }

    /// A new T, loaded from its section if there is one, and not written again.
    template <class T>
    std::shared_ptr<T> LoadOnly(const std::string& identifier) const {
        return TryLoad<T>(identifier);
    }

    /// Once for each identifier: a second registration throws ArgumentError.
    void Register(const std::string& identifier, std::shared_ptr<ISaveable> saveable);

    SaveValue Save(const SaveDocument& document) override;
    void Load(const SaveValue& value, const SaveDocument& document) override;

private:
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& identifier) const {
        auto saveable = std::make_shared<T>();
        if (!_repository.Has(identifier)) return saveable;
        // A section that cannot be read starts afresh, as a missing one does. Its error would otherwise stop whatever
        // is being built, the services at start-up among them, at every start, since every start reads the same save.
        if (!UnreadParts::Load(identifier, [&] { saveable->Load(_repository[identifier], _saveDocument); }))
            saveable = std::make_shared<T>();
        return saveable;
    }

    OrderedMap<std::string, std::shared_ptr<ISaveable>> _saveables;
    SaveObject _repository;
    SaveDocument _saveDocument;
};

}  // namespace karvex::core
