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
    try {
        request = WebRequest::Get(std::move(url));
        request->Send();
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        co_return false;
    }
    while (!request->IsDone() && request->ResponseCode() == 0) {
        auto frame = engine::core::NextFrame();
        co_await frame;
    }
    const bool isAnswered = request->ResponseCode() != 0 ||
                            (request->IsDone() && request->Outcome() == TransferOutcome::Completed);
    if (!isAnswered) {
        engine::core::Log::Info("The content server does not answer: " + request->Error());
    }
    request->Abort();
    co_return isAnswered;
}

}  // namespace loaders
