#pragma once

#include "Im_VisitorInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QString>

// One change of the waiting queue: "new" (a visitor joined or changed) or
// "remove" (a visitor left). Owns its visitor info.
class TVDATA_EXPORT Im_Queue
{
public:
    Im_Queue() = default;

    QString GetFirstText() const { return m_firstText; }
    void SetFirstText(const QString& text) { m_firstText = text; }
    QString GetAction() const { return m_action; }
    void SetAction(const QString& action) { m_action = action; }
    // The visitor's view id, the key of the waiting queue.
    QString GetVid() const { return m_vid; }
    void SetVid(const QString& vid) { m_vid = vid; }
    QString GetFourthText() const { return m_fourthText; }
    void SetFourthText(const QString& text) { m_fourthText = text; }

    // Null when the message carries no visitor data; stays the message's.
    Im_VisitorInfo* GetVisitorInfo() const { return m_visitorInfo.get(); }
    // Stores a copy; used by the protocol layer to fill the message.
    void SetVisitorInfo(const Im_VisitorInfo& info);

private:
    QString m_firstText;
    QString m_action;
    QString m_vid;
    QString m_fourthText;
    RecordOwnership::Owned<Im_VisitorInfo> m_visitorInfo;
};
