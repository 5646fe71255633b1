#pragma once

#include <string>

#include "engine/core/task.h"

namespace loaders {

// Asks whether the content server answers at all, before the app spends the user's time on
// something that needs it (an ad before a download). A GET of the address is sent without a
// file and dropped as soon as the response's headers are in, so at most the first bytes of the
// body cross the network. Any answer, an HTTP error included, counts as answering; only a
// transfer that ends without a response (no connection, refused, timed out) does not. Frame
// thread; the request is polled once per frame.
class ServerProbe {
public:
    static engine::core::Task<bool> Answers(std::string url);
};

}  // namespace loaders
