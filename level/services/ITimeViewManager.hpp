#pragma once
// The level clock's view on the platform (beat-the-clock levels).
namespace kq::qb::bubbleshooter {

class ITimeViewManager {
public:
    virtual ~ITimeViewManager() = default;
    virtual void CreateTimeView() = 0;
};

}  // namespace kq::qb::bubbleshooter
