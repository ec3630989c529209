#pragma once
// A module that applies only under some condition.

namespace kq::lib::fsm {

class IApplicable {
public:
    virtual ~IApplicable() = default;
    // Whether the module applies now.
    virtual bool IsApplicable() = 0;
};

}  // namespace kq::lib::fsm
