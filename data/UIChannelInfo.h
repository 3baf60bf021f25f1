/*
 * Carries two strings behind getters and setters that share one name. Duplication goes through a
 * pointer, because the reference copy constructor is deleted, and the new record has no QObject
 * parent.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One channel of the agent's company.
class TVDATA_EXPORT UIChannelInfo : public QObject
{
    Q_OBJECT

public:
    UIChannelInfo();
    explicit UIChannelInfo(const UIChannelInfo* other); // null gives a default record
    UIChannelInfo(const UIChannelInfo& other) = delete;
    ~UIChannelInfo() override;

    QString ChannelId() const { return m_channelId; }
    void ChannelId(QString value) { m_channelId = std::move(value); }
    QString Name() const { return m_name; }
    void Name(QString value) { m_name = std::move(value); }

private:
    QString m_channelId;
    QString m_name;
};
