#pragma once
// The level's tutorial modules. No module exists yet, so applying them changes nothing in the level
// machine; the count of applications lets a run see that the level asked.
#include "level/services/ILevelTutorial.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class FTUEManagerBubbleshooter final : public ILevelTutorial {
public:
    using Interfaces = di::Interfaces<ILevelTutorial>;

    // TODO: the tutorial modules (level UI and tutorial) are chosen and applied here once they exist.
    void ApplyModules(lib::fsm::FiniteStateMachine& /*stateMachine*/, di::Container& /*container*/) override {
        ++applications_;
    }
    int Applications() const { return applications_; }

private:
    int applications_ = 0;
};

}  // namespace kq::qb::bubbleshooter
