#pragma once
// A service answering requests inside the process, mounted on a WebClient under an address
// prefix. Handlers are called on the thread that makes the request.
#include "platform/net/WebMessage.hpp"

namespace net {

class IRequestHandler {
public:
    virtual ~IRequestHandler() = default;
    virtual Response Handle(const Request& request) = 0;
};

}  // namespace net
