#pragma once
// The metagame scene's storyboard as its states reach it (null until it is made).
#include "ui/framework/BaseStoryboard.hpp"

namespace qb::ui::metagame {

class IMetagameStoryboard {
public:
    virtual ~IMetagameStoryboard() = default;
    virtual framework::BaseStoryboard* Storyboard() const = 0;
};

}  // namespace qb::ui::metagame
