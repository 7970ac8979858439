// Windows cannot copy a running process (fork), so the work runs in a thread of its own: a
// piece that hangs still fails its test at the time limit instead of stopping the whole suite,
// and is left behind until the test program ends.

#include <future>
#include <memory>
#include <thread>

#include "support/childprocess.h"

namespace dw::test {

std::optional<std::string> runInChild(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit) {
    auto task = std::make_shared<std::packaged_task<std::string()>>(work);
    std::future<std::string> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
    try {
        return answer.get();
    } catch (...) {
        return std::nullopt;  // died without an answer
    }
}

}  // namespace dw::test
