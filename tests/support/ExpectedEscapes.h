#pragma once
// In the test programs that drive windows, an error that escapes a handler and reaches the
// application's guard fails the test (support/TestMain.cpp): a window's step catches what it can refuse
// and tells it itself, and no passing test leans on the guard. A test of the guard itself says so for
// its span with a TExpectedEscapes; the errors the guard stops meanwhile are counted, not failed.
namespace qelttest {

class TExpectedEscapes
{
public:
    TExpectedEscapes() { ++Depth(); }
    ~TExpectedEscapes() { --Depth(); }
    TExpectedEscapes(const TExpectedEscapes &) = delete;
    TExpectedEscapes &operator=(const TExpectedEscapes &) = delete;

    static bool Active() { return Depth() > 0; }

private:
    static int &Depth()
    {
        static int depth = 0;
        return depth;
    }
};

} // namespace qelttest
