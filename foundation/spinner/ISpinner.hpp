#pragma once
// The busy spinner overlay: shown while the player waits for an answer. A hide during the appear
// animation takes effect once it has appeared.
namespace kq::lib::spinner {

class ISpinner {
public:
    virtual ~ISpinner() = default;
    virtual void ShowSpinner() = 0;
    virtual void HideSpinner() = 0;
};

}  // namespace kq::lib::spinner
