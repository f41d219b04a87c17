/*
 * Turns the game server's answer into typed records in three steps: the payload's members are
 * described by name, converted section by section, and the resulting records are keyed for
 * publishing. Each step expands the header's section lists, so a section added to one of its runs
 * reaches them all.
 */
#include "game/remoteconfig/backend_remote_config_payload.h"

#include "base/log.h"

namespace karvex::remoteconfig {
namespace {

// Null stands for both an absent and a refused section; only the warning tells them apart.
template <class Record>
std::shared_ptr<const Record> ConvertSection(const std::optional<typename PayloadOf<Record>::Type>& payload,
                                             std::string_view member) {
    // A section the server's answer lacks reads as its record's defaults.
    if (!payload) return nullptr;
    // A section the server wrote wrongly must not hold back the others; it reads as its record's defaults.
    try {
        return std::make_shared<const Record>(PayloadOf<Record>::Convert(*payload));
    } catch (const std::exception& error) {
        Log::Warning("The section {} of the server's configuration does not convert: {}", member, error.what());
        return nullptr;
    }
}

}  // namespace

bool BaseBackendRemoteConfig::IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<BaseBackendRemoteConfig>(otherRemoteConfig);
    if (!other) return true;
// Null on both sides counts as equal, null here alone as different. Otherwise the section's record
// decides, and is handed null when the other side lacks it.
#define KARVEX_SECTION_DIFFERS(member, Record) \
    if (!member ? static_cast<bool>(other->member) : member->IsDifferent(other->member.get())) return true;
    KARVEX_BACKEND_SECTIONS(KARVEX_SECTION_DIFFERS)
#undef KARVEX_SECTION_DIFFERS
    return false;
}

RemoteConfigRecords BaseBackendRemoteConfig::Records() const {
    RemoteConfigRecords records;
// Assignment by key means that of two records sharing a ConfigKey, the later in the list would
// win.
#define KARVEX_SECTION_PUBLISH(member, Record) records[std::string(Record::ConfigKey)] = member;
    KARVEX_BACKEND_SECTIONS(KARVEX_SECTION_PUBLISH)
#undef KARVEX_SECTION_PUBLISH
    return records;
}

void BackendRemoteConfigPayload::Describe(Fields& fields) {
// The member's C++ name is also its key in the answer: renaming hitList would change what is read.
#define KARVEX_SECTION_FIELD(member, Record) fields(#member, member);
    KARVEX_BACKEND_SECTIONS_BEFORE_MAP_PIN(KARVEX_SECTION_FIELD)
    fields("liveEventsMapPinConfig", liveEventsMapPinConfig);
    KARVEX_BACKEND_SECTIONS_BEFORE_ELIGIBLE_TIME(KARVEX_SECTION_FIELD)
    fields("chinaEligibleTime", chinaEligibleTime);
    KARVEX_BACKEND_SECTIONS_AFTER_ELIGIBLE_TIME(KARVEX_SECTION_FIELD)
#undef KARVEX_SECTION_FIELD
}

BaseBackendRemoteConfig BackendRemoteConfigPayload::Convert() const {
    BaseBackendRemoteConfig config;
#define KARVEX_SECTION_CONVERT(member, Record) config.member = ConvertSection<Record>(member, #member);
    KARVEX_BACKEND_SECTIONS(KARVEX_SECTION_CONVERT)
#undef KARVEX_SECTION_CONVERT
    return config;
}

}  // namespace karvex::remoteconfig
