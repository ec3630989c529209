#pragma once
// The 3D world behind the main screen's panels, built once the panels have loaded.
namespace qb::ui::metagame {

class IEnvironmentManager {
public:
    virtual ~IEnvironmentManager() = default;
    virtual void Initialize() = 0;
};

}  // namespace qb::ui::metagame
