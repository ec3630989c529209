#pragma once
// A timed sequence of stored payload kinds: each element waits its pre-delay, plays the stored
// payload of its kind, and waits its post-delay; elements with nothing stored are skipped whole.
#include <optional>
#include <string>
#include <vector>

#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

class DooberSequenceElement {
public:
    std::string comment;  // for authors only
    float preDelay = 0.0f;
    std::optional<PayloadKind> payloadType;
    std::string serializedPayloadType;
    float postDelay = 0.0f;

    const std::optional<PayloadKind>& PayloadType() const { return payloadType; }
    float PreDelay() const { return preDelay; }
    float PostDelay() const { return postDelay; }
};

class DooberSequenceConfiguration {
public:
    std::vector<DooberSequenceElement> sequenceElements;
};

}  // namespace qb::ui::doobering
