#include "game/store/items/temporary_item_data.h"

#include "base/log.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::store {
KARVEX_ASSET(TemporaryItemData);

void TemporaryItemData::Describe(Fields& fields) {
    ItemData::Describe(fields);
    fields("maxEnergy", _maxEnergy);
}

bool TemporaryItemData::IsExpired() const {
    const core::IAppDateTimeKarvex& clock = core::TrustedClock::Get();
    return !clock.Validated() || _expiresAt < clock.UtcNow();
}

void TemporaryItemData::SetExpiresAt(DateTime expiresAt) {
    if (expiresAt < _expiresAt) return;
    if (_expiresAt == DateTime::MinValue()) {
        _expiresAt = expiresAt;  // the first expiry is no change that anyone hears of
        return;
    }
    SetExpiresAtHard(expiresAt);
}

void TemporaryItemData::SetExpiresAtHard(DateTime expiresAt) {
    if (expiresAt != _expiresAt) OverrideExpiration(expiresAt);
}

void TemporaryItemData::OverrideExpiration(DateTime newExpirationTime) {
    _expiresAt = newExpirationTime;
    ExpirationChanged(*this, IsValid());
}

std::optional<std::string> TemporaryItemData::IapId() const {
    if (IsExpired()) return std::nullopt;
    return Preferences::GetString(subscriptionIdKey);
}

void TemporaryItemData::SetIapId(DateTime expiresAt, const std::string& id) {
    if (id.empty() || expiresAt < _expiresAt) return;
    Preferences::SetString(subscriptionIdKey, id);
    Log::Info("New IapId: ----> {}", id);
    Preferences::Save();
}

void TemporaryItemData::Clear() {
    WasValid = false;
    _expiresAt = DateTime::MinValue();
    ItemData::Clear();
}

void TemporaryItemData::SaveTo(core::SaveObject& save, const core::SaveDocument&) {
    save.Set(SaveTag::ExpiresAt, core::KarvexUtils::Serialize(_expiresAt));
    save.Set(SaveTag::WasValidOnLastSession, IsValid());
    save.Set(SaveTag::IapId, IapId().value_or(""));
}

void TemporaryItemData::LoadFrom(const core::SaveObject& save, const core::SaveDocument&) {
    const DateTime saved = core::KarvexUtils::ToDateTime(save[SaveTag::ExpiresAt].AsString(), DateTime::MinValue());
    // A missing or unreadable expiry stays never set, as the setter would leave it; the smallest date-time is kept
    // out of the conversion to UTC, which west of UTC would move it past the smallest and so make it look set.
    if (saved != DateTime::MinValue()) SetExpiresAt(saved.ToUniversalTime());
    WasValid = save[SaveTag::WasValidOnLastSession].AsBool();
    SetIapId(_expiresAt, save[SaveTag::IapId].AsString());
}

}  // namespace karvex::store
