/*
 * Turns one card column into a caption and a single editor, and moves the field's value in and out
 * of that editor as plain text. SetColData has to come first: it copies the column's fields and
 * lets ChoosePage build the page, and until then SetValue does nothing and GetValue returns an
 * empty string. Afterwards reading, writing and clearing all branch on the page number ShowPage
 * recorded. Choices, tags and dates the editor does not know are kept on the side so that they
 * read back as stored; the sex field is the exception and falls to its third entry.
 */
#include "UICardItemData.h"

#include "UIMaskedEditText.h"
#include "UIPlainText.h"

#include "ui_UICardChoicePage.h"
#include "ui_UICardDateTimePage.h"
#include "ui_UICardItemData.h"
#include "ui_UICardLinePage.h"
#include "ui_UICardSearchPage.h"
#include "ui_UICardTagPage.h"
#include "ui_UICardTextPage.h"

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
// Has to equal the id of the tag picker's placeholder entry, kPlaceholderId in
// UI_SummaryTag_ComboBox.cpp. It stands for no tag: SetTag turns an empty value into it, and
// GetValue turns it back into an empty one.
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
}

UICardItemData::~UICardItemData()
{
    qDeleteAll(m_itemList);
    delete m_ui;
}

// The old copies are deleted before the new ones are made, so the list must not hold this row's
// own items, such as those GetItemList returns. A choice box already on show is not refilled; it
// takes its entries when ChoosePage runs.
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
    return m_page;
}

// Meant for one call per row: a second call would append its items to the ones already held and
// put another page into the stack.
void UICardItemData::SetColData(MCardColData* column)
{
    if (!column)
        return;
    m_colName = column->GetColName();
    m_colType = column->GetColType();
    m_id = column->GetId();
    m_selfText = column->GetSelfText();
    m_sortIndex = column->GetSortIndex();
    // The items have to be in place before ChoosePage, which fills the choice box from them.
    for (CommInfo* item : column->GetItemList())
        AddItem(item);
    UIPlainText::Set(m_ui->m_label, m_selfText);
    ChoosePage();
}

void UICardItemData::ChoosePage()
{
    if (m_colType == QLatin1String("0") && IsSex()) {
        QComboBox* combo = ShowChoicePage();
        combo->addItem(QStringLiteral("男"), QStringLiteral("0"));
        combo->addItem(QStringLiteral("女"), QStringLiteral("1"));
        combo->addItem(QStringLiteral("未知"), QStringLiteral("2"));
        // The row reports type "1" from here on. GetValue and SetChoice therefore test IsSex
        // before the type; otherwise they would work with the caption instead of its code.
        m_colType = QStringLiteral("1");
    } else if (m_colType == QLatin1String("1")) {
        const QString key = m_colName.toUpper();
        if (DbUiService::GetInstance()->ExtendConfigService()->IsCardInfoExtByKey(key)) {
            ShowPage(m_search, PageSearch);
            m_maskedText = new UIMaskedEditText(m_search->m_searchCBox, m_selfText);
            // The list has to be given back to the model to be freed, and only after the box has
            // been filled from it.
            QList<CommInfo*> list = UICommonDataModel::GetInstance()->GetCardInfoListByKey(key);
            m_search->m_searchCBox->SetItemList(list);
            UICommonDataModel::GetInstance()->FreeCommInfoList(&list);
        } else {
            ShowChoicePage();
            FillChoices(false);
        }
    } else if (m_colType == QLatin1String("2")) {
        ShowPage(m_text, PageText);
        m_maskedText = new UIMaskedEditText(m_text->m_textEdit, m_selfText);
    } else if (m_colType == QLatin1String("3")) {
        ShowPage(m_dateTime, PageDateTime);
        m_dateTime->m_dateTimeEdit->setDisplayFormat(QLatin1String(kCardTimeFormat));
        m_dateTime->m_dateTimeEdit->setDateTime(QDateTime::currentDateTime());
        // Once the editor's time changes, the kept text gives way, and GetValue returns what the
        // editor shows.
        connect(m_dateTime->m_dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, [this] { m_unshownDate.clear(); });
    } else if (m_colType == QLatin1String("4")) {
        ShowChoicePage()->setMaximumWidth(kChoiceWidth);
        FillChoices(true);
    } else if (m_colType == QLatin1String("5") && m_colName == QLatin1String("ntag")) {
        ShowPage(m_tag, PageTag);
        // The tag picker's arrow padding must not widen the row past the panel.
        m_tag->comboBox_tag->setMinimumWidth(kTagMinimumWidth);
    } else {
        // Plain text for every other column: a field that is no tag keeps
        // the text it holds instead of taking a tag id.
        ShowPage(m_line, PageLine);
        m_maskedText = new UIMaskedEditText(m_line->m_lineEdit, m_selfText);
    }
}

QComboBox* UICardItemData::ShowChoicePage()
{
    ShowPage(m_choice, PageChoice);
    QComboBox* combo = m_choice->m_comboBox;
    // The item rules of the style sheet apply to a list view popup only.
    combo->setView(new QListView(combo));
    return combo;
}

// Only the column's own editor is made, in its place in the stack: a row
// that made all six and moved them in took longer than a turn should.
template <typename Form>
void UICardItemData::ShowPage(std::unique_ptr<Form>& form, int page)
{
    QStackedWidget* stack = m_ui->stackedWidget;
    auto* holder = new QWidget(stack);
    // The form pointer is null up to here, so callers may touch the page's widgets only after this
    // call.
    form = std::make_unique<Form>();
    form->setupUi(holder);
    stack->addWidget(holder);
    stack->setCurrentWidget(holder);
    // SetValue, GetValue, ClearValue and Editor choose the form by this number. It has to name the
    // form just made, or they would reach through a null pointer.
    m_page = page;
    stack->adjustSize();
}

QWidget* UICardItemData::Editor() const
{
    switch (CurrentPage()) {
    case PageLine:
        return m_line->m_lineEdit;
    case PageChoice:
        return m_choice->m_comboBox;
    case PageText:
        return m_text->m_textEdit;
    case PageDateTime:
        return m_dateTime->m_dateTimeEdit;
    case PageSearch:
        return m_search->m_searchCBox;
    case PageTag:
        return m_tag->comboBox_tag;
    default:
        return nullptr;
    }
}

// Columns of type "4" store the id of an entry and those of type "1" its name, so only the former
// need the id as item data.
void UICardItemData::FillChoices(bool withData)
{
    for (const CommInfo* item : m_itemList) {
        const QString name = item->GetValueByKey(QStringLiteral("itemName"));
        if (withData)
            m_choice->m_comboBox->addItem(name, item->GetValueByKey(QStringLiteral("id")));
        else
            m_choice->m_comboBox->addItem(name);
    }
}

QString UICardItemData::GetValue() const
{
    switch (CurrentPage()) {
    case PageLine:
    case PageText:
    case PageSearch:
        return m_maskedText->Text().trimmed();
    case PageChoice:
        if (IsSex())
            return QString::number(m_choice->m_comboBox->currentIndex());
        if (m_colType == QLatin1String("1"))
            return m_choice->m_comboBox->currentText();
        if (m_colType == QLatin1String("4"))
            return m_choice->m_comboBox->currentData().toString();
        return QString();
    case PageDateTime:
        if (!m_unshownDate.isEmpty())
            return m_unshownDate;
        return m_dateTime->m_dateTimeEdit->text().trimmed();
    case PageTag: {
        const QString id = m_tag->comboBox_tag->GetCurrentTag().Id;
        // An empty id means the picker's current id matches no tag in its list, so the id SetTag
        // put aside is returned. Choosing a known tag bypasses this branch, even while
        // m_unknownTag is still set.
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
    case PageText:
    case PageSearch:
        m_maskedText->SetText(value);
        break;
    case PageChoice:
        SetChoice(value);
        break;
    case PageDateTime:
        SetDateTime(value);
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
    QComboBox* combo = m_choice->m_comboBox;
    // The extra entry of the previous value goes first, so the box holds at most one and
    // m_strayChoice keeps pointing at the last entry.
    DropStray(combo, m_strayChoice);
    if (IsSex()) {
        // Any value other than "0" or "1", an empty one included, selects the third entry and
        // reads back as "2".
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
    UI_SummaryTag_ComboBox* tags = m_tag->comboBox_tag;
    tags->SetCurrentTagById(id.isEmpty() ? QString::fromLatin1(kTagPlaceholder) : id);
    // A stored tag the picker does not know reads back unchanged.
    m_unknownTag = tags->GetCurrentTag().Id.isEmpty() ? id : QString();
}

// With three choices and an unknown value, the new entry lands at index 3, the count becomes 4 and
// stray becomes 3. The value serves as text and as data because type "1" reads back the text and
// type "4" the data. An empty value without an empty entry goes the same way and shows as a blank
// choice.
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

// Tries the card's own format, then ISO: "2024-05-01T08:30:00" fails the first and passes the
// second, and reads back as "2024-05-01 08:30:00". Text that fits neither leaves the editor alone
// and is kept for GetValue.
void UICardItemData::SetDateTime(const QString& value)
{
    QDateTime when = QDateTime::fromString(value, QLatin1String(kCardTimeFormat));
    if (!when.isValid())
        when = QDateTime::fromString(value, Qt::ISODate);
    if (when.isValid()) {
        m_dateTime->m_dateTimeEdit->setDateTime(when);
        // Cleared by hand because the editor signals a change only when the new time differs from
        // the one it shows.
        m_unshownDate.clear();
    } else {
        m_unshownDate = value;
    }
}

// Brings back the starting state, which is not empty for every editor: a choice row reads back its
// first entry, sex reads "2" and a date row the present time, while a tag row reads back empty.
void UICardItemData::ClearValue()
{
    m_unshownDate.clear();
    switch (CurrentPage()) {
    case PageLine:
    case PageText:
    case PageSearch:
        m_maskedText->Clear();
        break;
    case PageChoice:
        DropStray(m_choice->m_comboBox, m_strayChoice);
        m_choice->m_comboBox->setCurrentIndex(IsSex() ? 2 : 0);
        break;
    case PageDateTime:
        m_dateTime->m_dateTimeEdit->setDateTime(QDateTime::currentDateTime());
        break;
    case PageTag:
        SetTag(QString::fromLatin1(kTagPlaceholder));
        break;
    default:
        break;
    }
}

void UICardItemData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateEditorWidth();
}

// A row 300 wide limits its editor to 220. One narrower than the inset gives 0, since a widget's
// maximum width cannot be negative.
void UICardItemData::UpdateEditorWidth()
{
    if (QWidget* editor = Editor())
        editor->setMaximumWidth(qMax(0, width() - kEditorInset));
}
