#include "game/menus/widgets/player_widgets.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/render/texture.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/home/top_bar_lock.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::menus {

using pvp::Patent;

KARVEX_COMPONENT(ShowPlayerLvl);
KARVEX_COMPONENT(ShowPlayerName);
KARVEX_COMPONENT(ShowPlayerPatent);
KARVEX_COMPONENT(SnapScrollOnCurrentPatent);
KARVEX_COMPONENT(ShowPlayerScore);
KARVEX_COMPONENT(KarvexLogoLabel);

void ShowPlayerLvl::Describe(Fields& fields) {
    fields("onLvlChange", _onLvlChange);
    fields.Required("_xpLevelProgress", _xpLevelProgress);
    fields("_xpLocalizedText", _xpLocalizedText);
}

void ShowPlayerLvl::OnCreate() {
    _uiLabel = GetComponent<Label>();
    profile::Profile& user = App::User();
    user.XPChanged.Subscribe(this, &ShowPlayerLvl::OnXPChanged);
    user.XPLevelChanged.Subscribe(this, &ShowPlayerLvl::OnXPLevelChanged);
    _currentXPLvl = static_cast<float>(user.XPLevel());
    _currentXP = static_cast<float>(user.XP());
    ShowLevel();
    localization::Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) { ShowLevel(); });
    _xpToNextLvl = static_cast<float>(user.GetXPToNextLevel(user.XPLevel()));
    _xpLevelProgress->SetValue(static_cast<float>(user.XP()) / _xpToNextLvl);
}

void ShowPlayerLvl::OnDestroy() {
    localization::Localization::LanguageSelectedEvent().UnsubscribeAll(this);
}

void ShowPlayerLvl::OnXPChanged(int oldXP, int /*newXP*/) {
    _currentXP = static_cast<float>(oldXP);
}

void ShowPlayerLvl::OnXPLevelChanged(int oldLevel, int /*newLevel*/, const economy::RewardInfo& /*info*/) {
    _currentXPLvl = static_cast<float>(oldLevel);
    _xpToNextLvl = static_cast<float>(App::User().GetXPToNextLevel(oldLevel));
}

// While the application closes the profile may already be gone, so the bar stands still then too.
void ShowPlayerLvl::OnUpdate() {
    if (home::TopBarLock::IsLocked() || !App::IsValid()) return;
    const profile::Profile& user = App::User();
    float target = 0;
    if (Approximately(_currentXPLvl, static_cast<float>(user.XPLevel()))) {
        if (Approximately(_currentXP, static_cast<float>(user.XP()))) return;
        target = static_cast<float>(user.XP());
    } else {
        // A level was gained: the old one fills to its end, and the bar starts again at the new level, however many
        // were gained.
        target = _xpToNextLvl;
        if (_currentXP >= target) {
            _currentXP = 0;
            _currentXPLvl = static_cast<float>(user.XPLevel());
            UpdateXPLevel();
            UpdateXP();
            return;
        }
    }
    _currentXP = MoveTowards(_currentXP, target, _currentXPLvl * 0.5F * Time::UnscaledDeltaTime());
    UpdateXP();
}

// The format's text is looked up at each showing rather than kept from creation, and the level is shown again when the
// player chooses another language, so that it reads in the new one at once rather than from the next level on.
void ShowPlayerLvl::ShowLevel() {
    _uiLabel->SetText(localization::Localization::Format(_xpLocalizedText, static_cast<int>(_currentXPLvl)));
}

void ShowPlayerLvl::UpdateXPLevel() {
    ShowLevel();
    _onLvlChange.Invoke(*this, this);
}

void ShowPlayerLvl::UpdateXP() {
    if (!App::IsValid()) return;
    _xpLevelProgress->SetValue(_currentXP /
                               static_cast<float>(App::User().GetXPToNextLevel(static_cast<int>(_currentXPLvl))));
}

void ShowPlayerName::Describe(Fields& fields) {
    fields("onNameChange", _onNameChange);
}

void ShowPlayerName::OnCreate() {
    _uiLabel = GetComponent<Label>();
    App::User().PlayerNameChanged().Subscribe(this, &ShowPlayerName::UpdateNameUi);
}

// The label draws the name shaped for display (Arabic in reading order); the name kept is the profile's own. A label
// lays itself out again at each new text.
void ShowPlayerName::UpdateNameUi() {
    _myName = App::User().PlayerName();
    _uiLabel->SetText(localization::NameForDisplay(_myName));
    _onNameChange.Invoke(*this, this);
}

void ShowPlayerPatent::Describe(Fields& fields) {
    fields("currentPatentUISprite", _currentPatentUISprite);
    fields("nextPatentUISprite", _nextPatentUISprite);
    fields("uiProgressBar", _uiProgressBar);
    fields("progressLabel", _progressLabel);
    fields("onPatentChange", _onPatentChange);
    fields("useStandardColor", _useStandardColor);
    fields("_badgeMaxSize", _badgeMaxSize);
}

void ShowPlayerPatent::OnCreate() {
    App::User().RankChanged.Subscribe(this, &ShowPlayerPatent::Refresh);
    if (!_currentPatentUISprite) _currentPatentUISprite = GetComponent<Image>();
    if (!_currentPatentUISprite) Log::Error("GetPatent in " + GetSceneObject().Name() + "is missing a link");
}

void ShowPlayerPatent::UpdatePatent() {
    _onPatentChange.Invoke(*this, this);
    const Patent patent = App::User().Patent();
    if (_useStandardColor) _myColor = PatentUtil::MetalColor(patent);
    if (_currentPatentUISprite) _currentPatentUISprite->SetSprite(PatentUtil::GetPatentSprite(patent));
    if (_useStandardColor && _uiProgressBar) _uiProgressBar->SetColor(_myColor);
    if (_nextPatentUISprite) {
        const auto next = static_cast<Patent>(static_cast<int>(patent) + 1);
        _nextPatentUISprite->SetSprite(patent == Patent::GoldenSkull ? Sprite() : PatentUtil::GetPatentSprite(next));
    }
}

void ShowPlayerPatent::UpdateRankBar() {
    if (!_uiProgressBar) return;
    const profile::Profile& user = App::User();
    const bool isLast = user.Patent() == Patent::GoldenSkull;
    const auto [start, next] = user.RankToNextLevel();

    _uiProgressBar->SetFillAmount(isLast ? 1 : (static_cast<float>(user.Rank()) - start) / (next - start));
    if (!_progressLabel) return;
    // The last patent shows its fixed full mark, grouped as the other marks are: amounts on screen follow the
    // language's grouping.
    constexpr std::int64_t FullMark = 65'536'000;
    const std::int64_t shownRank = isLast ? FullMark : user.Rank();
    const std::int64_t shownNext = isLast ? FullMark : next;
    _progressLabel->SetText(Format(App::GetCurrentCulture(), "{0:N0} / {1:N0}", shownRank, shownNext));
    if (_useStandardColor) _progressLabel->SetColor(_myColor);
}

// The longer side becomes the badge's size and the other keeps the picture's proportion. Rounding the shorter side's
// ratio to the size first, to a whole multiple of it, would squash a wide badge into a square or stretch it taller
// than wide.
void ShowPlayerPatent::ResizeBadge(Image& badge) const {
    const Ref<Texture> texture = badge.GetTexture();
    // A badge whose picture has not been given yet has no proportions to keep.
    if (!texture) return;
    const float scale =
        static_cast<float>(_badgeMaxSize) / static_cast<float>(std::max(texture->Width(), texture->Height()));
    const auto scaled = [scale](int side) { return static_cast<float>(RoundToInt(static_cast<float>(side) * scale)); };
    RectTransform& rect = *badge.GetComponent<RectTransform>();
    rect.SetWidth(scaled(texture->Width()));
    rect.SetHeight(scaled(texture->Height()));
}

void SnapScrollOnCurrentPatent::Describe(Fields& fields) {
    fields("amount", _amount);
    fields("selected", _selected);
}

void SnapScrollOnCurrentPatent::OnEnable() {
    const auto current = static_cast<std::size_t>(App::User().Patent());
    const Vector2 position{0, _amount * static_cast<float>(current)};
    // A list with a rectangle is placed by it, each layout: the move goes through the rectangle, or the next layout
    // would put the list back.
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) {
        rect->SetShift(position);
    } else {
        GetTransform().SetLocalPosition(Vector3::From(position, 0));
    }
    for (std::size_t index = 0; index < _selected.size(); ++index) _selected[index]->SetActive(index == current);
}

void ShowPlayerScore::Describe(Fields& fields) {
    fields("scoreType", _scoreType);
}

void ShowPlayerScore::OnCreate() {
    _animatedValue = GetComponent<ui::AnimatedNumericalText>();
    home::TopBarLock::Unlocked().Subscribe(this, &ShowPlayerScore::UpdateUI);
}

void ShowPlayerScore::OnDestroy() {
    home::TopBarLock::Unlocked().UnsubscribeAll(this);
    // While the game quits, the services may already be gone.
    if (App::IsValid() && !Application::IsQuitting()) RemoveCurrentEventSubscriptions();
}

void ShowPlayerScore::UpdatePlayerScore(ScoreType type) {
    RemoveCurrentEventSubscriptions();
    _scoreType = type;
    SubscribeToScoreEvents();
}

void ShowPlayerScore::SubscribeToScoreEvents() {
    if (_scoreType == ScoreType::ZivazAru) {
        App::TournamentManager().OnTournamentChanged.Subscribe(this, &ShowPlayerScore::UpdateUI);
    } else {
        pvp::MultiplayerManager& manager = App::PvpManager();
        if (!manager.IsPvpArenaEnabled()) return;
        manager.OnPvpEventChanged.Subscribe(this, &ShowPlayerScore::UpdateUI);
        pvp::ArenaIngameController::OnMatchResultReceived().Subscribe(this, &ShowPlayerScore::UpdateUI);
        manager.Player().OnPvpScoreChanged.Subscribe(this, &ShowPlayerScore::UpdateUI);
    }
    SetAtOnce();
}

void ShowPlayerScore::RemoveCurrentEventSubscriptions() {
    if (_scoreType == ScoreType::ZivazAru) {
        App::TournamentManager().OnTournamentChanged.UnsubscribeAll(this);
    } else {
        pvp::MultiplayerManager& manager = App::PvpManager();
        if (!manager.IsPvpArenaEnabled()) return;
        manager.OnPvpEventChanged.UnsubscribeAll(this);
        pvp::ArenaIngameController::OnMatchResultReceived().UnsubscribeAll(this);
        manager.Player().OnPvpScoreChanged.UnsubscribeAll(this);
    }
    SetAtOnce();
}

std::optional<std::int64_t> ShowPlayerScore::Value() const {
    if (_scoreType == ScoreType::ZivazAru) return App::TournamentManager().PlayerScore();
    const pvp::MultiplayerManager& manager = App::PvpManager();
    if (!manager.IsPvpArenaEnabled()) return std::nullopt;
    return manager.Player().PvpScore();
}

void ShowPlayerScore::SetAtOnce() {
    if (const std::optional<std::int64_t> value = Value()) _animatedValue->SetNonAnimatedValue(*value);
}

void ShowPlayerScore::UpdateUI() {
    if (home::TopBarLock::IsLocked()) return;
    if (const std::optional<std::int64_t> value = Value()) _animatedValue->SetValue(*value, TRANSITION_TIME, 0, false);
}

std::string KarvexLogoLabel::Text() {
    return ToUpper(localization::Localization::Get(suffixKey), Culture::Current());
}

void KarvexLogoLabel::OnCreate() {
    _label = GetComponent<Label>();
    // The texts first load in English and the player's language comes by selection a moment later, while the loading
    // screen already shows the suffix; written as text rather than by key, it is written again in the new language.
    localization::Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) {
        if (_shown) Show();
    });
}

void KarvexLogoLabel::OnDestroy() {
    localization::Localization::LanguageSelectedEvent().UnsubscribeAll(this);
}

// The loading screen starts before the texts have loaded; it calls Show itself once they have.
void KarvexLogoLabel::OnStart() {
    if (localization::Localization::StringsLoaded()) Show();
}

void KarvexLogoLabel::Show() {
    _shown = true;
    _label->SetText(Text());
}

}  // namespace karvex::menus
