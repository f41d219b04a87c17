#include "base/enum_over.h"

#include <mutex>
#include <unordered_map>

namespace karvex::detail {

namespace {

struct Storages {
    std::mutex mutex;
    std::unordered_map<const EnumTable*, EnumStorage> byTable;
};

Storages& TheStorages() {
    // Never destroyed, so that a table destroyed at exit still finds it.
    static Storages* const storages = new Storages;
    return *storages;
}

}  // namespace

SizedEnumTable::SizedEnumTable(EnumStorage storage, std::string_view typeName, std::string_view declaration,
                               void (*noteValues)())
    : EnumTable(typeName, declaration, false, noteValues) {
    Storages& storages = TheStorages();
    const std::scoped_lock lock(storages.mutex);
    storages.byTable[this] = storage;
}

SizedEnumTable::~SizedEnumTable() {
    Storages& storages = TheStorages();
    const std::scoped_lock lock(storages.mutex);
    storages.byTable.erase(this);
}

EnumStorage EnumStorageOf(const EnumTable& table) {
    Storages& storages = TheStorages();
    const std::scoped_lock lock(storages.mutex);
    const auto found = storages.byTable.find(&table);
    return found == storages.byTable.end() ? EnumStorage{} : found->second;
}

}  // namespace karvex::detail
