#pragma once

#include "ClientEnums.h"
#include "DataEnums.h"

#include "UIChatListRow.h"

class MChatItemData;
class UIChatCloseFlow;
class UIChatRowPicture;
class QTimer;

namespace Ui {
class UIChatItemData;
}

// A row of the open-chat list: picture, source icon, name and close button.
// Blinks while messages wait and closes an ended chat after the agent's delay.
class UIChatItemData : public UIChatListRow
{
    Q_OBJECT
public:
    explicit UIChatItemData(QWidget* parent = nullptr);
    ~UIChatItemData() override;

    void SetChatItemData(MChatItemData* item);
    // Shows the item as a row just made for it would: no blink, no mark, and
    // what the item holds now. A null item changes nothing.
    void Renew(MChatItemData* item);
    void SetChatState(int state);
    void SetTwinkle(bool on);
    void SetHighlight(bool on);
    void SetName(const QString& name);
    void SetPictureStyle(const QString& style);
    // The rows' look, set once on their parent by the list: a sheet of each
    // row's own was parsed and matched again for every row.
    static QString ListStyle();
    // Whether this new row goes before the existing row other in the list.
    bool IsSortBefore(const UIChatItemData* other) const;

    QString GetUserId() const { return m_userId; }
    QString GetChatId() const { return m_chatId; }
    QString GetName() const { return m_name; }
    int GetChatState() const { return m_chatState; }
    bool HasChatRecord() const { return m_hasChatRecord; }
    bool IsTakeOver() const { return m_takeOver; }
    bool IsTwinkling() const;
    bool IsHighlighted() const { return m_highlighted; }
    QString GetPictureStyle() const { return m_pictureStyle; }
    QString GetSourceStyle() const { return m_sourceStyle; }
    // The auto-close countdown, or null before it was first needed.
    QTimer* AutoCloseTimer() const { return m_autoCloseTimer; }

signals:
    void S_MsgNumberChanged(int n);
    void S_CloseClicked(QString id, EUSERTYPE type, ECHATITEMSTATE state);

public slots:
    void R_OnCloseClick();
    void R_OnTimer();
    void R_SummaryResultOK(bool ok);
    void R_SummaryResult(bool ok);
    void R_ClearChatTimer();

private:
    void EmitClose();
    QString PictureName() const;
    void UpdateSourceIcon();
    void UpdateAutoClose();
    // Shows the named picture (none when empty) instead of a sheet's.
    static void ShowPicture(UIChatRowPicture* label, const QString& name);

    Ui::UIChatItemData* m_ui;
    QString m_userId;
    QString m_chatId;
    QString m_name;
    int m_itemType = 0;
    int m_chatState = 0;
    QString m_pictureStyle;
    QString m_sourceStyle;
    bool m_twinkling = false;
    bool m_blinkHidden = false;
    bool m_highlighted = false;
    bool m_hasChatRecord = false;
    bool m_newVisitor = true;
    bool m_takeOver = false;
    MChatItemData* m_item = nullptr;
    QTimer* m_autoCloseTimer = nullptr;
    UIChatCloseFlow* m_closeFlow = nullptr;
};
