#pragma once

#include "TvCommonGlobal.h"

#include "IResponse.h"

// "bizresponse": a state code and a reason for the request named by "req".
class TVCOMMON_EXPORT ResponseSimple : public IResponse
{
    Q_OBJECT
public:
    explicit ResponseSimple(QObject* parent = nullptr);

    QString ClassName() override;
    QString MakeXml() override;

    void SetStateCode(int code);
    int GetStateCode() const;
    void SetReason(const QString& reason);
    QString GetReason() const;

private:
    int m_stateCode = 0;
    QString m_reason;
};
