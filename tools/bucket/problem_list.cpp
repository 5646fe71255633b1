/*
 * Stores each problem before any throw, so a stopped run still has it.
 */
#include "problem_list.h"

namespace tools::bucket {

void ProblemList::Add(const std::filesystem::path& file, std::string message) {
    _problems.push_back({file, std::move(message)});
    if (!_isKeepGoing) {
        throw StopAtFirstProblem();
    }
}

}  // namespace tools::bucket
