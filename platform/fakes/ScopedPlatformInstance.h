#pragma once

// Puts a fake in place of a platform interface's instance for one scope:
//   FakeIdleTime idle;
//   ScopedPlatformInstance<IIdleTime> useIdle(&idle);
template <class Interface>
class ScopedPlatformInstance
{
public:
    explicit ScopedPlatformInstance(Interface* instance)
        : m_previous(Interface::SetInstance(instance))
    {
    }
    ~ScopedPlatformInstance() { Interface::SetInstance(m_previous); }
    ScopedPlatformInstance(const ScopedPlatformInstance&) = delete;
    ScopedPlatformInstance& operator=(const ScopedPlatformInstance&) = delete;

private:
    Interface* m_previous;
};
