#pragma once
// The legal notice's start-up step waits for the player: the boot screen opens the age gate
// first when ShowCoppa is set, otherwise the legal notice itself.
namespace kq::lib::legal {

class ProcessingLegalNoticeSignal {
public:
    explicit ProcessingLegalNoticeSignal(bool showCoppa) : showCoppa_(showCoppa) {}
    bool ShowCoppa() const { return showCoppa_; }

private:
    bool showCoppa_;
};

}  // namespace kq::lib::legal
