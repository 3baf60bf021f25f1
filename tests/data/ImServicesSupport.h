#pragma once

#include "CommInfo.h"
#include "DbImService.h"

#include <QMap>
#include <QString>

namespace ImServicesSupport {

inline CommInfo Map(const QMap<QString, QString>& values)
{
    CommInfo info;
    info.AddCommInfo(values);
    return info;
}

// A service of a new registry, deleted with this holder: the registry itself
// never frees the services it made.
template <class T>
class FreshService
{
public:
    explicit FreshService(T* (DbImService::*accessor)())
    {
        DbImService::Release();
        m_service = (DbImService::GetInstance()->*accessor)();
    }
    ~FreshService()
    {
        DbImService::Release();
        delete m_service;
    }
    FreshService(const FreshService&) = delete;
    FreshService& operator=(const FreshService&) = delete;

    T* get() const { return m_service; }
    T* operator->() const { return m_service; }

private:
    T* m_service = nullptr;
};

} // namespace ImServicesSupport
