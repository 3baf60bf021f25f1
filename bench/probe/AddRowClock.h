#pragma once

#include "IUIObserverImp.h"

#include <QString>

#include <vector>

class IUISubjectImp;

// Times how long a chat list takes over a chat's arrival ("ADD_CHAT",
// "ADD_CHATITEM"): one observer is attached to the list's model before the
// window exists, the other once the window has attached its list, and the
// GUI thread's processor time between the two is the list's. Per list. A
// list that announces the new chat ends its own part there (Stop), before
// whatever the announcement starts.
class AddRowClock
{
public:
    explicit AddRowClock(IUISubjectImp* model);

    // Once the window's list is attached to the model.
    void AttachAfterList();
    void Stop();
    // "<name>_adds=… <name>_add_median_us=… <name>_add_p90_us=… <name>_add_max_us=…"
    QString Report(const QString& name) const;

private:
    class Mark : public IUIObserverImp
    {
    public:
        Mark(AddRowClock* clock, bool before)
            : m_clock(clock)
            , m_before(before)
        {
        }
        void UpdateObject(QString type, QObject* info) override;

    private:
        AddRowClock* m_clock;
        bool m_before;
    };

    IUISubjectImp* m_model;
    Mark m_before{this, true};
    Mark m_after{this, false};
    bool m_attached = false;
    qint64 m_startNs = -1;
    std::vector<double> m_us;
};
