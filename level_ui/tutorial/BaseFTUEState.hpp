#pragma once
// The base of every tutorial state: entering fires FTUEStateEnterSignal and leaving
// FTUEStateLeaveSignal (the back button is ignored in between); it shows the tutorial dialog (as a
// root or as a child of a screen) and the feature popup, lets exactly one button of a locked
// screen be pressed, and builds the lessons' text keys. A state follows its Finished when its
// lesson step is over.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/fsm/SequenceableState.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}
namespace kq::qb::level {
class IFunnelProgressProvider;
}
namespace storyboard {
class CanvasController;
class Navigator;
}  // namespace storyboard
namespace ui {
class Button;
}
namespace qb::ui::framework {
class BaseCanvasController;
}

namespace kq::qb::ftue {

class FTUEMessageCanvasController;
class FTUEPopupCanvasController;

class BaseFTUEState : public lib::fsm::SequenceableState {
public:
    static constexpr const char* LOCA_KEY_BUBBLESHOOTER_DIALOG_DESCRIPTION = "ftue_lvl_{0}_bs_dialog_{1}_desc";
    static constexpr const char* LOCA_KEY_METAGAME_DIALOG_DESCRIPTION = "ftue_lvl_{0}_mg_dialog_{1}_desc";
    static constexpr const char* LOCA_KEY_BUBBLESHOOTER_POPUP_HEAD = "ftue_lvl_{0}_bs_popup_{1}_head";
    static constexpr const char* LOCA_KEY_BUBBLESHOOTER_POPUP_DESCRIPTION = "ftue_lvl_{0}_bs_popup_{1}_desc";
    static constexpr const char* LOCA_KEY_METAGAME_POPUP_HEADLINE = "ftue_lvl_{0}_mg_popup_{1}_head";
    static constexpr const char* LOCA_KEY_METAGAME_POPUP_DESCRIPTION = "ftue_lvl_{0}_mg_popup_{1}_desc";
    static constexpr const char* LOCA_KEY_FTUE_DIALOG_CONTINUE = "ftue_dialog_continue";
    static constexpr const char* DialogSound = "ui_ftue_dialog";
    static constexpr const char* PopupSound = "ui_ftue_popup";

    // The phrase of a text key, or none when the texts lack it.
    using PhraseLookup = std::function<std::optional<std::string>(const std::string& key)>;

    struct Services {
        di::SignalBus* signalBus = nullptr;
        di::Container* diContainer = nullptr;
        PhraseLookup getPhrase;
        const level::IFunnelProgressProvider* funnelProgressProvider = nullptr;
        std::shared_ptr<const FTUEConfiguration> configuration;
        storyboard::Navigator* navigator = nullptr;
    };

    using Inject = di::Deps<di::SignalBus&, di::Container&, lib::localisation::LocalisationService*,
                            level::IFunnelProgressProvider*, storyboard::Navigator*>;
    BaseFTUEState(di::SignalBus& signalBus, di::Container& diContainer, lib::localisation::LocalisationService* localisationService,
                  level::IFunnelProgressProvider* funnelProgressProvider, storyboard::Navigator* navigator);
    explicit BaseFTUEState(Services services);
    ~BaseFTUEState() override;

    void Enter() override;
    void Leave() override;

    // The phrase of baseString formatted with {0} = level + 1 in at least four digits and {1} =
    // uiCount + 1 in at least two ("ftue_lvl_0005_bs_dialog_01_desc" for 4 and 0); the key itself
    // when the texts lack it.
    std::string GetLocalized(const std::string& baseString, int level, int uiCount) const;
    // The key GetLocalized asks for.
    static std::string LocalizedKey(const std::string& baseString, int level, int uiCount);

    const FTUEConfiguration& Configuration() const { return *services_.configuration; }

protected:
    using DialogConfiguration = std::function<void(FTUEMessageCanvasController&)>;

    // A dialog as a root screen of its own.
    void ShowDialog(int dialogIndex, std::function<void()> onClose, bool metagameFtue, bool closeOnClick);
    // A dialog as a child of parentCanvas, placed in its content; onConfiguration runs once it is
    // configured.
    void ShowDialog(storyboard::CanvasController& parentCanvas, int dialogIndex, DialogConfiguration onConfiguration,
                    std::function<void()> onClose, bool metagameFtue, bool closeOnClick);
    void ConfigureFTUEMessageCanvasController(FTUEMessageCanvasController& canvas, int dialogIndex, std::function<void()> onClose,
                                              bool metagameFtue, bool closeOnClick);
    // The feature popup with the named content template.
    void ShowPopup(const std::string& contentTemplate, int popupIndex, std::function<void()> onClose, bool metagameFtue);
    // Locks the screen except the button; the first click unlocks it, restores the button's
    // canvas group (or removes the one added) and calls onPressed.
    void ForceInteractionWithButton(::qb::ui::framework::BaseCanvasController& topCanvasController, ::ui::Button& button,
                                    std::function<void()> onPressed);

    // Follows Finished when it is configured.
    void FollowFinished() { TakeFinished(); }
    int CurrentLevel() const;
    bool IsStepEnabled(FtueStepId step) const { return Configuration().IsTutorialStepEnabled(step); }
    // Runs the call only while this state lives.
    std::function<void()> Guard(std::function<void()> call) const;
    engine::LifetimeToken LifetimeTokenOf() const { return lifetime_.Token(); }

    Services services_;

private:
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::ftue
