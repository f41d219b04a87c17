#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace karvex

namespace karvex::chat {

/// Says how long ago a message was written, and keeps saying it while the message is under an hour old.
class RelativeTimeLabel : public Component {
public:
    void Describe(Fields& fields) override;

    DateTime TimeStamp() const { return _timeStamp; }
    /// In the device's local time.
    void SetTimeStamp(DateTime timeStamp);
    std::string RelativeDescriptiveTime(DateTime timestamp) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Routine UpdateLabel(Ref<RelativeTimeLabel> self);
    void Restart();

    std::string _timeFormat = "HH:mm  MM/dd/yy";
    Ref<Label> _label;
    DateTime _timeStamp;
    RoutineHandle _updateLabelRoutine;
};

/// One entry of a room's list: a player's message, a war message, a notice, or one of the clan's events.
class ChatItemView : public Component {
public:
    using Action = std::function<void()>;

    static const Color chatItemBackgroundColor[2];
    static constexpr Color playerJoinColor{0.1F, 0.38F, 0.07F, 1};
    static constexpr Color playerLeaveColor{0.55F, 0.2F, 0.2F, 1};
    static constexpr Color currentPlayerNameColor{0.92F, 0.43F, 0, 1};
    static constexpr Color teamAColor{0.27F, 0.64F, 1, 1};
    static constexpr Color teamBColor{0.8F, 0.03F, 0.03F, 1};
    static constexpr Color clanNameColorTint{1, 1, 1, 0.3F};

    void Describe(Fields& fields) override;

    const std::string& MessageItemId() const { return _messageItemId; }

    void SetBackgroundColor(int index);
    void SetPlayerName(const std::string& playerName, bool isLocalPlayer);
    void SetLeague(int league);
    void SetIcon(const Sprite& icon, Color tint, const Vector3& scale);
    void RegisterProfileClickListener(Action profileClick);
    void ShowRequestAnswer(bool approved);
    void SetClanName(const std::string& clanName, Color color);
    void SetButtonsEnabled(bool enable);

    void SetupNormalMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                            DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                            const std::string& clanBadgeName, Action openProfile);
    void SetupWarMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                         DateTime timestamp, int league, bool hasClan, const std::string& clanName,
                         const std::string& clanBadgeName, bool teamA, Action openProfile);
    void SetupSystemMessage(const std::string& title, const std::string& message);
    /// A notice's title and text as the texts of these keys, in the language of the moment.
    void FollowSystemMessageKeys(std::string_view titleKey, std::string_view messageKey);
    void SetupJoinClanRequestMessage(const std::string& messageId, const std::string& requestMessage,
                                     const std::string& authorName, bool isLocalPlayer, bool enableButtons,
                                     DateTime timestamp, int league, Action onAcceptRequest, Action onDenyRequest,
                                     Action openProfile);
    void SetupMemberEnterLeftClanMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                         DateTime timestamp, int league, bool enterAction, Action openProfile);
    void SetupMemberRoleChangedMessage(const std::string& message, const std::string& authorName, bool isLocalPlayer,
                                       DateTime timestamp, int league, Action openProfile);

private:
    void SetPlayerLine(const std::string& authorName, bool isLocalPlayer, DateTime timestamp, int league,
                       Action openProfile);
    /// A clan event's text, where a message shows its clan.
    void SetNotice(const std::string& notice);
    void SetMessage(const std::string& message, bool hasClan, const std::string& clanName,
                    const std::string& clanBadgeName, Color clanColor);

    Ref<Image> _background;
    Ref<SceneObject> _playerNameLine;
    Ref<Label> _playerNameLabel;
    Ref<Button> _openPlayerProfileButton;
    Ref<Image> _leagueIcon;
    Ref<Image> _divisionIcon;
    Ref<RelativeTimeLabel> _relativeTimeLabel;
    /// The separator is a "/" label rather than a picture: the game's pictures of this kind come from the icon font of
    /// the system's packages, which has no slash, so it is shown and hidden as an object.
    Ref<SceneObject> _slashSeparator;
    Ref<SceneObject> _clanInfo;
    Ref<Image> _clanEmblem;
    Ref<Label> _clanNameLabel;
    Ref<SceneObject> _messageContentLine;
    Ref<Label> _textLabel;
    Ref<SceneObject> _systemHeaderLine;
    Ref<Label> _systemTitle;
    Ref<Label> _systemText;
    Ref<SceneObject> _requestButtons;
    Ref<Button> _acceptButton;
    Ref<Button> _denyButton;
    Ref<Label> _requestLabel;
    Ref<Label> _requestAnswerLabel;
    Sprite _playerInOutIcon;
    std::string _messageItemId;
};

}  // namespace karvex::chat
