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

/// The facts about build and platform that features branch on.
class RuntimeInfo {
public:
    static bool IsEditor() { return false; }
    static bool IsIos();
    static bool IsAndroid();
    static bool IsStandalone() { return !IsIos() && !IsAndroid(); }
    static bool IsRetail() { return Edition::Current().retail; }
    static bool IsDebug() { return !IsRetail(); }
    /// The only one that looks at the device: its language is Chinese or its region is "CN".
    static bool IsChina();
    static bool IsKorea() { return Edition::Current().korea; }
    static bool IsAmazon() { return Edition::Current().amazon; }
    static bool IsChineseCompliant() { return Edition::Current().chineseCompliant; }
    static bool IsPlaying() { return true; }
};

}  // namespace karvex::core
