#pragma once

#include "TvprotoGlobal.h"

#include "DataEnums.h"

#include <QObject>

// The session's login signals: every step of a login, and the end of a
// session because the same agent logged in elsewhere.
class TVPROTO_EXPORT LoginService : public QObject
{
    Q_OBJECT
public:
    explicit LoginService(QObject* parent = nullptr);

signals:
    void S_LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus);
    void S_ForceLogout();
};
