#pragma once

// The one instance of a client-wide class, made on first use and kept until
// the process ends. Every caller is on the GUI thread, so there is no lock.
template <class T>
class UISingleton
{
public:
    virtual ~UISingleton() = default;

    static T* GetInstance()
    {
        if (!s_instance)
            s_instance = new T();
        return s_instance;
    }

private:
    static T* s_instance;
};

template <class T>
T* UISingleton<T>::s_instance = nullptr;
