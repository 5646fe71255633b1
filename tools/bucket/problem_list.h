#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools::bucket {

// One thing wrong with a source tree or a bucket, and the file it is in.
struct Problem {
    std::filesystem::path file;
    std::string message;
};

// Thrown by ProblemList::Add when only the first problem is wanted.
class StopAtFirstProblem : public std::runtime_error {
public:
    StopAtFirstProblem() : std::runtime_error("stopped at the first problem") {}
};

// The problems found so far. Without keep-going the first one ends the run (the checks after a
// broken file would only repeat it); with it, every check runs and all are listed.
class ProblemList {
public:
    explicit ProblemList(bool isKeepGoing) : _isKeepGoing(isKeepGoing) {}

    void Add(const std::filesystem::path& file, std::string message);

    bool IsEmpty() const { return _problems.empty(); }
    bool IsKeepGoing() const { return _isKeepGoing; }
    const std::vector<Problem>& Problems() const { return _problems; }

private:
    bool _isKeepGoing;
    std::vector<Problem> _problems;
};

}  // namespace tools::bucket
