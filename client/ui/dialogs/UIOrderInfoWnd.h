#pragma once

#include "OrderColumnEditor.h"

#include <QMap>
#include <QWidget>

class ExtendOrderInfo;
class UICardInfo;

namespace Ui {
class UIOrderInfoWnd;
}

// Creates a work order for the visitor of a chat from the company's order
// columns, prefilled from the visitor's card. The server's answer for this
// chat is shown; a refused order keeps the dialog and what was entered.
class UIOrderInfoWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIOrderInfoWnd(QWidget* parent = nullptr);
    ~UIOrderInfoWnd() override;

    void InitOrderInfo(const QString& visitorId, const QString& staticId, const QString& chatId);
    // The column editors by key, for reading what the form holds.
    QMap<QString, OrderColumnEditor> ColumnEditors() const { return m_editors; }
    // The values a save posts, by column key.
    QMap<QString, QString> CollectValues() const;

private slots:
    void R_OnSaveOrderInfoBtnClick();
    void R_PostHttpOrderExtendDataFinished(QString code, QString reason, QString body, QString vid, QString chatid);
    void R_ResultOK(bool isOK);

private:
    static OrderColumnEditor CreateEditor(const ExtendOrderInfo& column, const UICardInfo* card);
    static QString ValueOf(const OrderColumnEditor& editor);

    Ui::UIOrderInfoWnd* m_ui;
    QString m_visitorId;
    QString m_staticId;
    QString m_chatId;
    QMap<QString, OrderColumnEditor> m_editors;
    // Whether the answer shown says the order was created.
    bool m_created = false;
};
