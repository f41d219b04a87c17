#pragma once

#include <string>

namespace karvex::app {

/// Who plays on this device. The ids serve as passwords, so they never go to the log.
class UserIdentity {
public:
    /// Reads the stored user id, or makes one.
    UserIdentity();

    /// Takes the cloud-save id from the keychain, or else the user id, and keeps both ids.
    void SettleCloudSaveId();

    const std::string& UserId() const { return _userId; }
    const std::string& CloudSaveId() const { return cloudSaveId; }
    void SetUserId(std::string userId);

private:
    void PersistUserIds() const;

    std::string _userId;
    std::string cloudSaveId;
};

}  // namespace karvex::app
