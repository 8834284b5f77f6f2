// The start-up baseline under wine: a C++ program that prints one line.
#include <cstdio>

int main()
{
    std::puts("hello");
    return 0;
}
