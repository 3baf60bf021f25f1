#include "LoginHandover.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// The login values Corvane hands the client it starts again, through a pipe.
namespace {

// A pipe holding the bytes; its write end closed unless kept open.
struct HandoverPipe
{
    explicit HandoverPipe(const QByteArray& bytes, bool closeWriter = true)
    {
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        if (bytes.size() > ::fcntl(ends[1], F_GETPIPE_SZ))
            ::fcntl(ends[1], F_SETPIPE_SZ, bytes.size());
        // What the pipe does not take is left out, never waited for.
        ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
        written = ::write(ends[1], bytes.constData(), size_t(bytes.size()));
        if (closeWriter) {
            ::close(ends[1]);
            ends[1] = -1;
        }
    }
    ~HandoverPipe()
    {
        if (ends[1] >= 0)
            ::close(ends[1]);
    }
    QByteArray Name() const { return QByteArray::number(ends[0]); }
    int ends[2] = {-1, -1};
    ssize_t written = -1;
};

bool IsOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

} // namespace

TEST(LoginHandover, ValuesComeBackAsTheyWereWhateverTheyHold)
{
    const QList<QStringList> cases = {
        {"8001", "demo8001", "127.0.0.1", "1890"},
        {"agent 1", "p;a\"s\\s\nword\t", "im.example.org", ""},
        {"林晓", "密码\u2028", "", "65535"},
        {"", "", "", ""},
    };
    for (const QStringList& values : cases) {
        HandoverPipe pipe(LoginHandover::Encode(values));
        ASSERT_EQ(pipe.written, LoginHandover::Encode(values).size());
        QString why;
        EXPECT_EQ(LoginHandover::ReadFrom(pipe.Name(), &why), values) << why.toStdString();
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        // Read once: the pipe is closed behind it.
        EXPECT_FALSE(IsOpen(pipe.ends[0]));
    }
    // A password as long as a message to Corvane may be, beyond a pipe's usual size.
    const QStringList large = {"8001", QString(100000, QLatin1Char('x')), "h", "1"};
    HandoverPipe pipe(LoginHandover::Encode(large));
    EXPECT_EQ(LoginHandover::ReadFrom(pipe.Name(), nullptr), large);
}

TEST(LoginHandover, WhatIsNoHandoverGivesNoValuesAndSaysWhy)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not JSON", "8001 demo8001 127.0.0.1 1890"},
        {"three values", R"(["8001","demo8001","127.0.0.1"])"},
        {"five values", R"(["8001","demo8001","127.0.0.1","1890","x"])"},
        {"a number among them", R"(["8001","demo8001","127.0.0.1",1890])"},
        {"an object", R"({"username":"8001"})"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        HandoverPipe pipe(c.bytes);
        QString why;
        EXPECT_TRUE(LoginHandover::ReadFrom(pipe.Name(), &why).isEmpty()) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        EXPECT_FALSE(IsOpen(pipe.ends[0])) << c.name;
    }

    // A pipe still open for writing: read without waiting, and refused.
    HandoverPipe open(LoginHandover::Encode({"8001", "demo8001", "h", "1"}).left(10), false);
    QString why;
    EXPECT_TRUE(LoginHandover::ReadFrom(open.Name(), &why).isEmpty());
    EXPECT_TRUE(why.contains("not whole")) << why.toStdString();

    // More than a handover holds.
    HandoverPipe huge(QByteArray(LoginHandover::kMaxBytes + 10, 'a'));
    ASSERT_EQ(huge.written, LoginHandover::kMaxBytes + 10);
    EXPECT_TRUE(LoginHandover::ReadFrom(huge.Name(), &why).isEmpty());
    EXPECT_TRUE(why.contains("run past")) << why.toStdString();
}

TEST(LoginHandover, OnlyAPipeIsReadAndOtherDescriptorsAreLeftAlone)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(LoginHandover::Encode({"8001", "demo8001", "h", "1"}));
    file.flush();
    const QByteArray names[] = {QByteArray::number(file.handle()), "0", "2", "-1", "abc", "99999", ""};
    for (const QByteArray& name : names) {
        QString why;
        EXPECT_TRUE(LoginHandover::ReadFrom(name, &why).isEmpty()) << name.constData();
        EXPECT_TRUE(why.contains("names no pipe")) << name.constData();
    }
    EXPECT_TRUE(IsOpen(file.handle()));
    EXPECT_TRUE(IsOpen(STDIN_FILENO));
}
