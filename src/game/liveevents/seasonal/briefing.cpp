#include "game/liveevents/seasonal/briefing.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "framework/localization/localization.h"

namespace karvex::liveevents::seasonal {

using localization::Localization;

namespace {

/// Takes out the toolkit's colour and bold marks, which the title's own colour replaces.
std::string WithoutMarkup(std::string text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t end = text.find(']', i);
            if (end != std::string::npos) {
                const std::string_view inner(text.data() + i + 1, end - i - 1);
                const bool colour =
                    inner == "-" ||
                    (inner.size() == 6 && inner.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos);
                if (colour || inner == "b" || inner == "/b") {
                    i = end;
                    continue;
                }
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace

int BriefingPresenter::GetLocalizationNumber() const {
    return std::min(_milestoneConfig.CurrentMilestone - 1, _milestoneConfig.TotalMilestones - 1) %
           maxLocalizationNumber;
}

std::string BriefingPresenter::GetTitle() const {
    // The marks come out before the upper case, which would turn "[b]" into "[B]" and keep it.
    return Format("[000000]{0}[-]", ToUpper(WithoutMarkup(Localization::Get(_keys.title))));
}

std::string BriefingPresenter::GetSubtitle() const {
    return Localization::Get(Format(_keys.subtitleFormat, GetLocalizationNumber()));
}

std::string BriefingPresenter::GetDescription() const {
    return Localization::Get(Format(_keys.descriptionFormat, GetLocalizationNumber()));
}

void BriefingPresenter::SetupBriefing() {
    if (_briefingView) _briefingView->SetInfo(GetTitle(), GetSubtitle(), GetDescription());
}

}  // namespace karvex::liveevents::seasonal
