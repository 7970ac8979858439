// A strict CSV splitter for one line, written here because Debian ships libcsv (which the Linux
// build uses) for Linux only, and the header-only CSV readers it ships for every system
// (libfccp) fix the separator when compiling and accept what the import must refuse, such as
// text after a closing quote. It follows libcsv's states in strict mode with no blank counted
// as space, so that a line gives the same fields, or the same refusal, on both systems.

#include "cli/csvline.h"

namespace dw::cli {
namespace {

enum class State {
    RowNotBegun,         // nothing of a record yet
    FieldNotBegun,       // after a separator
    FieldBegun,          // inside a field
    FieldMightHaveEnded  // after a quote inside a quoted field
};

constexpr char kQuote = '"';

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

class Splitter {
  public:
    explicit Splitter(char separator) : separator_(separator) {}

    // False at the first character that strict CSV refuses.
    bool take(char c) {
        switch (state_) {
            case State::RowNotBegun:
            case State::FieldNotBegun:
                return beginField(c);
            case State::FieldBegun:
                return continueField(c);
            case State::FieldMightHaveEnded:
                return afterQuote(c);
        }
        return false;
    }

    // The fields, or nullopt when a quoted field is never closed.
    std::optional<std::vector<std::string>> finish() {
        if (state_ == State::FieldBegun && quoted_) return std::nullopt;
        if (state_ != State::RowNotBegun) endField();
        return std::move(fields_);
    }

  private:
    bool beginField(char c) {
        if (c == separator_) {
            endField();
        } else if (isLineEnd(c)) {
            // A line end right at the start of a record is skipped; after a separator it ends
            // the record's last, empty field.
            if (state_ == State::FieldNotBegun) endField();
            state_ = State::RowNotBegun;
        } else if (c == kQuote) {
            quoted_ = true;
            state_ = State::FieldBegun;
        } else {
            quoted_ = false;
            field_.push_back(c);
            state_ = State::FieldBegun;
        }
        return true;
    }

    bool continueField(char c) {
        if (c == kQuote) {
            if (!quoted_) return false;  // a quote inside a field that does not start with one
            state_ = State::FieldMightHaveEnded;
        } else if (!quoted_ && c == separator_) {
            endField();
        } else if (!quoted_ && isLineEnd(c)) {
            endField();
            state_ = State::RowNotBegun;
        } else {
            field_.push_back(c);
        }
        return true;
    }

    bool afterQuote(char c) {
        if (c == separator_) {
            endField();
        } else if (isLineEnd(c)) {
            endField();
            state_ = State::RowNotBegun;
        } else if (c == kQuote) {
            field_.push_back(kQuote);  // "" inside quotes stands for one quote
            state_ = State::FieldBegun;
        } else {
            return false;  // text after the closing quote
        }
        return true;
    }

    void endField() {
        fields_.push_back(std::move(field_));
        field_.clear();
        quoted_ = false;
        state_ = State::FieldNotBegun;
    }

    char separator_;
    State state_ = State::RowNotBegun;
    bool quoted_ = false;
    std::string field_;
    std::vector<std::string> fields_;
};

}  // namespace

std::optional<std::vector<std::string>> splitCsvLineOwn(std::string_view line, char separator) {
    Splitter splitter(separator);
    for (char c : line) {
        if (!splitter.take(c)) return std::nullopt;
    }
    return splitter.finish();
}

}  // namespace dw::cli
