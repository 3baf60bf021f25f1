#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One emoticon of the emoticon table.
class TVDATA_EXPORT UIEmotion : public QObject
{
    Q_OBJECT

public:
    UIEmotion();
    UIEmotion(const UIEmotion& other);
    explicit UIEmotion(const UIEmotion* other); // null gives a default record
    ~UIEmotion() override;

    // The text that stands for the emoticon in a message.
    QString Key() const { return m_key; }
    void Key(QString value) { m_key = std::move(value); }
    QString IconName() const { return m_iconName; }
    void IconName(QString value) { m_iconName = std::move(value); }
    QString Tip() const { return m_tip; }
    void Tip(QString value) { m_tip = std::move(value); }

private:
    void CopyFields(const UIEmotion& other);

    QString m_key;
    QString m_iconName;
    QString m_tip;
};
