#include "cli/cli.h"

namespace dw::cli {
namespace {

// Until the file layer takes the lock on the data directory, no other copy is seen.
class NoInstallationLock final : public SingleInstance {
  public:
    bool anotherCopyRunning() override { return false; }
};

}  // namespace

std::unique_ptr<SingleInstance> lockOfInstallation(const InstallDir& dir) {
    (void)dir;
    return std::make_unique<NoInstallationLock>();
}

}  // namespace dw::cli
