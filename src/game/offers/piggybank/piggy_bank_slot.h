#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/time_span.h"
#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Label;
}

namespace karvex::home {
class ImageComponentView;
class TimerComponentView;
}  // namespace karvex::home

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::offers {

class NewPiggyBankInteractor;

/// The piggy bank's home card: the gems saved, a banner for a new bank and the time left of a full one.
class PiggyBankSlotView : public home::BaseSlotView {
public:
    static constexpr std::string_view expiresInLocalizationKey = "PiggyBankExpiresInLabel";

    struct DiamondsData {
        Ref<SceneObject> root;
        Ref<Label> text;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Setup(std::function<void()> onButtonPressed, std::int64_t currentAmount, bool isNewPiggyBank);
    void SetTimerValue(TimeSpan timeSpan, bool isRunning);
    void SetImage(const std::optional<Sprite>& image);

private:
    Ref<home::TimerComponentView> _timerComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    DiamondsData _diamondsData;
    Ref<SceneObject> _newBannerRoot;
};

/// "piggybank-slot": opens the piggy bank's popup; the card goes when the bank is broken or its full amount expires.
class PiggyBankSlotController : public home::BaseSlotController<PiggyBankSlotView> {
public:
    static constexpr std::string_view slotImageBundleName = "piggybank-slot-images";

    PiggyBankSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~PiggyBankSlotController() override;

    bool IsValid() const override;
    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnBundleReady();
    void OnBrokePiggyBank(int amount);
    Routine CountDown();

    metagame::IMetagameStatus* _metagameStatus;
    /// The run's piggy bank, which outlives the card; touched only while the app stands.
    NewPiggyBankInteractor& _piggyBankInteractor;
    core::IRoutineHelper* _routineHelper;
};

}  // namespace karvex::offers
