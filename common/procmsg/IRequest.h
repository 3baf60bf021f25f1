#pragma once

#include "TvCommonGlobal.h"

#include <QObject>
#include <QString>

// Base of the request messages of the process protocol. A request is a
// short-lived value: set its fields, take MakeXml, hand the text to a line
// writer.
class TVCOMMON_EXPORT IRequest : public QObject
{
    Q_OBJECT
public:
    explicit IRequest(QObject* parent = nullptr);
    ~IRequest() override;

    virtual QString MakeXml() = 0;
    virtual QString ClassName() = 0;

    // The request id, written as the attribute "req" by the kinds that carry one.
    void SetReq(const QString& req);
    QString GetReq() const;

private:
    QString m_req;
};
