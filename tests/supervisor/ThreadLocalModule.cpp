// Loaded by the leak check's test: a module loaded after the start, so each
// thread's block of this variable comes from malloc when first touched.
extern "C" __attribute__((visibility("default"))) long* TvThreadLocalSlot()
{
    static thread_local long slot[2];
    slot[0] = 1;
    return slot;
}
