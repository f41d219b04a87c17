#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/ref.h"

namespace karvex::core {
class IRuntimeInfo;
}

namespace karvex::compliance {

/// The trusted day in China, where the rules for minors apply.
DateTime ChinaToday();

/// The age groups that the regional rules for minors tell apart.
enum class AgeTier { Child, Teen, Young, Adult };

/// What the player entered for the real-name registration, once the id number has been read.
struct RealNameIdentity {
    std::string name;
    std::string idNumber;
    DateTime birthDate;

    /// Reads a resident id number: 17 digits and a check character (a digit, or X for ten) over them, with the birth
    /// date as its 7th to 14th digits. None for a number that is not one, or whose birth date has not come yet.
    static std::optional<RealNameIdentity> Read(std::string name, std::string idNumber, DateTime today);
    /// The player's age group on that day.
    AgeTier Tier(DateTime today) const { return TierOf(birthDate, today); }
    static AgeTier TierOf(DateTime birthDate, DateTime today);
    /// The id number as it is shown back: its first and last characters, the rest hidden.
    std::string MaskedIdNumber() const;
};

/// Keeps the verified player's birth date on the device, which is all that the age group needs: neither the name nor
/// the id number is stored.
class AgeTierDataAccess {
public:
    std::optional<DateTime> BirthDate() const;
    void Save(DateTime birthDate);
    void Clear();
    /// None until the player has been verified.
    std::optional<AgeTier> Tier(DateTime today) const;
};

/// The popup in which the player enters his name and id number. It checks them itself, and hands over only an
/// identity that reads.
class IRealNameVerificationPopupView {
public:
    virtual ~IRealNameVerificationPopupView() = default;
    virtual void Show(std::function<void(const RealNameIdentity&)> onConfirm) = 0;
    virtual void Dismiss() = 0;
};

/// The popup that shows what was entered, with the age group it gives, to confirm or to enter again.
class IRealNameReviewPopupView {
public:
    virtual ~IRealNameReviewPopupView() = default;
    virtual void Show(const RealNameIdentity& identity, AgeTier tier, std::function<void()> onConfirm,
                      std::function<void()> onRefill) = 0;
    virtual void Dismiss() = 0;
};

/// The notice to a minor of the limits that apply to his age group.
class INotAdultPopupView {
public:
    virtual ~INotAdultPopupView() = default;
    virtual void Show(AgeTier tier, std::function<void()> onUnderstood) = 0;
    virtual void Dismiss() = 0;
};

/// A popup that is made the first time it is needed. Dismissing one that has not been made makes nothing.
template <class Interface>
class LazyPopupViewWrapper : public Interface {
public:
    explicit LazyPopupViewWrapper(std::function<Interface*()> getView) : _getView(std::move(getView)) {}

    Interface* GetView() {
        if (!_view) _view = _getView();
        return _view;
    }
    bool HasView() const { return _view != nullptr; }
    void Dismiss() override {
        if (_view) _view->Dismiss();
    }

protected:
    Interface* _view = nullptr;

private:
    std::function<Interface*()> _getView;
};

class LazyRealNameVerificationPopupViewWrapper final : public LazyPopupViewWrapper<IRealNameVerificationPopupView> {
public:
    using LazyPopupViewWrapper::LazyPopupViewWrapper;
    void Show(std::function<void(const RealNameIdentity&)> onConfirm) override {
        if (IRealNameVerificationPopupView* view = GetView()) view->Show(std::move(onConfirm));
    }
};

class LazyRealNameReviewPopupViewWrapper final : public LazyPopupViewWrapper<IRealNameReviewPopupView> {
public:
    using LazyPopupViewWrapper::LazyPopupViewWrapper;
    void Show(const RealNameIdentity& identity, AgeTier tier, std::function<void()> onConfirm,
              std::function<void()> onRefill) override {
        if (IRealNameReviewPopupView* view = GetView())
            view->Show(identity, tier, std::move(onConfirm), std::move(onRefill));
    }
};

class LazyNotAdultPopupViewWrapper final : public LazyPopupViewWrapper<INotAdultPopupView> {
public:
    using LazyPopupViewWrapper::LazyPopupViewWrapper;
    void Show(AgeTier tier, std::function<void()> onUnderstood) override {
        if (INotAdultPopupView* view = GetView()) view->Show(tier, std::move(onUnderstood));
    }
};

/// Whether the player must still verify his age by his real name, and the request to do so.
class IChinaAgeVerifier {
public:
    virtual ~IChinaAgeVerifier() = default;
    virtual bool NeedsVerification() const = 0;
    /// Shows the registration when it is needed, or always when `force` is set.
    virtual void RequestVerification(bool force) = 0;
};

/// The real-name registration of the China-compliant edition: the player enters his name and id number, reviews the
/// age group they give and confirms it; a minor is then told of his limits. Until he has confirmed, he needs
/// verification.
class ChinaAgeVerifier final : public IChinaAgeVerifier, public Tracked {
public:
    ChinaAgeVerifier(std::unique_ptr<IRealNameReviewPopupView> reviewPopup,
                     std::unique_ptr<IRealNameVerificationPopupView> verificationPopup,
                     std::unique_ptr<INotAdultPopupView> notAdultPopup, AgeTierDataAccess ageTierDataAccess);

    bool NeedsVerification() const override;
    void RequestVerification(bool force) override;

private:
    void ShowVerification();
    void OnEntered(const RealNameIdentity& identity);
    void OnConfirmed(const RealNameIdentity& identity);

    std::unique_ptr<IRealNameReviewPopupView> _reviewPopup;
    std::unique_ptr<IRealNameVerificationPopupView> _verificationPopup;
    std::unique_ptr<INotAdultPopupView> _notAdultPopup;
    AgeTierDataAccess _ageTierDataAccess;
    /// From the request to the end of the last popup, so that a second request shows nothing over it.
    bool _isVerifying = false;
};

/// The verifier of every other edition, where the law asks for no such check.
class NeverAskingAgeVerifier final : public IChinaAgeVerifier {
public:
    bool NeedsVerification() const override { return false; }
    void RequestVerification(bool) override {}
};

/// Makes the verifier of the edition: the real-name registration only under the China-compliance switch.
class AgeVerifierFactory {
public:
    AgeVerifierFactory(const core::IRuntimeInfo& runtime, std::unique_ptr<IRealNameReviewPopupView> reviewPopup,
                       std::unique_ptr<IRealNameVerificationPopupView> verificationPopup,
                       std::unique_ptr<INotAdultPopupView> notAdultPopup, AgeTierDataAccess ageTierDataAccess);

    std::unique_ptr<IChinaAgeVerifier> GetAgeVerifier();

private:
    bool _isChineseCompliant;
    std::unique_ptr<IRealNameReviewPopupView> _reviewPopup;
    std::unique_ptr<IRealNameVerificationPopupView> _verificationPopup;
    std::unique_ptr<INotAdultPopupView> _notAdultPopup;
    AgeTierDataAccess _ageTierDataAccess;
};

}  // namespace karvex::compliance
