// Where a run's own text goes once the device is given back: the process's
// standard error, or a string a test reads.
//
// Not a C++ stream: the standard streams' objects and the locale behind
// them would be built at every start of the program, for a text that most
// runs never write.
#pragma once

#include <string>
#include <string_view>

namespace rt {

class ErrorStream {
  public:
    virtual ~ErrorStream() = default;
    // UTF-8 text; all of it is out of the process when the call returns,
    // except the first bytes of a letter whose last ones are still to come.
    virtual void write(std::string_view text) = 0;
};

class StringErrorStream final : public ErrorStream {
  public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

} // namespace rt
