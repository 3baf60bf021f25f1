// Linked into every program of the sanitizer tree: the runtime's defaults,
// below whatever ASAN_OPTIONS says.
//
// intercept_tls_get_addr=0: clang 14's leak checker takes a module's
// thread-local block that malloc placed at a page offset of 16 for glibc's
// old layout and reads the allocator's chunk header as the block's start and
// size; the exit-time scan of that range crashes ("Tracer caught signal 11")
// and ends the program with code 1. Without the interception the blocks are
// still scanned, as heap chunks reached from the thread's block vector; fewer
// roots can only add reports, never hide one.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
