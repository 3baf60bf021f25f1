#pragma once

#include "TvCommonGlobal.h"

#include <QObject>
#include <QString>

// Base of the answers of the process protocol; holds the id of the request it answers.
class TVCOMMON_EXPORT IResponse : public QObject
{
    Q_OBJECT
public:
    explicit IResponse(QObject* parent = nullptr);
    ~IResponse() override;

    // Writes the text verbatim as one line on standard output and flushes.
    virtual void Execute(const QString& text);
    virtual QString ClassName() = 0;
    virtual QString MakeXml() = 0;

    void SetReq(const QString& req);
    QString GetReq() const;

private:
    QString m_req;
};
