#pragma once

#include "UIModelBase.h"

#include <QList>
#include <QMap>
#include <QString>

class MCommonWordData;
class UICommonWordInfo;

// The phrases of the selected group and of the company tree whose title or
// content holds a search text, as a flat list. A folder with children is not
// listed itself; its children are searched.
class UIBaseCommonWordListModel : public UIModelBase
{
    Q_OBJECT

public:
    UIBaseCommonWordListModel();
    ~UIBaseCommonWordListModel() override;

    void Init();
    void SetGroupId(const QString& id) { m_groupId = id; }
    QString GetGroupId() const { return m_groupId; }
    void Refresh(const QString& searchText);

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

private:
    void ClearRecords();
    void AddMatches(const QList<UICommonWordInfo*>& children, const QString& searchText);

    QString m_groupId;
    QList<MCommonWordData*> m_wordDataList;
    QMap<QString, MCommonWordData*> m_wordDataMap;
};
