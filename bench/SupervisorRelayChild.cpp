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

} // namespace

int main(int, char** argv)
{
    const QByteArray self(argv[0]);
    const int slash = self.lastIndexOf('/');
    g_dir = self.left(slash);
    const QByteArray name = self.mid(slash + 1);
    const bool sender = name == "TVCrm";
    const bool receiver = name == "TVRecord";
    const QByteArray endBody = ProcessLine::Format("webprocess", "record_webprocess", "<end/>");
    Touch(g_dir + "/" + name + ".ready");

    QByteArray pending;
    int ends = 0;
    int messages = 0;
    char buffer[1 << 16];
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, sender ? 1 : 50) > 0) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0;
            if (receiver) {
                pending.append(buffer, static_cast<int>(got));
                int start = 0;
                int end;
                while ((end = pending.indexOf('\n', start)) >= 0) {
                    if (pending.at(start) == 'T' && pending.at(start + 1) == 'V') {
                        if (pending.mid(start, end - start).startsWith(endBody)) {
                            Touch(g_dir + "/done." + QByteArray::number(++ends), QByteArray::number(messages));
                            messages = 0;
                        } else {
                            ++messages;
                        }
                    }
                    start = end + 1;
                }
                pending.remove(0, start);
            }
        }
        if (sender) {
            if (const int count = TakeGo())
                Send(count);
        }
    }
}
