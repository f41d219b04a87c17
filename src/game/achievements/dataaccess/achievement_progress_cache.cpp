/*
 * Keeps the status and progress of each known step in a hash map, beside a list of the order in
 * which steps were added, and turns both into a save section and back. The setters write through
 * Entry, then raise a signal that carries just the step's id, so a listener reads the new value
 * back from the cache. Loading rebuilds both containers and raises neither signal.
 */
#include "game/achievements/dataaccess/achievement_progress_cache.h"

#include <algorithm>

#include "framework/core/save/save_value.h"

namespace karvex::achievements {

using core::SaveObject;
using core::SaveValue;

namespace {

template <class E>
E NamedOr(const SaveObject& object, const std::string& key, E fallback) {
    const SaveValue& value = object[key];
    // A value that is no string, or a string that names no member of the enum, gives the fallback.
    if (!value.IsString()) return fallback;
    return TryParseEnum<E>(value.AsString()).value_or(fallback);
}

double NumberOr0(const SaveObject& object, const std::string& key) {
    const SaveValue& value = object[key];
    return value.IsNumber() ? value.AsDouble() : 0;
}

}  // namespace

float AchievementProgressCache::GetProgress(StepIdentifier stepId, float defaultProgress) const {
    const auto found = _cache.find(stepId);
    // Asking for an unknown step does not add it, so CachedSteps and the save are unaffected by
    // reads.
    return found == _cache.end() ? defaultProgress : found->second.Progress;
}

StepStatus AchievementProgressCache::GetStatus(StepIdentifier stepId, StepStatus defaultStatus) const {
    const auto found = _cache.find(stepId);
    return found == _cache.end() ? defaultStatus : found->second.Status;
}

StepState& AchievementProgressCache::Entry(StepIdentifier stepId, StepStatus initialStatus) {
    const auto [entry, added] = _cache.try_emplace(stepId, StepState{initialStatus, 0});
    // The map and the list grow together; Save relies on it, since at() throws for an id that the
    // map lacks. For a step already known, initialStatus is ignored.
    if (added) _order.push_back(stepId);
    return entry->second;
}

void AchievementProgressCache::SetProgress(StepIdentifier stepId, float newProgress) {
    // A step first heard of through its progress starts as AwaitingStart; a known one keeps its
    // status, even at progress 1. The write comes before the signal, so that listeners read the
    // new value.
    Entry(stepId, StepStatus::AwaitingStart).Progress = newProgress;
    _progressUpdate(stepId);
}

void AchievementProgressCache::SetStatus(StepIdentifier stepId, StepStatus newStepStatus) {
    const auto found = _cache.find(stepId);
    // A step not yet in the cache passes this test, so its first status is stored and announced
    // even when it is AwaitingStart, the value an entry would start with anyway.
    if (found != _cache.end() && found->second.Status == newStepStatus) return;
    Entry(stepId, newStepStatus).Status = newStepStatus;
    _statusUpdate(stepId);
}

SaveValue AchievementProgressCache::Save(const core::SaveDocument&) {
    std::vector<std::pair<StepIdentifier, StepState>> entries;
    entries.reserve(_order.size());
    for (const StepIdentifier& id : _order) entries.emplace_back(id, _cache.at(id));
    return AchievementProgressCacheSerializer::Save(entries);
}

void AchievementProgressCache::Load(const SaveValue& value, const core::SaveDocument&) {
    // Both containers are emptied first, so a value that is no saved section leaves an empty
    // cache, not the previous game's steps.
    _cache.clear();
    _order.clear();
    // A section that lists a step twice was not written by this cache; its first entry is kept.
    for (const auto& [id, state] : AchievementProgressCacheSerializer::Load(value)) {
        if (_cache.try_emplace(id, state).second) _order.push_back(id);
    }
}

SaveObject AchievementProgressCacheSerializer::Save(const std::vector<std::pair<StepIdentifier, StepState>>& cache) {
    SaveObject saved;
    saved.Set(St(SaveTag::Size), static_cast<int>(cache.size()));
    int index = 0;
    for (const auto& [id, state] : cache) {
        SaveObject element;
        // Enum members are saved by name, so renaming one changes what older saves mean: an
        // unknown type drops its element, and an unknown status is read as AwaitingStart.
        element.Set(St(SaveTag::AchievementId), EnumName(id.Type));
        element.Set(St(SaveTag::StepNumber), id.StepNumber);
        element.Set(St(SaveTag::StepState), EnumName(state.Status));
        element.Set(St(SaveTag::Progress), static_cast<double>(state.Progress));
        // Numbers run from 0 in list order: two steps give "Size" 2, "CacheElement0" and
        // "CacheElement1".
        saved.Set(St(SaveTag::CacheElement) + std::to_string(index++), std::move(element));
    }
    return saved;
}

std::vector<std::pair<StepIdentifier, StepState>> AchievementProgressCacheSerializer::Load(const SaveValue& value) {
    std::vector<std::pair<StepIdentifier, StepState>> entries;
    if (!value.IsObject()) return entries;
    const SaveObject& saved = value.AsObject();
    const double size = NumberOr0(saved, St(SaveTag::Size));
    // Written as a negation so that NaN, for which every comparison is false, also ends here.
    if (!(size > 0)) return entries;
    // A section that claims more elements than it holds is read as far as it goes.
    const int count = static_cast<int>(std::min<double>(size, saved.Count()));
    // A skipped element does not end the loop: if element 1 is damaged, element 2 is still read.
    for (int i = 0; i < count; ++i) {
        const SaveValue& element = saved[St(SaveTag::CacheElement) + std::to_string(i)];
        // A damaged save's missing or malformed element is skipped, rather than read as step 0 of the first type.
        if (!element.IsObject()) continue;
        const SaveObject& fields = element.AsObject();
        // A type that is no member is not some other achievement's step.
        const SaveValue& typeName = fields[St(SaveTag::AchievementId)];
        if (typeName.IsString() && !TryParseEnum<AchievementType>(typeName.AsString())) continue;
        const StepIdentifier id{NamedOr(fields, St(SaveTag::AchievementId), AchievementType::Rookie),
                                static_cast<int>(NumberOr0(fields, St(SaveTag::StepNumber)))};
        const StepState state{NamedOr(fields, St(SaveTag::StepState), StepStatus::AwaitingStart),
                              static_cast<float>(NumberOr0(fields, St(SaveTag::Progress)))};
        entries.emplace_back(id, state);
    }
    return entries;
}

}  // namespace karvex::achievements
