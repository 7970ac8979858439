#pragma once

#include <QString>

namespace dw {

// The system clipboard, plain text only.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;  // empty when the clipboard holds no text
    virtual void setText(const QString& text) = 0;
};

}  // namespace dw
