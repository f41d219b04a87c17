#pragma once

namespace karvex {
class Fields;
}

namespace karvex::core {

/// What sets one build of the game apart from another; the "edition" settings.
struct Edition {
    /// Read once. Tests change it in place to take the other editions' branches.
    static Edition& Current();

    void Describe(Fields& fields);

    bool retail = true;
    bool korea = false;
    bool amazon = false;
    bool chineseCompliant = false;
};

class RuntimeImpl;

/// The facts about build and platform that features branch on. The constant answers are read here; IsDebug asks the
/// one RuntimeImpl that this class makes on its first use.
class RuntimeInfo {
public:
    static bool IsEditor() { return false; }
    static bool IsIos();
    static bool IsAndroid();
    static bool IsStandalone() { return !IsIos() && !IsAndroid(); }
    static bool IsRetail() { return Edition::Current().retail; }
    static bool IsDebug();
    /// The only one that looks at the device: its language is Chinese or its region is "CN".
    static bool IsChina();
    static bool IsKorea() { return Edition::Current().korea; }
    static bool IsAmazon() { return Edition::Current().amazon; }
    /// Reads the device's region first, which starts the region service as this question always has.
    static bool IsChineseCompliant();
    static bool IsPlaying() { return true; }

private:
    static const RuntimeImpl& runtimeImpl();
};

/// The same facts through an interface, for a service that is given them rather than asking RuntimeInfo.
class IRuntimeInfo {
public:
    virtual ~IRuntimeInfo() = default;

    virtual bool IsEditor() const = 0;
    virtual bool IsIos() const = 0;
    virtual bool IsAndroid() const = 0;
    virtual bool IsStandalone() const = 0;
    virtual bool IsRetail() const = 0;
    virtual bool IsDebug() const = 0;
    virtual bool IsChina() const = 0;
    virtual bool IsKorea() const = 0;
    virtual bool IsAmazon() const = 0;
    virtual bool IsChineseCompliant() const = 0;
    virtual bool IsPlaying() const = 0;
};

/// This build's and this device's facts, each read when it is asked.
class RuntimeImpl final : public IRuntimeInfo {
public:
    bool IsEditor() const override { return RuntimeInfo::IsEditor(); }
    bool IsIos() const override { return RuntimeInfo::IsIos(); }
    bool IsAndroid() const override { return RuntimeInfo::IsAndroid(); }
    bool IsStandalone() const override { return RuntimeInfo::IsStandalone(); }
    bool IsRetail() const override { return RuntimeInfo::IsRetail(); }
    bool IsDebug() const override { return !RuntimeInfo::IsRetail(); }
    bool IsChina() const override { return RuntimeInfo::IsChina(); }
    bool IsKorea() const override { return RuntimeInfo::IsKorea(); }
    bool IsAmazon() const override { return RuntimeInfo::IsAmazon(); }
    bool IsChineseCompliant() const override { return RuntimeInfo::IsChineseCompliant(); }
    bool IsPlaying() const override { return RuntimeInfo::IsPlaying(); }
};

}  // namespace karvex::core
