#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex::level {

/// Composes the texts of a generated mission. Each briefing is composed once, unless the scene gives it.
class MissionBriefing : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& GetBriefingShort();
    const std::string& GetBriefingFull();
    virtual std::string GetWinMessage() = 0;
    /// `index` is the number of recent fails.
    virtual std::string GetLostTipMessage(int index) = 0;
    virtual std::string GetLostMessage() = 0;

protected:
    const std::string& MissionCode();
    virtual std::string CreateBriefingShort() = 0;
    virtual std::string CreateBriefingFull() = 0;

private:
    std::string _briefing;
    std::string _briefingShort;
    std::string _missionCode;
};

}  // namespace karvex::level
