#include "UICardItemData.h"

#include "UIPlainText.h"

#include "ui_UICardItemData.h"

#include "MCardColData.h"
#include "UICommonDataModel.h"
#include "UI_SummaryTag_ComboBox.h"

#include "CommInfo.h"
#include "DbUiExtendConfigService.h"
#include "DbUiService.h"

#include <QDateTime>
#include <QListView>

namespace {

const char kCardTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const char kTagPlaceholder[] = "0";
const int kEditorInset = 80;
const int kChoiceWidth = 200;
const int kTagMinimumWidth = 80;

} // namespace

UICardItemData::UICardItemData(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UICardItemData)
{
    m_ui->setupUi(this);
    // A row is as high as its editor; the panel's spacer takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The tag picker's arrow padding must not widen the row past the panel.
    m_ui->comboBox_tag->setMinimumWidth(kTagMinimumWidth);
    // The item rules of the style sheet apply to a list view popup only.
    m_ui->m_comboBox->setView(new QListView(m_ui->m_comboBox));
    m_ui->m_dateTimeEdit->setDateTime(QDateTime::currentDateTime());
    connect(m_ui->m_dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, [this] { m_unshownDate.clear(); });
}

UICardItemData::~UICardItemData()
{
    qDeleteAll(m_itemList);
    delete m_ui;
}

void UICardItemData::SetItemList(const QList<CommInfo*>& list)
{
    qDeleteAll(m_itemList);
    m_itemList.clear();
    for (CommInfo* item : list)
        AddItem(item);
}

void UICardItemData::AddItem(CommInfo* item)
{
    if (item)
        m_itemList.append(new CommInfo(*item));
}

int UICardItemData::CurrentPage() const
{
    return m_ui->stackedWidget->currentIndex();
}

void UICardItemData::SetColData(MCardColData* column)
{
    if (!column)
        return;
    m_colName = column->GetColName();
    m_colType = column->GetColType();
    m_id = column->GetId();
    m_selfText = column->GetSelfText();
    m_sortIndex = column->GetSortIndex();
    for (CommInfo* item : column->GetItemList())
        AddItem(item);
    UIPlainText::Set(m_ui->m_label, m_selfText);
    ChoosePage();
}

void UICardItemData::ChoosePage()
{
    QComboBox* combo = m_ui->m_comboBox;
    if (m_colType == QLatin1String("0") && IsSex()) {
        combo->addItem(QStringLiteral("男"), QStringLiteral("0"));
        combo->addItem(QStringLiteral("女"), QStringLiteral("1"));
        combo->addItem(QStringLiteral("未知"), QStringLiteral("2"));
        m_colType = QStringLiteral("1");
        ShowPage(PageChoice);
    } else if (m_colType == QLatin1String("1")) {
        const QString key = m_colName.toUpper();
        if (DbUiService::GetInstance()->ExtendConfigService()->IsCardInfoExtByKey(key)) {
            QList<CommInfo*> list = UICommonDataModel::GetInstance()->GetCardInfoListByKey(key);
            m_ui->m_searchCBox->SetItemList(list);
            UICommonDataModel::GetInstance()->FreeCommInfoList(&list);
            ShowPage(PageSearch);
        } else {
            FillChoices(false);
            ShowPage(PageChoice);
        }
    } else if (m_colType == QLatin1String("2")) {
        ShowPage(PageText);
    } else if (m_colType == QLatin1String("3")) {
        m_ui->m_dateTimeEdit->setDisplayFormat(QLatin1String(kCardTimeFormat));
        m_ui->m_dateTimeEdit->setDateTime(QDateTime::currentDateTime());
        ShowPage(PageDateTime);
    } else if (m_colType == QLatin1String("4")) {
        combo->setMaximumWidth(kChoiceWidth);
        FillChoices(true);
        ShowPage(PageChoice);
    } else if (m_colType == QLatin1String("5") && m_colName == QLatin1String("ntag")) {
        ShowPage(PageTag);
    } else {
        // Plain text for every other column: a field that is no tag keeps
        // the text it holds instead of taking a tag id.
        ShowPage(PageLine);
    }
}

void UICardItemData::ShowPage(int page)
{
    QStackedWidget* stack = m_ui->stackedWidget;
    stack->setCurrentIndex(page);
    // The row is as high as the page it shows, not as its tallest page.
    for (int i = 0; i < stack->count(); ++i) {
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        stack->widget(i)->setSizePolicy(policy, policy);
    }
    stack->adjustSize();
}

void UICardItemData::FillChoices(bool withData)
{
    for (const CommInfo* item : m_itemList) {
        const QString name = item->GetValueByKey(QStringLiteral("itemName"));
        if (withData)
            m_ui->m_comboBox->addItem(name, item->GetValueByKey(QStringLiteral("id")));
        else
            m_ui->m_comboBox->addItem(name);
    }
}

QString UICardItemData::GetValue() const
{
    switch (CurrentPage()) {
    case PageLine:
        return m_ui->m_lineEdit->text().trimmed();
    case PageChoice:
        if (IsSex())
            return QString::number(m_ui->m_comboBox->currentIndex());
        if (m_colType == QLatin1String("1"))
            return m_ui->m_comboBox->currentText();
        if (m_colType == QLatin1String("4"))
            return m_ui->m_comboBox->currentData().toString();
        return QString();
    case PageText:
        return m_ui->m_textEdit->toPlainText().trimmed();
    case PageDateTime:
        if (!m_unshownDate.isEmpty())
            return m_unshownDate;
        return m_ui->m_dateTimeEdit->text().trimmed();
    case PageSearch:
        return m_ui->m_searchCBox->text().trimmed();
    case PageTag: {
        const QString id = m_ui->comboBox_tag->GetCurrentTag().Id;
        if (id.isEmpty())
            return m_unknownTag;
        return id == QLatin1String(kTagPlaceholder) ? QString() : id;
    }
    default:
        return QString();
    }
}

void UICardItemData::SetValue(const QString& value)
{
    switch (CurrentPage()) {
    case PageLine:
        m_ui->m_lineEdit->setText(value);
        break;
    case PageChoice:
        SetChoice(value);
        break;
    case PageText:
        m_ui->m_textEdit->setPlainText(value);
        break;
    case PageDateTime:
        SetDateTime(value);
        break;
    case PageSearch:
        m_ui->m_searchCBox->SetText(value);
        break;
    case PageTag:
        SetTag(value);
        break;
    default:
        break;
    }
}

void UICardItemData::SetChoice(const QString& value)
{
    QComboBox* combo = m_ui->m_comboBox;
    DropStray(combo, m_strayChoice);
    if (IsSex()) {
        combo->setCurrentIndex(value == QLatin1String("0") ? 0 : value == QLatin1String("1") ? 1 : 2);
        return;
    }
    const bool byData = m_colType == QLatin1String("4");
    if (!byData && m_colType != QLatin1String("1"))
        return;
    const int found = byData ? combo->findData(value) : combo->findText(value, Qt::MatchExactly);
    SelectOrKeep(combo, found, value, m_strayChoice);
}

void UICardItemData::SetTag(const QString& id)
{
    UI_SummaryTag_ComboBox* tags = m_ui->comboBox_tag;
    tags->SetCurrentTagById(id.isEmpty() ? QString::fromLatin1(kTagPlaceholder) : id);
    // A stored tag the picker does not know reads back unchanged.
    m_unknownTag = tags->GetCurrentTag().Id.isEmpty() ? id : QString();
}

void UICardItemData::SelectOrKeep(QComboBox* combo, int found, const QString& value, int& stray)
{
    if (found >= 0) {
        combo->setCurrentIndex(found);
        return;
    }
    // A stored value that is none of the entries stays what it was.
    combo->addItem(value, value);
    stray = combo->count() - 1;
    combo->setCurrentIndex(stray);
}

void UICardItemData::DropStray(QComboBox* combo, int& stray)
{
    if (stray >= 0)
        combo->removeItem(stray);
    stray = -1;
}

void UICardItemData::SetDateTime(const QString& value)
{
    QDateTime when = QDateTime::fromString(value, QLatin1String(kCardTimeFormat));
    if (!when.isValid())
        when = QDateTime::fromString(value, Qt::ISODate);
    if (when.isValid()) {
        m_ui->m_dateTimeEdit->setDateTime(when);
        m_unshownDate.clear();
    } else {
        m_unshownDate = value;
    }
}

void UICardItemData::ClearValue()
{
    m_ui->m_lineEdit->clear();
    m_ui->m_searchCBox->SetText(QString());
    m_ui->m_textEdit->clear();
    m_ui->m_dateTimeEdit->setDateTime(QDateTime::currentDateTime());
    m_unshownDate.clear();
    DropStray(m_ui->m_comboBox, m_strayChoice);
    if (IsSex()) {
        m_ui->m_comboBox->setCurrentIndex(2);
    } else if (m_colName == QLatin1String("ntag")) {
        SetTag(QString::fromLatin1(kTagPlaceholder));
    } else {
        m_ui->m_comboBox->setCurrentIndex(0);
    }
}

void UICardItemData::UpdateEditorWidth()
{
    const int limit = qMax(0, width() - kEditorInset);
    m_ui->m_textEdit->setMaximumWidth(limit);
    m_ui->m_dateTimeEdit->setMaximumWidth(limit);
    m_ui->m_searchCBox->setMaximumWidth(limit);
    m_ui->m_comboBox->setMaximumWidth(limit);
    m_ui->m_lineEdit->setMaximumWidth(limit);
    m_ui->comboBox_tag->setMaximumWidth(limit);
}
