#pragma once
// A device or UI button was pressed; the input manager fires it with "Cancel" for the back button.
#include <string>

namespace kq::lib::input {

class ButtonPressedSignal {
public:
    explicit ButtonPressedSignal(std::string button) : button_(std::move(button)) {}
    const std::string& Button() const { return button_; }

private:
    std::string button_;
};

}  // namespace kq::lib::input
