#pragma once
// Runs a piece of a test in a child process under a time limit, so that an operation that hangs
// (or eats memory without end) fails the test instead of stopping the whole suite. On Windows,
// which has no fork, the piece runs in a thread of its own under the same limit.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace dw::test {

// The text `work` returns in the child, or nullopt when the child did not finish within
// `limit` (it is then killed) or died without an answer.
std::optional<std::string> runInChild(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit);

}  // namespace dw::test
