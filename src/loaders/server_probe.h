#pragma once

#include <chrono>
#include <string>

#include "engine/core/task.h"

namespace loaders {

// Asks whether the content server answers at all, before the app spends the user's time on
// something that needs it (an ad before a download). A GET of the address is sent without a
// file and dropped as soon as the response's headers are in, so at most the first bytes of the
// body cross the network. Any answer, an HTTP error included, counts as answering; only a
// transfer that ends without a response (no connection, refused, timed out) does not. A server
// still silent after Patience, with the transfer not failed either, is taken as there: a slow
// or throttled server is not an offline device, and the download itself will say what happens.
// Frame thread; the request is polled once per frame.
class ServerProbe {
public:
    static constexpr std::chrono::milliseconds Patience{3000};

    static engine::core::Task<bool> Answers(std::string url);
};

}  // namespace loaders
