/*
 * Builds a work-order form from the configured columns, prefills it from the visitor's card and
 * posts what was entered. InitOrderInfo sets the ids and makes a row for each shown column through
 * CreateEditor; saving gathers the values through CollectValues and ValueOf. The answer arrives
 * later from the protocol agent and is matched by chat id, and the dialog closes once a successful
 * answer has been acknowledged. A column's type code decides both which widget is made and how it
 * is read, so CreateEditor and ValueOf must change together.
 */
#include "UIOrderInfoWnd.h"

#include "AnswerBodies.h"

#include "ui_UIOrderInfoWnd.h"

#include "UIMaskedEditText.h"
#include "UIMessageBox.h"
#include "UIPlainText.h"
#include "UISearchBox.h"

#include "MContactItemData.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiExtendConfigService.h"
#include "DbUiService.h"
#include "ExtendOrderInfo.h"
#include "IProtocolAgent.h"
#include "UICardInfo.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTextEdit>

#include <memory>

namespace {

const int kEditorWidth = 215;
const int kEditorHeight = 30;
const int kTextHeight = 80;
const int kMaxVisibleItems = 20;
const int kLabelWidth = 80;
const char kOrderTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const QString kOrderLineStyle = QStringLiteral("QLineEdit {border:1px solid #dddddd;color:#333333;}");
const QString kComboStyle = QStringLiteral("QComboBox {border:1px solid #e1e0e0;}");
const QString kTextStyle = QStringLiteral("QTextEdit {border:1px solid #dddddd;color:#333333;}");

// Empty without a card or when the column names no card key, so a caller can use the result
// unchecked.
QString CardValue(const UICardInfo* card, const QString& cardKey)
{
    return card && !cardKey.isEmpty() ? card->GetValueByKey(cardKey) : QString();
}

QComboBox* NewCombo()
{
    auto* combo = new QComboBox();
    combo->setFixedSize(kEditorWidth, kEditorHeight);
    combo->setStyleSheet(kComboStyle);
    combo->setMaxVisibleItems(kMaxVisibleItems);
    return combo;
}

// Without a card or a card key the first entry is chosen.
void Preselect(QComboBox* combo, const UICardInfo* card, const QString& cardKey)
{
    if (!card || cardKey.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    const QString value = card->GetValueByKey(cardKey);
    // For this key the card holds a code, not an entry's text: "0" picks the first entry, "1" the
    // second and any other value, even an empty one, the third. The column's items must therefore
    // stand in that order.
    if (cardKey == QLatin1String("sex")) {
        combo->setCurrentIndex(value == QLatin1String("0") ? 0 : value == QLatin1String("1") ? 1 : 2);
        return;
    }
    // findText gives -1 when no entry has the card's text; qMax turns that into 0, the first
    // entry.
    combo->setCurrentIndex(qMax(0, combo->findText(value, Qt::MatchExactly)));
}

QComboBox* NewColleagueCombo()
{
    QComboBox* combo = NewCombo();
    QList<MContactItemData*> colleagues = UICommonDataModel::GetInstance()->GetColleagueMemberList();
    for (const MContactItemData* colleague : colleagues) {
        if (colleague)
            combo->addItem(UIPlainText::Name(colleague->GetName()), colleague->GetKey());
    }
    // The entries hold their own text and key by now, so the list can be given back.
    UICommonDataModel::GetInstance()->FreeColleagueMemberList(&colleagues);
    return combo;
}

} // namespace

UIOrderInfoWnd::UIOrderInfoWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIOrderInfoWnd)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    // close() also deletes the dialog, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);
    connect(m_ui->m_saveBtn, &QPushButton::clicked, this, &UIOrderInfoWnd::R_OnSaveOrderInfoBtnClick);
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_PostHttpOrderExtendDataFinished, this,
            &UIOrderInfoWnd::R_PostHttpOrderExtendDataFinished);
}

UIOrderInfoWnd::~UIOrderInfoWnd()
{
    delete m_ui;
}

// Makes the widget for the column's type without a parent; the layout supplies one later. An
// unknown type leaves Editor null. Text is set for types "1", "4" and "6", which take the card's
// value as text.
OrderColumnEditor UIOrderInfoWnd::CreateEditor(const ExtendOrderInfo& column, const UICardInfo* card)
{
    OrderColumnEditor entry{column.Type(), column.Key(), nullptr, nullptr};
    const QString type = column.Type();
    const QString cardValue = CardValue(card, column.CardKey());
    if (type == QLatin1String("1") || type == QLatin1String("6")) {
        QLineEdit* line = type == QLatin1String("6") ? new UISearchBox() : new QLineEdit();
        line->setFixedSize(kEditorWidth, kEditorHeight);
        line->setStyleSheet(kOrderLineStyle);
        entry.Editor = line;
        entry.Text = new UIMaskedEditText(line, column.Name());
        entry.Text->SetText(cardValue);
    } else if (type == QLatin1String("2") || type == QLatin1String("5")) {
        QComboBox* combo = type == QLatin1String("5") ? NewColleagueCombo() : NewCombo();
        // A type "5" combo was already filled with colleagues; type "2" takes its entries from the
        // column, with the item's id as the data that ValueOf reads.
        if (type == QLatin1String("2")) {
            for (const CExtendInfoItem* item : column.Items()) {
                if (item)
                    combo->addItem(item->ItemName(), item->Id());
            }
        }
        Preselect(combo, card, column.CardKey());
        entry.Editor = combo;
    } else if (type == QLatin1String("3")) {
        auto* when = new QDateTimeEdit();
        when->setFixedSize(kEditorWidth, kEditorHeight);
        when->setStyleSheet(kOrderLineStyle);
        when->setDisplayFormat(QLatin1String(kOrderTimeFormat));
        // Starts at the present time; the card's value is not used for this type.
        when->setDateTime(QDateTime::currentDateTime());
        entry.Editor = when;
    } else if (type == QLatin1String("4")) {
        auto* text = new QTextEdit();
        text->setFixedSize(kEditorWidth, kTextHeight);
        text->setStyleSheet(kTextStyle);
        text->setAcceptRichText(false);
        entry.Editor = text;
        entry.Text = new UIMaskedEditText(text, column.Name());
        entry.Text->SetText(cardValue);
    }
    return entry;
}

// Call it once, before the form is used: a second call would insert another set of rows above the
// first.
void UIOrderInfoWnd::InitOrderInfo(const QString& visitorId, const QString& staticId, const QString& chatId)
{
    m_visitorId = visitorId;
    m_staticId = staticId;
    m_chatId = chatId;
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    // The card is owned here and deleted on return, so editors must take their prefill from it
    // during CreateEditor.
    const std::unique_ptr<UICardInfo> card(cache->GetVisitorCardByUserId(staticId));
    QList<ExtendOrderInfo*> columns = cache->GetExtendOrderInfoList();
    int row = 0;
    for (const ExtendOrderInfo* column : columns) {
        // Only columns whose Hide is "0" get a row. The others never enter m_editors and so are
        // not posted.
        if (!column || column->Hide() != QLatin1String("0"))
            continue;
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        line->setContentsMargins(5, 0, 5, 0);
        line->addSpacerItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* label = new QLabel(column->Name());
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(kLabelWidth);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(label);
        const OrderColumnEditor entry = CreateEditor(*column, card.get());
        // A column of unknown type shows just its label and sends no value.
        if (entry.Editor) {
            line->addWidget(entry.Editor);
            m_editors.insert(column->Key(), entry);
        }
        line->addSpacerItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // Inserting the line into the form's layout gives the label and the editor their parent,
        // which then owns them.
        m_ui->m_orderColsVerticalLayout->insertLayout(row++, line);
    }
    // The entries in m_editors hold copies of type and key, so they outlast the columns freed
    // here.
    cache->FreeExtendOrderInfoList(&columns);
}

// The casts are unchecked and rely on CreateEditor having made the widget that belongs to the
// type. A widget already destroyed reads as null and gives an empty value.
QString UIOrderInfoWnd::ValueOf(const OrderColumnEditor& editor)
{
    QWidget* widget = editor.Editor.data();
    if (!widget)
        return QString();
    // A search box answers with the key of the selected entry, not with the text typed.
    if (editor.Type == QLatin1String("6"))
        return static_cast<UISearchBox*>(widget)->GetSelectedKey();
    if (editor.Type == QLatin1String("1") || editor.Type == QLatin1String("4"))
        return editor.Text ? editor.Text->Text().trimmed() : QString();
    // Sends the entry's id or colleague key, not the shown name. A combo without entries has no
    // current data and gives an empty string.
    if (editor.Type == QLatin1String("2") || editor.Type == QLatin1String("5"))
        return static_cast<QComboBox*>(widget)->currentData().toString();
    if (editor.Type == QLatin1String("3"))
        return static_cast<QDateTimeEdit*>(widget)->text().trimmed();
    return QString();
}

// Each editor contributes an entry, even when its value is empty.
QMap<QString, QString> UIOrderInfoWnd::CollectValues() const
{
    QMap<QString, QString> values;
    for (const OrderColumnEditor& editor : m_editors)
        values.insert(editor.Key, ValueOf(editor));
    return values;
}

void UIOrderInfoWnd::R_OnSaveOrderInfoBtnClick()
{
    // The form is deleted when this slot returns; the service gets a plain pointer and does not
    // own it.
    const auto form = std::make_unique<CommInfo>();
    form->AddCommInfo(CollectValues());
    DbUiService::GetInstance()->ExtendConfigService()->ExtendPostOrderInfo(form.get(), m_visitorId, m_staticId,
                                                                           m_chatId);
}

void UIOrderInfoWnd::R_PostHttpOrderExtendDataFinished(QString code, QString, QString body, QString, QString chatid)
{
    // Every open work-order dialog hears every order answer.
    if (chatid != m_chatId)
        return;
    // Set before the box is shown, because R_ResultOK reads it while exec() is still running.
    m_created = code == QLatin1String("200");
    const QString text = AnswerBodies::OrderAnswerText(code, body);
    auto* box = new UIMessageBox();
    connect(box, &UIMessageBox::S_ResultOK, this, &UIOrderInfoWnd::R_ResultOK);
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(text);
    box->SetCancelBtnVisible(true);
    box->exec();
}

void UIOrderInfoWnd::R_ResultOK(bool)
{
    // A refused order keeps the form as entered, to be saved again.
    if (m_created)
        close();
}
