// A crash-dump library that lacks SetDumpLevel; calling Enable would be a
// fault the test can see.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int Enable(const char16_t*, int, const char16_t*)
{
    std::abort();
}
