// The children of the relay benchmark, told apart by the name they run under:
//  TVCrm    sends, for each "go" file (holding the count), that many lines to
//           "record_webprocess" and then an end line;
//  TVRecord counts the messages it reads and makes "done.<n>", holding the
//           count since the previous end line, after the n-th end line;
//  others   read and drop their input.
// Each writes "<name>.ready" once running and ends when its input closes.
#include "ProcessLine.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

QByteArray g_dir;

void Touch(const QByteArray& path, const QByteArray& content = QByteArray())
{
    // Written under another name first, so a reader never sees it half done.
    const QByteArray part = path + ".part";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    ssize_t written = ::write(fd, content.constData(), static_cast<size_t>(content.size()));
    (void)written;
    ::close(fd);
    ::rename(part.constData(), path.constData());
}

int TakeGo()
{
    const QByteArray go = g_dir + "/go";
    const QByteArray taken = g_dir + "/go.taken";
    if (::rename(go.constData(), taken.constData()) != 0)
        return 0;
    QFile file(QString::fromLocal8Bit(taken));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toInt();
}

void Send(int count)
{
    static const QByteArray line = ProcessLine::Format(
        "webprocess", "record_webprocess",
        "<bizrequestgotourl><url>http://example.org/page?id=42</url><width>1024</width><height>768</height></bizrequestgotourl>")
        + '\n';
    static const QByteArray end = ProcessLine::Format("webprocess", "record_webprocess", "<end/>") + '\n';
    for (int i = 0; i < count; ++i)
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fwrite(end.constData(), 1, static_cast<size_t>(end.size()), stdout);
    std::fflush(stdout);
}

// Counts the messages read, line by line without copying them (the relay adds
// five filler lines to each, so the counting must not cost more than the reading).
class LineCounter
{
public:
    explicit LineCounter(const QByteArray& endLine)
        : m_endLine(endLine)
    {
    }

    void Take(const char* data, size_t size)
    {
        const char* end = data + size;
        // First the end of a line cut by the previous read.
        if (!m_pending.isEmpty()) {
            const char* found = static_cast<const char*>(std::memchr(data, '\n', size));
            if (!found) {
                m_pending.append(data, static_cast<int>(size));
                return;
            }
            m_pending.append(data, static_cast<int>(found - data));
            Line(m_pending.constData(), size_t(m_pending.size()));
            m_pending.clear();
            data = found + 1;
        }
        while (data < end) {
            const char* found = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)));
            if (!found) {
                m_pending.append(data, static_cast<int>(end - data));
                return;
            }
            Line(data, size_t(found - data));
            data = found + 1;
        }
    }

private:
    void Line(const char* line, size_t size)
    {
        if (size < 2 || line[0] != 'T' || line[1] != 'V')
            return;
        if (size >= size_t(m_endLine.size()) && std::memcmp(line, m_endLine.constData(), size_t(m_endLine.size())) == 0) {
            Touch(g_dir + "/done." + QByteArray::number(++m_ends), QByteArray::number(m_messages));
            m_messages = 0;
        } else {
            ++m_messages;
        }
    }

    const QByteArray m_endLine;
    QByteArray m_pending;
    int m_ends = 0;
    int m_messages = 0;
};

} // namespace

int main(int, char** argv)
{
    const QByteArray self(argv[0]);
    const int slash = self.lastIndexOf('/');
    g_dir = self.left(slash);
    const QByteArray name = self.mid(slash + 1);
    const bool sender = name == "TVCrm";
    const bool receiver = name == "TVRecord";
    Touch(g_dir + "/" + name + ".ready");

    LineCounter counter(ProcessLine::Format("webprocess", "record_webprocess", "<end/>"));
    char buffer[1 << 16];
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, sender ? 1 : 50) > 0) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0;
            if (receiver)
                counter.Take(buffer, static_cast<size_t>(got));
        }
        if (sender) {
            if (const int count = TakeGo())
                Send(count);
        }
    }
}
