/*
 * Shows and edits a visitor's card in rows built from the columns sent to it, and a second form
 * for card orders. Columns wait in a queue and become rows in short slices; code that needs all
 * the rows builds the rest first. An empty static id means that no card is on show, which blocks
 * saving, caching and searching. Both forms remember the values they were filled with, which is
 * how they tell what the agent has typed and keep it when the same data comes again.
 */
#include "UICardDataWidgetPanel.h"
#include "ObserverCommands.h"

#include "ui_UICardDataWidgetPanel.h"

#include "CommonSignalController.h"
#include "IUIController.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"
#include "UICardItemData.h"
#include "UICommonDataModel.h"
#include "UILaterTurns.h"

#include "CExtendInfoItem.h"
#include "CommInfo.h"
#include "DbUiExtendConfigService.h"
#include "DbUiService.h"
#include "ExtendOrderInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTimer>

namespace {

// Sets how date fields are displayed and how a kept date text is read back, so both uses have to
// agree.
const char kCardFieldTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const char kCardLineStyle[] = "QLineEdit {border:1px solid #dddddd;color:#333333;}";
// How long one turn of the event loop may spend building card rows.
const qint64 kRowSliceMs = 8;

} // namespace

UICardDataWidgetPanel::UICardDataWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UICardDataWidgetPanel)
{
    m_ui->setupUi(this);
    m_ui->m_extendWdiget->setVisible(DbUiService::GetInstance()->ExtendConfigService()->HasExtendCardOrderCols());

    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this,
            &UICardDataWidgetPanel::R_CurrentTabPageChanged);
    connect(this, &UICardDataWidgetPanel::S_OnSaveVisitorCardBtnClick, bus,
            &CommonSignalController::S_OnSaveVisitorCardBtnClick);
    connect(this, &UICardDataWidgetPanel::S_TempCacheMCardInfo, bus, &CommonSignalController::S_TempCacheMCardInfo);
    connect(m_ui->m_saveBtn, &QToolButton::clicked, this, &UICardDataWidgetPanel::R_OnSaveVisitorCardBtnClick);
    connect(m_ui->m_newCardSaveBtn, &QToolButton::clicked, this,
            &UICardDataWidgetPanel::R_OnNewCardSaveVisitorCardBtnClick);
    UpdateNewCardBtn();
    InitExtendCols();
}

UICardDataWidgetPanel::~UICardDataWidgetPanel()
{
    delete m_ui;
}

void UICardDataWidgetPanel::UpdateNewCardBtn()
{
    // The button shows only for the exact value "1"; "0" is the default.
    m_ui->m_newCardSaveBtn->setVisible(
        IUIController::GetInstance()->GetConfigValue(QStringLiteral("newcard"), QStringLiteral("0"))
        == QLatin1String("1"));
}

void UICardDataWidgetPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UICardDataWidgetPanel::UpdateValue(QString, QString) {}

void UICardDataWidgetPanel::UpdateObject(QString type, QObject* info)
{
    // Each notice is cast to the class it should carry. The card handlers return on the null that
    // a wrong class gives, and the order form branches test for it before they read a chat id.
    if (ObserverCmd::Is(type, ObserverCmd::AddColData)) {
        AddColData(qobject_cast<MCardColData*>(info));
    } else if (ObserverCmd::Is(type, ObserverCmd::ShowCardInfo)) {
        ShowCardInfo(qobject_cast<MUICardInfoData*>(info));
    } else if (ObserverCmd::Is(type, ObserverCmd::ClearCardInfo)) {
        ClearCardInfo();
    } else if (ObserverCmd::Is(type, ObserverCmd::UpdateCardInfo)) {
        UpdateCardInfo(qobject_cast<MUICardInfoData*>(info));
    } else if (ObserverCmd::Is(type, ObserverCmd::ShowExtendCardInfo)) {
        auto* item = qobject_cast<MChatItemData*>(info);
        // Items of other types leave the order form as it is.
        if (item && (item->GetItemType() == E_CHATITEMTYPE_VISITOR || item->GetItemType() == E_CHATITEMTYPE_MONITOR))
            ShowExtendCardInfo(item->GetChatId());
    } else if (ObserverCmd::Is(type, ObserverCmd::ClearExtendCardInfo)) {
        ClearExtendCardInfo();
    } else if (ObserverCmd::Is(type, ObserverCmd::ShowMonitorChatExtendCardInfo)) {
        if (auto* row = qobject_cast<MMonitorChatData*>(info))
            ShowExtendCardInfo(row->GetChatId());
    } else if (ObserverCmd::Is(type, ObserverCmd::ShowMonitorVisitorExtendCardInfo)) {
        if (auto* row = qobject_cast<MMonitorVisitorData*>(info))
            ShowExtendCardInfo(row->GetInfoByKey(QStringLiteral("inviteChatId")));
    }
}

// --- card rows --------------------------------------------------------------

// The columns come all at once after the login; their rows are built a few
// at a time on later turns, so the window stays responsive meanwhile.
void UICardDataWidgetPanel::AddColData(MCardColData* column)
{
    if (!column)
        return;
    m_pendingColumns.append(column);
    QueueRowBuilding();
}

void UICardDataWidgetPanel::QueueRowBuilding()
{
    // The flag allows one posted slice at a time, so fifty columns arriving together post a single
    // turn. BuildSomeRows clears it first and queues the next slice itself.
    if (m_rowBuildingQueued || m_pendingColumns.isEmpty())
        return;
    m_rowBuildingQueued = true;
    // In turn with the other panels' rows and pages: never several slices in one pass.
    UILaterTurns::GetInstance()->Post(this, [this] { BuildSomeRows(); });
}

void UICardDataWidgetPanel::BuildSomeRows()
{
    m_rowBuildingQueued = false;
    // Someone who needed the rows may have built them meanwhile.
    if (m_pendingColumns.isEmpty())
        return;
    QElapsedTimer spent;
    spent.start();
    // The time is checked after a row, so each slice with work builds at least one and the queue
    // shrinks even if a row is slow. With rows of 3 ms a slice builds three: 6 ms are spent after
    // the second, 9 after the third.
    do {
        BuildRow(m_pendingColumns.takeFirst());
    } while (!m_pendingColumns.isEmpty() && spent.elapsed() < kRowSliceMs);
    QueueRowBuilding();
}

void UICardDataWidgetPanel::BuildPendingRows()
{
    // Empties the queue at once for callers that go through m_rows. A slice already posted then
    // finds nothing to do.
    while (!m_pendingColumns.isEmpty())
        BuildRow(m_pendingColumns.takeFirst());
}

UICardItemData* UICardDataWidgetPanel::GetRow(const QString& colName)
{
    // Without this, a null result could also mean a row that is still waiting to be built.
    BuildPendingRows();
    return m_rows.value(colName, nullptr);
}

void UICardDataWidgetPanel::BuildRow(MCardColData* column)
{
    // The model may have dropped the column meanwhile.
    if (!column)
        return;
    QVBoxLayout* layout = m_ui->m_visitorColsVerticalLayout;
    // Made in its place: a row moved in afterwards had every editor styled again.
    auto* row = new UICardItemData(layout->parentWidget());
    // The column has to be set first, since the row's name is read back from it below.
    row->SetColData(column);
    // A column sent again replaces its row, so the row the agent edits is the
    // one that is saved.
    if (UICardItemData* earlier = m_rows.value(row->GetColName(), nullptr)) {
        // While a card is on show, the new row takes over what the earlier one held, including
        // text not saved yet.
        if (!m_staticId.isEmpty())
            row->SetValue(earlier->GetValue());
        // deleteLater waits for the event loop, so the earlier row leaves the layout now and frees
        // its place for the new one.
        layout->removeWidget(earlier);
        earlier->deleteLater();
    }
    // Replaces the map's pointer to the earlier row, which would otherwise dangle once that row is
    // deleted.
    m_rows.insert(row->GetColName(), row);
    // Later columns may be built before earlier ones, so an index past the end is appended. With
    // two entries in the layout, index 5 goes to the end and index 1 between the two.
    if (layout->count() < column->GetSortIndex())
        layout->addWidget(row);
    else
        layout->insertWidget(column->GetSortIndex(), row);
}

void UICardDataWidgetPanel::CollectCardInfo(MUICardInfoData& card) const
{
    // Reads built rows only. Both callers build the waiting ones first, or their columns would be
    // missing from the card.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        card.SetInfoByKey(it.key(), it.value()->GetValue());
    card.SetStaticId(m_staticId);
    card.SetChatId(m_chatId);
    card.SetUserId(m_visitorId);
}

void UICardDataWidgetPanel::SaveCardInfo(bool isNew)
{
    if (m_staticId.isEmpty())
        return;
    BuildPendingRows();
    MUICardInfoData card;
    CollectCardInfo(card);
    // The card is a local object that ends with this call, so a receiver has to take what it needs
    // while the signal runs.
    emit S_OnSaveVisitorCardBtnClick(GetTabType(), isNew, card);
}

void UICardDataWidgetPanel::R_OnSaveVisitorCardBtnClick()
{
    SaveCardInfo(false);
}

void UICardDataWidgetPanel::R_OnNewCardSaveVisitorCardBtnClick()
{
    SaveCardInfo(true);
}

void UICardDataWidgetPanel::TempCacheCardInfo()
{
    // Runs before the rows are emptied or given to another card. With no card on show there is
    // nothing to cache.
    if (m_staticId.isEmpty())
        return;
    BuildPendingRows();
    MUICardInfoData card;
    CollectCardInfo(card);
    emit S_TempCacheMCardInfo(GetTabType(), card);
}

void UICardDataWidgetPanel::ShowCardInfo(MUICardInfoData* card)
{
    if (!card)
        return;
    BuildPendingRows();
    // The order matters: caching reads the rows and the static id of the card that leaves, and the
    // reset wipes both. Showing the same card again skips this step.
    if (!m_staticId.isEmpty() && m_staticId != card->GetStaticId()) {
        TempCacheCardInfo();
        ResetRows();
    }
    FillCardInfo(card);
}

void UICardDataWidgetPanel::FillCardInfo(MUICardInfoData* card)
{
    // Answers about the card on show (a saved card, the card-order data) may
    // come while the agent is typing into it.
    const bool sameCard = !m_staticId.isEmpty() && m_staticId == card->GetStaticId();
    // Values remembered from another card say nothing about what was typed into this one.
    if (!sameCard)
        m_filledValues.clear();
    m_staticId = card->GetStaticId();
    m_chatId = card->GetChatId();
    m_visitorId = card->GetUserId();
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        const QString value = card->GetInfoByKey(it.key());
        if (KeepsTypedValue(it.key(), value, sameCard))
            continue;
        // An emptied field shows empty, not what the row held before.
        if (value.isEmpty())
            it.value()->ClearValue();
        else
            it.value()->SetValue(value);
        // Both forms are kept because a row may show a value differently from how it was given:
        // the first tells whether a later answer brings something new, the second whether the
        // agent has edited the row.
        m_filledValues.insert(it.key(), FilledValue{value, it.value()->GetValue()});
    }
}

bool UICardDataWidgetPanel::KeepsTypedValue(const QString& key, const QString& value, bool sameCard) const
{
    const auto filled = m_filledValues.constFind(key);
    // Typed text stays only if the same card brings the same value again. After "Li" was filled in
    // and "Li Na" typed, another "Li" keeps "Li Na", while "Wang" replaces it.
    if (!sameCard || filled == m_filledValues.constEnd() || filled->given != value)
        return false;
    return m_rows.value(key)->GetValue() != filled->shown;
}

void UICardDataWidgetPanel::UpdateCardInfo(MUICardInfoData* card)
{
    // A late answer about another visitor must not overwrite the card on show.
    if (!card || card->GetStaticId() != m_staticId)
        return;
    BuildPendingRows();
    FillCardInfo(card);
}

void UICardDataWidgetPanel::ClearCardInfo()
{
    // Has to come before the reset, which empties the rows that it reads.
    TempCacheCardInfo();
    ResetRows();
}

void UICardDataWidgetPanel::ResetRows()
{
    // This alone marks that no card is on show. The chat and visitor ids keep their old values,
    // but their uses are guarded by the static id, and the next fill sets all three.
    m_staticId.clear();
    m_filledValues.clear();
    for (UICardItemData* row : m_rows)
        row->ClearValue();
}

// --- extension card-order form ----------------------------------------------

void UICardDataWidgetPanel::InitExtendCols()
{
    connect(m_ui->m_searchBtn, &QToolButton::clicked, this, &UICardDataWidgetPanel::R_OnSearchBtnClick);
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    QList<ExtendOrderInfo*> columns = cache->GetExtendCardOrderColsList();
    int position = 0;
    for (const ExtendOrderInfo* column : columns) {
        // A column shows only if its Hide value is exactly "0"; an empty value hides it too.
        if (!column || column->Hide() != QLatin1String("0"))
            continue;
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        line->setContentsMargins(5, 0, 5, 0);
        line->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        auto* caption = new QLabel(column->Name());
        caption->setTextFormat(Qt::PlainText);
        caption->setMinimumWidth(60);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(caption);
        // A type without an editor still gets its caption but no field, so it is neither filled
        // nor posted.
        if (QWidget* editor = CreateExtendEditor(*column)) {
            line->addWidget(editor);
            m_extendFields.insert(column->Key(), ExtendField{column->Type(), column->Key(), editor});
        }
        line->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        // Counts shown columns only, so hidden ones leave no gap, and whatever the layout already
        // holds stays after them.
        m_ui->m_extendColsVerticalLayout->insertLayout(position++, line);
    }
    // No column may be used after this; the fields and editors have taken what they need.
    cache->FreeExtendOrderInfoList(&columns);
}

QWidget* UICardDataWidgetPanel::CreateExtendEditor(const ExtendOrderInfo& column)
{
    // The editors are made without a parent. They get one when their line is inserted into the
    // form's layout.
    const QString type = column.Type();
    if (type == QLatin1String("1")) {
        auto* edit = new QLineEdit;
        edit->setMinimumHeight(24);
        edit->setStyleSheet(QLatin1String(kCardLineStyle));
        return edit;
    }
    if (type == QLatin1String("2")) {
        auto* combo = new QComboBox;
        // The pane's white background reaches the drop-down list too: its
        // current entry needs colours of its own, or it shows blank. The
        // item rules apply to a list view popup only.
        combo->setView(new QListView(combo));
        combo->setStyleSheet(QStringLiteral("QComboBox {border:1px solid #e1e0e0;}"
                                            "QComboBox QAbstractItemView::item:selected"
                                            "{color:#ffffff;background-color:#279af2;}"));
        // The name is the entry's text and the id its data; filling and reading the field go by
        // the text.
        for (const CExtendInfoItem* item : column.Items()) {
            if (item)
                combo->addItem(item->ItemName(), item->Id());
        }
        combo->setMinimumHeight(24);
        combo->setMinimumWidth(120);
        combo->setCurrentIndex(0);
        combo->setMaxVisibleItems(20);
        return combo;
    }
    if (type == QLatin1String("3")) {
        auto* when = new QDateTimeEdit(QDateTime::currentDateTime());
        when->setDisplayFormat(QLatin1String(kCardFieldTimeFormat));
        when->setStyleSheet(QLatin1String(kCardLineStyle));
        return when;
    }
    if (type == QLatin1String("4")) {
        auto* text = new QTextEdit;
        text->setStyleSheet(QStringLiteral("QTextEdit {border:1px solid #dddddd;color:#333333;}"));
        text->setAcceptRichText(false);
        return text;
    }
    return nullptr;
}

void UICardDataWidgetPanel::ShowExtendCardInfo(const QString& chatId)
{
    // Has to run while m_extendChatId and the editors still belong to the chat that leaves.
    KeepTypedExtendValues();
    m_extendChatId = chatId;
    UIChatInfo* chat = UICommonDataModel::GetInstance()->GetChatInfoByChatId(chatId);
    const UIChatUserInfo* visitor = chat ? chat->GetVisitorInfo() : nullptr;
    const CommInfo* infos = visitor ? visitor->OtherInfos() : nullptr;
    // A chat the service tells nothing of shows an empty form, not the one
    // of the chat on show before, which its 查询 would post as its own.
    if (infos) {
        for (const ExtendField& field : m_extendFields)
            SetExtendValue(field, infos->GetValueByKey(field.key));
    } else {
        ResetExtendFields();
    }
    // Read back from the editors, not taken from the service, because an editor may show something
    // else: a list without the given text falls back to its first entry. Such a difference must
    // not count as typed. Typed values are restored only afterwards, so they still differ from
    // this record at the next change of chat.
    m_filledExtendValues = ReadExtendValues();
    RestoreTypedExtendValues();
}

void UICardDataWidgetPanel::KeepTypedExtendValues()
{
    if (m_extendChatId.isEmpty())
        return;
    // Creates an empty entry for a chat seen for the first time; it is removed again below if
    // nothing was typed.
    QMap<QString, QString>& typed = m_typedExtendValues[m_extendChatId];
    const QMap<QString, QString> shown = ReadExtendValues();
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        // A field set back to its filled value loses its kept text. Filled with "A" and changed to
        // "B" it keeps "B"; changed back to "A", the entry goes.
        if (it.value() == m_filledExtendValues.value(it.key()))
            typed.remove(it.key());
        else
            typed.insert(it.key(), it.value());
    }
    if (typed.isEmpty())
        m_typedExtendValues.remove(m_extendChatId);
}

void UICardDataWidgetPanel::RestoreTypedExtendValues()
{
    const QMap<QString, QString> typed = m_typedExtendValues.value(m_extendChatId);
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        const ExtendField field = m_extendFields.value(it.key());
        // Dates do not go through SetExtendValue, which would put the current time in place of the
        // kept one.
        auto* when = qobject_cast<QDateTimeEdit*>(field.editor);
        if (when)
            when->setDateTime(QDateTime::fromString(it.value(), QLatin1String(kCardFieldTimeFormat)));
        else
            SetExtendValue(field, it.value());
    }
}

void UICardDataWidgetPanel::SetExtendValue(const ExtendField& field, const QString& value)
{
    if (!field.editor)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(field.editor)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(field.editor)) {
        // findText gives -1 for a text that is not in the list, and qMax turns that into 0, the
        // first entry.
        combo->setCurrentIndex(qMax(0, combo->findText(value, Qt::MatchExactly)));
    } else if (auto* when = qobject_cast<QDateTimeEdit*>(field.editor)) {
        when->setDateTime(QDateTime::currentDateTime());
    } else if (auto* text = qobject_cast<QTextEdit*>(field.editor)) {
        text->setPlainText(value);
    }
}

QString UICardDataWidgetPanel::ReadExtendValue(const ExtendField& field) const
{
    if (!field.editor)
        return QString();
    // The editor's class decides how it is read. A one-line text is returned as typed, while the
    // other kinds lose blanks at both ends.
    if (auto* edit = qobject_cast<QLineEdit*>(field.editor))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field.editor))
        return combo->currentText().trimmed();
    if (auto* when = qobject_cast<QDateTimeEdit*>(field.editor))
        return when->text().trimmed();
    if (auto* text = qobject_cast<QTextEdit*>(field.editor))
        return text->toPlainText().trimmed();
    return QString();
}

QWidget* UICardDataWidgetPanel::GetExtendEditor(const QString& key) const
{
    return m_extendFields.value(key).editor;
}

QString UICardDataWidgetPanel::GetExtendValue(const QString& key) const
{
    // An unknown key gives a field without an editor, which reads as an empty string.
    return ReadExtendValue(m_extendFields.value(key));
}

QMap<QString, QString> UICardDataWidgetPanel::ReadExtendValues() const
{
    QMap<QString, QString> values;
    for (const ExtendField& field : m_extendFields)
        values.insert(field.key, ReadExtendValue(field));
    return values;
}

void UICardDataWidgetPanel::ClearExtendCardInfo()
{
    // The typed values are filed under the chat id, so this comes before the id is cleared.
    KeepTypedExtendValues();
    m_extendChatId.clear();
    m_filledExtendValues.clear();
    ResetExtendFields();
}

void UICardDataWidgetPanel::ResetExtendFields()
{
    for (const ExtendField& field : m_extendFields) {
        if (auto* edit = qobject_cast<QLineEdit*>(field.editor))
            edit->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(field.editor))
            combo->setCurrentIndex(0);
        else if (auto* when = qobject_cast<QDateTimeEdit*>(field.editor))
            when->setDateTime(QDateTime::currentDateTime());
        else if (auto* text = qobject_cast<QTextEdit*>(field.editor))
            text->clear();
    }
}

void UICardDataWidgetPanel::R_OnSearchBtnClick()
{
    // Only for a card on show: the ids of a card that left would post its
    // form under the wrong visitor.
    if (m_staticId.isEmpty())
        return;
    CommInfo form;
    // Sends each field under its key, whether edited or not; an empty one goes along as an empty
    // string.
    form.AddCommInfo(ReadExtendValues());
    DbUiService::GetInstance()->ExtendConfigService()->ExtendPostCardOrderInfo(&form, m_visitorId, m_staticId,
                                                                              m_chatId);
}
