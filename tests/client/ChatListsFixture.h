#pragma once

// Shared pieces of the chat list and contact tree tests: an observer that
// writes down contact-tree notices, a wait for the deferred road, and the
// agent's rights and number masking.

#include "AgentSessionSupport.h"
#include "ChatModelsFixture.h"

#include "IUIObserver.h"
#include "MContactItemData.h"
#include "UIModelBase.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "TvTestTime.h"
#include "TvprotoTesting.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ChatLists {

// One contact-tree notice as the panel saw it, copied during the call.
struct HeardNode
{
    QString type;
    QString value;
    bool hadObject = false;
    QString key;
    QString name;
    int nodeType = 0;
    QMap<QString, QString> values;

    QString Val(const char* k) const { return values.value(QString::fromLatin1(k).toLower()); }
};

class NodeObserver : public ChatModels::NoticeRecorder<HeardNode>
{
public:
    void UpdateObject(QString type, QObject* info) override
    {
        HeardNode h;
        h.type = type;
        h.hadObject = info != nullptr;
        if (auto* node = qobject_cast<MContactItemData*>(info)) {
            h.key = node->GetKey();
            h.name = node->GetName();
            h.nodeType = node->GetNodeType();
            h.values = node->GetValueMap();
        }
        heard.append(h);
    }
    void UpdateList(QString, QList<QObject*>) override {}

    QStringList KeysOf(const char* type) const
    {
        QStringList keys;
        for (const HeardNode& h : OfType(type))
            keys.append(h.key);
        return keys;
    }
    QStringList ValuesOf(const char* type) const
    {
        QStringList values;
        for (const HeardNode& h : OfType(type))
            values.append(h.value);
        return values;
    }
    QStringList Types() const
    {
        QStringList types;
        for (const HeardNode& h : heard) {
            if (h.type != Marker())
                types.append(h.type);
        }
        return types;
    }
    // Object notices, the test's own markers left out.
    QList<HeardNode> Objects() const
    {
        QList<HeardNode> out;
        for (const HeardNode& h : heard) {
            if (h.value.isEmpty() && h.type != Marker())
                out.append(h);
        }
        return out;
    }

    static QString Marker() { return QStringLiteral("TEST_DEFERRED_MARKER"); }
};

// Deferred notices arrive in order: once a marker sent behind them is heard,
// every notice requested before it has been delivered.
template <class Observer>
inline void SettleDeferred(UIModelBase& model, Observer& observer)
{
    const auto markers = [&] {
        int n = 0;
        for (const auto& h : observer.heard)
            n += h.type == NodeObserver::Marker() ? 1 : 0;
        return n;
    };
    const int before = markers();
    model.AsyncNotifyObjectChange(NodeObserver::Marker(), QString(), nullptr);
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return markers() > before; }, 10000));
}

// A fresh data library with the agent logged in and every store empty.
inline void ResetData()
{
    // Drops answers an earlier test's login still has on the way (a late
    // colleague list would load the tree a second time).
    TvprotoTesting::Reset();
    DbUiService::Release();
    ChatModels::LogInAgent();
    ChatModels::SetOtherSettings({});
}

using AgentSession::Grant;

inline void HideMobileNumbers(bool on)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    config->MobileHidden(on ? QStringLiteral("1") : QStringLiteral("0"));
    config->MobileHiddenTime(QStringLiteral("0"));
}

} // namespace ChatLists
