// Linked into every program of the sanitizer tree: the runtime's own
// defaults for it, below whatever ASAN_OPTIONS says.
//
// intercept_tls_get_addr=0: the leak checker of clang 14's runtime guesses
// where a module's thread-local block starts, and a block glibc took from
// malloc at a page offset of 16 is read as if glibc's old header stood before
// it: the guessed start is the allocator's chunk header (allocating thread and
// stack id, e.g. 0x1010), and the exit-time check crashes scanning it ("Tracer
// caught signal 11", exit code 1). Without the interception those blocks are
// found as what they are, heap chunks reached from the thread's vector of
// blocks in its static TLS, so no reference is lost; a checker with fewer
// roots can only report more, never less.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
