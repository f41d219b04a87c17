#include "framework/core/services/service_locator.h"

#include <typeindex>
#include <unordered_map>

#include "base/errors.h"
#include "base/log.h"
#include "base/type_name.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

struct Registration {
    Lifeline service;
    std::shared_ptr<void> ownership;
};

Global<std::unordered_map<std::type_index, Registration>> servicesTable;

}  // namespace

void ServiceLocator::Add(const std::type_info& type, const Tracked* service, std::shared_ptr<void> ownership) {
    if (!service) throw ArgumentError("[ServiceLocator] -> You cant register a null instance");
    if (Find(type)) throw InvalidOperationError("[ServiceLocator] -> " + TypeName(type) + " is already registered.");
    (*servicesTable)[type] = {Lifeline(service), std::move(ownership)};
}

Tracked* ServiceLocator::Find(const std::type_info& type) {
    const auto entry = servicesTable->find(type);
    return entry == servicesTable->end() ? nullptr : entry->second.service.Target();
}

Tracked* ServiceLocator::FindOrWarn(const std::type_info& type) {
    Tracked* service = Find(type);
    if (!service) Log::Warning("[ServiceLocator] Failed to get service of type \"{}\"", TypeName(type));
    return service;
}

void ServiceLocator::Remove(const std::type_info& type) {
    // Taken out of the table first, since a service's destructor may use the table.
    const auto withdrawn = servicesTable->extract(type);
}

}  // namespace karvex::core
