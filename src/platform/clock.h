#pragma once
// The local date and time, behind an interface so that tests can fix the moment.

namespace dw {

struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The machine's clock in its local time zone.
class SystemClock final : public Clock {
  public:
    LocalDateTime now() const override;
};

}  // namespace dw
