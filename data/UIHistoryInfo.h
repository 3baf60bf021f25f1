/*
 * Holds one chat message as plain values, from its sender to its record id. Setters just store
 * what they are given, with no check and no change signal.
 */
#pragma once

#include "DataEnums.h"
#include "TvdataGlobal.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// One message of a chat's history.
class TVDATA_EXPORT UIHistoryInfo : public QObject
{
    Q_OBJECT

public:
    UIHistoryInfo();
    UIHistoryInfo(const UIHistoryInfo& other);
    explicit UIHistoryInfo(const UIHistoryInfo* other); // null gives a default record
    ~UIHistoryInfo() override;

    QString From() const { return m_from; }
    void From(QString value) { m_from = std::move(value); }
    QString ChatId() const { return m_chatId; }
    void ChatId(QString value) { m_chatId = std::move(value); }
    EMESSAGETYPE Type() const { return m_type; }
    void Type(EMESSAGETYPE value) { m_type = value; }
    QString Body() const { return m_body; }
    void Body(QString value) { m_body = std::move(value); }
    QDateTime Time() const { return m_time; }
    void Time(QDateTime value) { m_time = std::move(value); }
    QString RecordId() const { return m_recordId; }
    void RecordId(QString value) { m_recordId = std::move(value); }

private:
    void CopyFields(const UIHistoryInfo& other);

    QString m_from;
    QString m_chatId;
    // A blank record already has this type, so Type() cannot tell whether a type was ever set.
    EMESSAGETYPE m_type = E_MSG_MESSAGE;
    QString m_body;
    // Invalid until set, since a default QDateTime holds no date; test Time().isValid() before
    // formatting it.
    QDateTime m_time;
    QString m_recordId;
};
