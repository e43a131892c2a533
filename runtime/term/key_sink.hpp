// Where the keys read from a device go, one at a time, as each is decoded:
// the terminal's type-ahead buffer in a run, a list in a test.
#pragma once

namespace rt {

class KeySink {
  public:
    virtual void put(int key) = 0;

  protected:
    ~KeySink() = default;
};

} // namespace rt
