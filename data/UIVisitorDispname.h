/*
 * Holds a display name together with the ids it belongs to. The three ids are separate texts that
 * may be set or left empty one by one; the record does not derive one from another or check that
 * they fit together.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One entry of the visitor display-name cache.
class TVDATA_EXPORT UIVisitorDispname : public QObject
{
    Q_OBJECT

public:
    UIVisitorDispname();
    // Gives a separate record, which later changes to other do not reach.
    UIVisitorDispname(const UIVisitorDispname& other);
    explicit UIVisitorDispname(const UIVisitorDispname* other); // null gives a default record
    ~UIVisitorDispname() override;

    QString Vid() const { return m_vid; }
    void Vid(QString value) { m_vid = std::move(value); }
    QString Uid() const { return m_uid; }
    void Uid(QString value) { m_uid = std::move(value); }
    QString ChatId() const { return m_chatId; }
    void ChatId(QString value) { m_chatId = std::move(value); }
    QString Name() const { return m_name; }
    void Name(QString value) { m_name = std::move(value); }

private:
    void CopyFields(const UIVisitorDispname& other);

    QString m_vid;
    QString m_uid;
    QString m_chatId;
    QString m_name;
};
