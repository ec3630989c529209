#pragma once
// The customer support the game opens from its settings: the FAQ screen of the support SDK.
namespace kq::lib::support {

class ISupportService {
public:
    virtual ~ISupportService() = default;
    virtual void ShowFaq() = 0;
};

}  // namespace kq::lib::support
