#include "X11PageStacking.h"

#include "X11WindowProperty.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

// X headers last: their macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

XErrorHandler g_stackingPreviousHandler = nullptr;

// Another program's window may close while we look at it or move it: its
// stale id must not end this program.
int IgnoreClosedWindow(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadMatch)
        return 0;
    return g_stackingPreviousHandler ? g_stackingPreviousHandler(display, error) : 0;
}

class ClosedWindowsIgnored
{
public:
    explicit ClosedWindowsIgnored(Display* display)
        : m_display(display)
    {
        XSync(m_display, False);
        g_stackingPreviousHandler = XSetErrorHandler(IgnoreClosedWindow);
    }
    ~ClosedWindowsIgnored()
    {
        XSync(m_display, False); // the errors of our requests arrive while they are ignored
        XSetErrorHandler(g_stackingPreviousHandler);
        g_stackingPreviousHandler = nullptr;
    }
    ClosedWindowsIgnored(const ClosedWindowsIgnored&) = delete;
    ClosedWindowsIgnored& operator=(const ClosedWindowsIgnored&) = delete;

private:
    Display* m_display;
};

// The root's children, bottom to top.
QList<Window> StackingOrder(Display* display, Window root)
{
    QList<Window> order;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        order.reserve(int(count));
        for (unsigned int i = 0; i < count; ++i)
            order.append(children[i]);
    }
    if (children)
        XFree(children);
    return order;
}

qint64 WindowPid(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    return qint64(X11WindowProperty::ReadOne(display, window, property, XA_CARDINAL));
}

bool IsMappedAndShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The parent process of a running process, or 0.
qint64 ParentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray stat = file.read(4096);
    const int nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

bool SameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

void Apply(Display* display, const QList<X11PageStacking::Step>& steps)
{
    for (const X11PageStacking::Step& step : steps) {
        if (step.below == 0) {
            XRaiseWindow(display, step.window);
            continue;
        }
        XWindowChanges changes = {};
        changes.sibling = step.below;
        changes.stack_mode = Below;
        XConfigureWindow(display, step.window, CWSibling | CWStackMode, &changes);
    }
    XFlush(display);
}

} // namespace

X11PageStacking::X11PageStacking(_XDisplay* display, unsigned long root, const QSet<unsigned long>& ours,
                                 const QString& pageProgram)
    : m_display(display)
    , m_root(root)
    , m_pageProgram(pageProgram)
{
    if (!m_display || m_pageProgram.isEmpty())
        return;
    ClosedWindowsIgnored ignored(m_display);
    const QList<Window> order = StackingOrder(m_display, m_root);
    // With none of ours on show (a hidden frame), every page window stays above.
    int lowestOurs = -1;
    for (int i = 0; i < order.size() && lowestOurs < 0; ++i) {
        if (ours.contains(order.at(i)))
            lowestOurs = i;
    }
    for (int i = lowestOurs + 1; i < order.size(); ++i) {
        const Window window = order.at(i);
        if (ours.contains(window) || !IsPageWindow(window))
            continue;
        Page page;
        page.window = window;
        for (int j = i + 1; j < order.size(); ++j) {
            if (ours.contains(order.at(j)))
                page.oursAbove.append(order.at(j));
        }
        m_pages.append(page);
    }
}

void X11PageStacking::PutBack()
{
    if (m_pages.isEmpty())
        return;
    ClosedWindowsIgnored ignored(m_display);
    QHash<unsigned long, int> place;
    const QList<Window> order = StackingOrder(m_display, m_root);
    for (int i = 0; i < order.size(); ++i)
        place.insert(order.at(i), i);
    // Bottom to top: each window goes to the top or right below a window of
    // ours, so the pages keep their order among themselves.
    for (const Page& page : qAsConst(m_pages)) {
        unsigned long below = 0;
        int lowest = order.size();
        for (const unsigned long ours : page.oursAbove) {
            const int at = place.value(ours, -1);
            if (at >= 0 && at < lowest) {
                lowest = at;
                below = ours;
            }
        }
        m_steps.append({page.window, below});
    }
    Apply(m_display, m_steps);
}

void X11PageStacking::Replay(_XDisplay* display, const QList<Step>& steps)
{
    if (!display || steps.isEmpty())
        return;
    ClosedWindowsIgnored ignored(display);
    Apply(display, steps);
}

QList<unsigned long> X11PageStacking::Order(_XDisplay* display, unsigned long root)
{
    const QList<Window> order = StackingOrder(display, root);
    return QList<unsigned long>(order.cbegin(), order.cend());
}

bool X11PageStacking::IsPageWindow(unsigned long window)
{
    const qint64 pid = WindowPid(m_display, window);
    return pid > 0 && IsPageProcess(pid) && IsMappedAndShown(m_display, window);
}

bool X11PageStacking::IsPageProcess(qint64 pid)
{
    // Ours are told apart by their ids; a window naming our own process is one
    // Qt keeps for itself.
    if (pid == qint64(::getpid()) || ParentOf(pid) != qint64(::getppid()))
        return false;
    return SameFile(QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid)), QFile::encodeName(m_pageProgram));
}
