#include "game/liveevents/seasonal/briefing.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/liveevents/live_events_localization.h"

namespace karvex::liveevents::seasonal {

using localization::Localization;

int BriefingPresenter::GetLocalizationNumber() const {
    return std::min(_milestoneConfig.CurrentMilestone - 1, _milestoneConfig.TotalMilestones - 1) %
           maxLocalizationNumber;
}

std::string BriefingPresenter::GetTitle() const {
    // The marks come out before the upper case, which would turn "[b]" into "[B]" and keep it.
    return Format("[000000]{0}[-]",
                  ToUpper(LiveEventsLocalization::WithoutColourAndBold(Localization::Get(_keys.title))));
}

std::string BriefingPresenter::GetSubtitle() const {
    return Localization::Get(Format(_keys.subtitleFormat, GetLocalizationNumber()));
}

std::string BriefingPresenter::GetDescription() const {
    return Localization::Get(Format(_keys.descriptionFormat, GetLocalizationNumber()));
}

void BriefingPresenter::SetupBriefing() {
    _briefingView->SetInfo(GetTitle(), GetSubtitle(), GetDescription());
}

}  // namespace karvex::liveevents::seasonal
