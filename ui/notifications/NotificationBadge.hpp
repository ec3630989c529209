#pragma once
// The small mark on a button: "!" for one, the number from two on, hidden at zero or below and
// whenever `hidden` is set.
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/ILabel.hpp"

namespace qb::ui::notifications {

class NotificationBadge : public engine::Component {
public:
    static constexpr const char* NegativeWarning = "Notification counter decreased to negative values. Was this intended?";
    bool hidden = false;
    engine::GameObject* container = nullptr;
    ::ui::ILabel* counter = nullptr;

    int Count() const { return count_; }
    // A different value is kept and shown.
    void SetCount(int value);

protected:
    void Awake() override { UpdateView(); }

private:
    void UpdateView();
    int count_ = 0;
};

}  // namespace qb::ui::notifications
