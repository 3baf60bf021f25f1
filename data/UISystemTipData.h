#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// The notification setting for one kind of event ("visitOnline",
// "waitQueueVisitor", "creatchat", "receiveMessage", "receiveTransferMessage",
// "innerContact").
class TVDATA_EXPORT UISystemTipData : public QObject
{
    Q_OBJECT

public:
    UISystemTipData();
    UISystemTipData(const UISystemTipData& other);
    explicit UISystemTipData(const UISystemTipData* other); // null gives a default record
    ~UISystemTipData() override;

    QString GetType() const { return m_type; }
    void SetType(QString value) { m_type = std::move(value); }
    bool IsEnable() const { return m_isEnable; }
    void IsEnable(bool value) { m_isEnable = value; }
    bool IsBubbleTip() const { return m_isBubbleTip; }
    void IsBubbleTip(bool value) { m_isBubbleTip = value; }
    bool IsShowMainWndTip() const { return m_isShowMainWndTip; }
    void IsShowMainWndTip(bool value) { m_isShowMainWndTip = value; }
    // Index of the sound choice as decimal text.
    QString GetVoiceType() const { return m_voiceType; }
    void SetVoiceType(QString value) { m_voiceType = std::move(value); }
    QString GetVoiceFileName() const { return m_voiceFileName; }
    void SetVoiceFileName(QString value) { m_voiceFileName = std::move(value); }

    // True when all six fields are equal (texts case-sensitive); false for null.
    bool IsEqual(const UISystemTipData* other) const;

private:
    void CopyFields(const UISystemTipData& other);

    QString m_type;
    bool m_isEnable = false;
    bool m_isBubbleTip = false;
    bool m_isShowMainWndTip = false;
    QString m_voiceType;
    QString m_voiceFileName;
};
