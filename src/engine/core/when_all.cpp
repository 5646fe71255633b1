/*
 * Joins tasks without values by finishing a completion source from the callback that runs after
 * the last one.
 */
#include "engine/core/when_all.h"

namespace engine::core {

Task<> WhenAll(std::vector<Task<>> tasks) {
    TaskCompletionSource<> completion;
    auto result = completion.Task();
    when_all_detail::WhenEachDone(std::move(tasks),
                                  [completion](const std::vector<Task<>>& done) mutable {
                                      if (auto error = when_all_detail::FirstFailure(done)) {
                                          // A cancellation passes here too: the state recognises
                                          // its error type and marks the result cancelled.
                                          completion.TrySetException(error);
                                      } else {
                                          completion.TrySetResult();
                                      }
                                  });
    return result;
}

}  // namespace engine::core
