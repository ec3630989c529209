#pragma once
// The panel states with nothing of their own: the Shop, the character collection and the teams.
#include "ui/metagame/states/BasePanelViewState.hpp"

namespace qb::ui::metagame {

class ShopState final : public BasePanelViewState {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::input::InputManager&>;
    using BasePanelViewState::BasePanelViewState;
};

class SocialState final : public BasePanelViewState {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::input::InputManager&>;
    using BasePanelViewState::BasePanelViewState;
};

class GrulkCollectionState final : public BasePanelViewState {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::input::InputManager&>;
    using BasePanelViewState::BasePanelViewState;
};

}  // namespace qb::ui::metagame
