#include "game/pvp/hub/screens/pvp_view_state.h"

#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::pvp {

KARVEX_COMPONENT(LoadingWindowView);

PvpHubView& PvpViewFactory::GetPvpHubView() const {
    _pvpHubView->AdjustLayoutIfPvpLoadoutIsEnabled(_isPvpLoadoutEnabled);
    return *_pvpHubView;
}

ILoadingWindowView& PvpViewFactory::GetLoadingWindowView() const {
    return _pvpHubView->GetLoadingWindowView();
}

void PvpViewState::StartViewOption() {
    const PvpViewOptionChangedInfo info{_currentPvpView, _pvpViewOptionProvider.GetPvpViewOption()};
    _currentPvpView = info.NewPvpViewOption;
    PvpViewOptionChanged(info);
}

void PvpViewState::ChangeViewOption(PvpViewOption option) {
    const PvpViewOptionChangedInfo info{_currentPvpView, option};
    _currentPvpView = option;
    PvpViewOptionChanged(info);
}

void PvpViewState::TryChangeViewOption(PvpViewOption option) {
    if (option == _currentPvpView) return;
    ChangeViewOption(option);
}

void PvpTabSelector::OnPvpViewChanged(const PvpViewOptionChangedInfo& info) {
    if (info.NewPvpViewOption == _tabOption) {
        _pvpTab.ActivateTab();
        _isActive = true;
    } else if (_isActive) {
        _pvpTab.DeactivateTab();
    }
}

void LoadingWindowView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("loadingMessageText", _loadingMessageText);
}

void LoadingWindowView::Setup(const ViewInfo& info) {
    _loadingMessageText->SetText(info.LoadingMessage);
}

void LoadingWindowPresenter::Present() {
    _loadingWindowView.Setup({_loadingMessage});
    _loadingWindowView.Show();
}

void LoadingWindowPresenter::Hide() {
    _loadingWindowView.Dismiss();
}

NoConnectionPopupPresenter::NoConnectionPopupPresenter(ui::PopupFactory& popups) : _popups(&popups) {}

void NoConnectionPopupPresenter::Present() {
    if (!_popups) return;
    _popups->Get<menus::DialogPopup>()
        ->SetInfo(PvpRevampLocalization::NoConnection(), PvpRevampLocalization::PleaseCheckYourConnection(),
                  Guard(this, &NoConnectionPopupPresenter::OnPopupClosed))
        .Show();
}

void NoConnectionPopupPresenter::OnPopupClosed() {
    if (Closed) Closed();
}

}  // namespace karvex::pvp
