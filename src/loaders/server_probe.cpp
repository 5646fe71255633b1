/*
 * Sends one request and polls it each frame until a response code appears, the transfer ends or
 * Patience runs out. The request is then aborted, so the rest of the body is not fetched.
 */
#include "loaders/server_probe.h"

#include <exception>
#include <memory>

#include "engine/core/delay.h"
#include "engine/core/log.h"
#include "platform/web/web_request.h"

namespace loaders {

using platform::web::TransferOutcome;
using platform::web::WebRequest;

engine::core::Task<bool> ServerProbe::Answers(std::string url) {
    std::shared_ptr<WebRequest> request;
    // A request that cannot be made or sent counts as no answer.
    try {
        request = WebRequest::Get(std::move(url));
        request->Send();
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        co_return false;
    }
    // Real time, not the engine's clock: this waits on the network.
    const auto giveUp = std::chrono::steady_clock::now() + Patience;
    while (!request->IsDone() && request->ResponseCode() == 0 &&
           std::chrono::steady_clock::now() < giveUp) {
        auto frame = engine::core::NextFrame();
        co_await frame;
    }
    // Tested again after the loop, so an answer that came in the last frame is not taken for a
    // time-out.
    if (!request->IsDone() && request->ResponseCode() == 0) {
        engine::core::Log::Info("The content server is slow to answer; going on");
        request->Abort();
        co_return true;
    }
    // A 404 counts through its code, a transfer completed with code 0 through its outcome.
    const bool isAnswered = request->ResponseCode() != 0 ||
                            (request->IsDone() && request->Outcome() == TransferOutcome::Completed);
    if (!isAnswered) {
        engine::core::Log::Info("The content server does not answer: " + request->Error());
    }
    request->Abort();
    co_return isAnswered;
}

}  // namespace loaders
