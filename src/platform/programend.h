#pragma once

namespace dw {

// Ending the program: every window closes and no further handler runs. A caller returns at
// once after end(); code that may run after an end checks ended().
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end() = 0;
    virtual bool ended() const = 0;
};

}  // namespace dw
