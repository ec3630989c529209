#pragma once
// The two bases of the tutorial's modules: each rewrites one of the game's machines (the level
// machine; a screen's machine) by injecting tutorial states after an anchor state. Modules are
// made by the container, which hands them the configuration provider.
#include <memory>

#include "foundation/fsm/IApplicable.hpp"
#include "foundation/fsm/ICanvasFSMModifier.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::ftue {

class BaseFTUEModule : public lib::fsm::IFSMModifier, public lib::fsm::IApplicable {
public:
    explicit BaseFTUEModule(lib::configuration::ConfigsProvider* configsProvider)
        : configuration_(ReadConfiguration(configsProvider)) {}

    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override = 0;
    bool IsApplicable() override = 0;

    const FTUEConfiguration& Configuration() const { return *configuration_; }
    // Reads the steps from this configuration instead of the game's.
    void UseConfiguration(std::shared_ptr<const FTUEConfiguration> configuration) {
        if (configuration != nullptr) configuration_ = std::move(configuration);
    }

protected:
    // Puts the states, framed by the background shade's show and hide states, right after the
    // level intro (the first IntroState or subclass); a machine without one is left unchanged.
    lib::fsm::FiniteStateMachine& AddPostIntroFtueStates(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                         const SequenceableStates& states);
    // The same after the first state of class Anchor (subclasses included).
    template <class Anchor>
    lib::fsm::FiniteStateMachine& AddShadedStatesAfter(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                       const SequenceableStates& states) {
        if (auto* anchor = FirstStateOf<Anchor>(stateMachine)) InjectAfter(stateMachine, *anchor, Shaded(diContainer, states));
        return stateMachine;
    }

    std::shared_ptr<const FTUEConfiguration> configuration_;

private:
    // The states between a new shade show state and a new shade hide state.
    static SequenceableStates Shaded(di::Container& diContainer, const SequenceableStates& states);
};

class BaseFTUEModuleCanvasFSM : public lib::fsm::ICanvasFSMModifier, public lib::fsm::IApplicable {
public:
    explicit BaseFTUEModuleCanvasFSM(lib::configuration::ConfigsProvider* configsProvider)
        : configuration_(ReadConfiguration(configsProvider)) {}

    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                 storyboard::CanvasController& canvasController) override = 0;
    bool IsApplicable() override = 0;

    const FTUEConfiguration& Configuration() const { return *configuration_; }

protected:
    std::shared_ptr<const FTUEConfiguration> configuration_;
};

}  // namespace kq::qb::ftue
