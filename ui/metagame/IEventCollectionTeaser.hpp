#pragma once
// The screen that announces a collection event: it shows the event, and calls onOkay when the
// player takes up the offer and onPopupClosed once it has closed, whichever way.
#include <functional>
#include <memory>

#include "ui/metagame/environment/EnvironmentContracts.hpp"

namespace qb::ui::metagame {

class IEventCollectionTeaser {
public:
    virtual ~IEventCollectionTeaser() = default;
    virtual void Setup(std::shared_ptr<ICollectionEventData> collectionEvent, std::function<void()> onOkay,
                       std::function<void()> onPopupClosed) = 0;
};

}  // namespace qb::ui::metagame
