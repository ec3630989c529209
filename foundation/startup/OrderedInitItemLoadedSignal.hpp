#pragma once
// An item of a run (of either kind) has just succeeded.
#include <memory>
#include <utility>

#include "foundation/startup/IOrderedInitItem.hpp"

namespace kq::lib::startup {

class OrderedInitItemLoadedSignal {
public:
    explicit OrderedInitItemLoadedSignal(std::shared_ptr<IOrderedInitItem> item) : item_(std::move(item)) {}

    const std::shared_ptr<IOrderedInitItem>& Item() const { return item_; }

private:
    std::shared_ptr<IOrderedInitItem> item_;
};

}  // namespace kq::lib::startup
