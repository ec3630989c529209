#pragma once
// The popup shown when the level cannot go on (failed boot, failed backend answer): its button
// restarts the game from the bootstrap scene.
namespace kq::qb::bubbleshooter {

class IRestartPopup {
public:
    virtual ~IRestartPopup() = default;
    virtual void ShowRestartPopup() = 0;
};

}  // namespace kq::qb::bubbleshooter
