// The sanitizer's exit-time leak check in a program that holds a loaded
// module's thread-local block: the whole-program tests' programs load the web
// engine and its plug-ins so, and a check that crashed ended them with code 1.
#include "TestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_TEST_LEAK_CHECK 1
#endif
#endif

// Only the sanitizer tree has the check; the release tree leaves the suite out.
#ifdef TV_TEST_LEAK_CHECK

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace {

const char kChildVariable[] = "TV_LEAK_CHECK_CHILD";
constexpr uintptr_t kPage = 4096;
// A 16-byte block takes the allocator's 32-byte chunks, one at a page start
// in every 128; a few hundred tries meet one.
constexpr int kTries = 1024;

// Run in a child with both quarantines off, so that a chunk freed last is the
// next one of its size handed out: the module's block lands at a page offset
// of 16, where the runtime once guessed glibc's old block header.
TEST(SupervisorLeakCheck, DISABLED_ChildHoldsABlockAtAPageOffsetOf16)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty(kChildVariable));
    void* module = ::dlopen(QStringLiteral(TV_THREAD_LOCAL_MODULE).toLocal8Bit().constData(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto slot = reinterpret_cast<long* (*)()>(::dlsym(module, "TvThreadLocalSlot"));
    ASSERT_NE(slot, nullptr);

    void* chunks[kTries] = {};
    int found = -1;
    for (int i = 0; i < kTries && found < 0; ++i) {
        chunks[i] = std::malloc(16);
        if (reinterpret_cast<uintptr_t>(chunks[i]) % kPage == 16)
            found = i;
    }
    ASSERT_GE(found, 0) << "no chunk at a page offset of 16";
    for (int i = 0; i < found; ++i)
        std::free(chunks[i]);
    std::free(chunks[found]);
    // The first touch allocates this thread's block.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slot()) % kPage, 16u);
}

TEST(SupervisorLeakCheck, PassesWithAModulesThreadLocalBlockAtAPageOffsetOf16)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    QString log;
    const bool passed = TestSupport::RunChildTest("SupervisorLeakCheck.DISABLED_ChildHoldsABlockAtAPageOffsetOf16",
                                                  kChildVariable, "1", &log, env);
    EXPECT_TRUE(passed) << log.toStdString();
    EXPECT_FALSE(log.contains("LeakSanitizer has encountered a fatal error")) << log.toStdString();
}

} // namespace

#endif
