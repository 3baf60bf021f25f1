#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class CommInfo;
class ExtendOrderInfo;
class MCardColData;
class MUICardInfoData;
class UICardItemData;

namespace Ui {
class UICardDataWidgetPanel;
}

// The visitor's card beside the chat: one field row per card column, save
// buttons, and below them the company's extension card-order form. It
// observes a card model and hands the edited values back on the bus with
// the tab type of its page; it validates nothing and waits for no answer.
class UICardDataWidgetPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UICardDataWidgetPanel(QWidget* parent = nullptr);
    ~UICardDataWidgetPanel() override;

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    void UpdateNewCardBtn();

    // For hosts and tests: the row of a card field, null when none. Rows
    // still waiting to be built are built first.
    UICardItemData* GetRow(const QString& colName);
    // Columns whose rows are built on later turns of the event loop.
    int PendingRowCount() const { return m_pendingColumns.size(); }
    QString GetStaticId() const { return m_staticId; }
    // The extension editor of a field key, null when none.
    QWidget* GetExtendEditor(const QString& key) const;
    QString GetExtendValue(const QString& key) const;

signals:
    void S_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data);
    void S_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data);

public slots:
    void R_OnSaveVisitorCardBtnClick();
    void R_OnNewCardSaveVisitorCardBtnClick();
    void R_OnSearchBtnClick();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

protected:

private:
    // What a row was last filled with: the card's value, and the value the
    // row read back once it showed it.
    struct FilledValue
    {
        QString given;
        QString shown;
    };

    struct ExtendField
    {
        QString type;
        QString key;
        QPointer<QWidget> editor;
    };

    void AddColData(MCardColData* column);
    void BuildRow(MCardColData* column);
    void QueueRowBuilding();
    void BuildSomeRows();
    void BuildPendingRows();
    void ShowCardInfo(MUICardInfoData* card);
    // Refilling the card on show keeps what the agent typed into a field the
    // new data leaves as it was.
    void FillCardInfo(MUICardInfoData* card);
    bool KeepsTypedValue(const QString& key, const QString& value, bool sameCard) const;
    void UpdateCardInfo(MUICardInfoData* card);
    void ClearCardInfo();
    void ResetRows();
    void SaveCardInfo(bool isNew);
    void TempCacheCardInfo();
    void CollectCardInfo(MUICardInfoData& card) const;

    void InitExtendCols();
    QWidget* CreateExtendEditor(const ExtendOrderInfo& column);
    void ShowExtendCardInfo(const QString& chatId);
    void ClearExtendCardInfo();
    void ResetExtendFields();
    void SetExtendValue(const ExtendField& field, const QString& value);
    QString ReadExtendValue(const ExtendField& field) const;
    QMap<QString, QString> ReadExtendValues() const;
    // What the agent typed into the form of the chat on show, kept for when
    // he comes back to that chat.
    void KeepTypedExtendValues();
    void RestoreTypedExtendValues();

    Ui::UICardDataWidgetPanel* m_ui;
    QMap<QString, UICardItemData*> m_rows;
    QList<QPointer<MCardColData>> m_pendingColumns;
    bool m_rowBuildingQueued = false;
    QMap<QString, ExtendField> m_extendFields;
    QString m_staticId;
    QMap<QString, FilledValue> m_filledValues;
    QString m_chatId;
    QString m_visitorId;
    // The chat whose extension form is on show, empty for none; the values
    // the service's data filled it with; and by chat, the fields the agent
    // changed, with what he typed.
    QString m_extendChatId;
    QMap<QString, QString> m_filledExtendValues;
    QMap<QString, QMap<QString, QString>> m_typedExtendValues;
};
