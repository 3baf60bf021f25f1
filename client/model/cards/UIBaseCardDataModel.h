#pragma once

#include "ClientEnums.h"
#include "UIModelBase.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class IUIObserver;
class MCardColData;
class MChatItemData;
class MMonitorChatData;
class MMonitorVisitorData;
class MUICardInfoData;
class UICardInfo;

// The card columns and a cache of visitors' cards by static id, with the
// operations that fill, update and save them. The three card models derive
// from it; the card panel observes one of them and answers on the bus with
// the tab type of its page. Columns live as long as the model. A card goes
// once no view of the model can show it any more (its rows left, its chat
// over, not on show) and it was not cached or refilled since the sweep
// before; deferred notifications of a card that went are dropped on the way.
class UIBaseCardDataModel : public UIModelBase
{
    Q_OBJECT

public:
    // The pause between a row leaving and the sweep of the cards no view shows.
    static constexpr int kSweepIntervalMs = 10000;

    explicit UIBaseCardDataModel(int sweepIntervalMs = kSweepIntervalMs);
    ~UIBaseCardDataModel() override;

    virtual void Init();

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

    MUICardInfoData* GetCachedCard(const QString& staticId) const { return m_cardInfoMap.value(staticId, nullptr); }
    QString GetCurrentStaticId() const { return m_currentStaticId; }
    QList<MCardColData*> GetColDataList() const { return m_colDataList; }
    // Shows a panel attached after the columns came the columns held now.
    void ShowColumnsTo(IUIObserver* panel) const;

public slots:
    virtual void R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data);
    virtual void R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data);
    void R_SaveChatCard(MChatItemData* objData);
    void R_SetChatCard(MChatItemData* objData, QString content);
    void R_SystemGetCard(MChatItemData* objData, QString mobile, QString tel, QString type);
    void UpdateMobileCard(MUICardInfoData* uiCardData, QString mobile, QString type);
    void UpdateTelCard(MUICardInfoData* uiCardData, QString tel, QString type);
    void R_PostHttpCardOrderExtendDataFinished(QString code, QString reason, QString body, QString vid,
                                               QString staticId, QString chatid);
    void R_GetVisitorColsEnd();
    void R_GetVisitorInfoResult(QString userid, UICardInfo* info);

protected:
    // The agent's unsaved values of the columns' fields go into the cached card.
    void KeepEdits(const MUICardInfoData& data);
    // Hands the card to the card controller with the stored card's origin
    // fields filled when the service has not seen it yet.
    void SaveCard(const MUICardInfoData& data, bool isNew, const QString& firstFlag, const QString& secondFlag);
    // The system's or the robot's save of a chat's card, under that chat's
    // visitor and chat ids.
    void SaveForChat(const MUICardInfoData& card, MChatItemData* item);
    // The cached card takes what the store holds after a save, and the
    // panel is told when the card is on show.
    void ShowSavedCard(const QString& staticId);

    MUICardInfoData* CardOfChatItem(MChatItemData* item);
    MUICardInfoData* CardOfMonitorChat(MMonitorChatData* row);
    MUICardInfoData* CardOfMonitorVisitor(MMonitorVisitorData* row);
    void AnnounceIfCurrent(MUICardInfoData* card);
    // The static ids of the rows the model's views still list: their cards
    // stay.
    virtual QSet<QString> StaticIdsStillListed() const = 0;
    // A row left a view: the cards nothing shows any more go a little later.
    void ScheduleSweep();
    // A monitored row's click: its card (cached and refreshed, or new)
    // deferred, the extension command at once; a null row clears both.
    void ShowMonitorRow(QObject* row, const QString& staticId, const QString& extendCommand,
                        const std::function<MUICardInfoData*()>& makeCard,
                        const std::function<void(MUICardInfoData*)>& refreshCard);

    QList<MCardColData*> m_colDataList;
    QMap<QString, MCardColData*> m_colDataMap;
    QList<MUICardInfoData*> m_cardInfoList;
    QMap<QString, MUICardInfoData*> m_cardInfoMap;
    QString m_currentStaticId;

private:
    MUICardInfoData* CacheCard(MUICardInfoData* card);
    void NoteFresh(const QString& staticId);
    bool IsStillShown(const MUICardInfoData& card, const QSet<QString>& listed) const;
    void SweepCards();
    MUICardInfoData* CachedOrNewCard(const QString& staticId, const QString& chatId, const QString& userId,
                                     const QString& name);
    void TakeStoredCard(MUICardInfoData* card);
    void AddColData(MCardColData* column);
    void UpdateCardNumber(MUICardInfoData* card, const QString& key, const QString& number, const QString& type);
    static void FillOriginFields(UICardInfo& card, const MUICardInfoData& data, ConstructionData* factory);
    static void CopyEditableFields(UICardInfo& card, const MUICardInfoData& data);

    QTimer m_sweep;
    // Cards cached or refilled since the last sweep: their rows may not be
    // listed yet, and the monitor models never fetch a card again.
    QSet<QString> m_freshStaticIds;
};
