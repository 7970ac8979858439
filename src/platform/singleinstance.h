#pragma once

namespace dw {

// Whether another copy of the same program file is already running.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    virtual bool anotherCopyRunning() = 0;
};

}  // namespace dw
