/*
 * Collects the input for a new tag in a window of its own, sends it out through
 * CommonSignalController and waits for the answer as a signal. m_pendingId ties the two halves
 * together: saving fills it and locks the button, and the answer with the same uuid unlocks the
 * button and then closes the window, or leaves it open on failure. ResetForm has to run before the
 * window is used again, since closing it clears nothing.
 */
#include "UI_SummaryTag_AddTag_Widget.h"

#include "ui_UI_SummaryTag_AddTag_Widget.h"

#include "UIMessageTip.h"
#include "UI_SummaryTag_PushButton.h"

#include "CommonSignalController.h"
#include "UICommonDataModel.h"

#include "UISummarizeInfo.h"
#include "UtilsHelper.h"

namespace {

const int kFirstColor = 1;

void ShowTip(const QString& text)
{
    UIMessageTip::Show(QStringLiteral("提示"), text);
}

} // namespace

UI_SummaryTag_AddTag_Widget::UI_SummaryTag_AddTag_Widget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UI_SummaryTag_AddTag_WidgetClass)
    , m_color(QStringLiteral("#ff761f"))
{
    m_ui->setupUi(this);
    // A window of its own even when it has a parent.
    setWindowFlags((windowFlags() | Qt::Window) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    InitColorButtons();
    m_ui->radioBtn_all->setChecked(true);
    connect(m_ui->btn_save, &QPushButton::clicked, this, &UI_SummaryTag_AddTag_Widget::SLot_BtnSave_Clicked);
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_AddTagFinished, this,
            &UI_SummaryTag_AddTag_Widget::R_AddTagFinished);
}

UI_SummaryTag_AddTag_Widget::~UI_SummaryTag_AddTag_Widget()
{
    delete m_ui;
}

void UI_SummaryTag_AddTag_Widget::InitColorButtons()
{
    for (auto* button : findChildren<UI_SummaryTag_PushButton*>()) {
        bool ok = false;
        // The number follows the four characters of "btn_", so "btn_3" is stored under 3, while a
        // name such as "btn_save" fails the conversion and is left out.
        const int index = button->objectName().mid(4).toInt(&ok);
        if (ok && button->objectName().startsWith(QLatin1String("btn_")))
            m_colorButtons.insert(index, button);
    }
    // Counts from 1 up to the number of buttons, so the numbers in the form have to run from 1
    // without gaps. The lookup uses value() because operator[] would insert missing keys and so
    // move the loop's own limit.
    for (int i = 1; i <= m_colorButtons.size(); ++i) {
        UI_SummaryTag_PushButton* button = m_colorButtons.value(i);
        if (!button)
            continue;
        button->SetColorIndex(i);
        connect(button, &UI_SummaryTag_PushButton::Signal_Clicked, this,
                &UI_SummaryTag_AddTag_Widget::Slot_BtnColor_Clicked);
    }
    // Sets the mark only; m_color keeps the constructor's value until a colour button reports a
    // click.
    if (UI_SummaryTag_PushButton* first = m_colorButtons.value(kFirstColor))
        first->SetSelectedMark(kFirstColor, true);
}

void UI_SummaryTag_AddTag_Widget::Slot_BtnColor_Clicked(int index, QString color)
{
    m_color = color;
    for (int i = 1; i <= m_colorButtons.size(); ++i) {
        if (UI_SummaryTag_PushButton* button = m_colorButtons.value(i))
            button->SetSelectedMark(i, i == index);
    }
}

void UI_SummaryTag_AddTag_Widget::ResetForm()
{
    m_ui->radioBtn_all->setChecked(true);
    m_ui->edit_tagName->clear();
    if (UI_SummaryTag_PushButton* first = m_colorButtons.value(kFirstColor))
        first->Slot_Clicked();
    m_ui->edit_index->setText(QStringLiteral("1"));
    m_ui->edit_describe->clear();
    // An unanswered save of the previous use no longer holds the dialog.
    m_pendingId.clear();
    m_ui->btn_save->setEnabled(true);
}

// Of these codes the picker's InitTagList loads "0" and "1" and passes over "3". With no button
// checked the result is "0".
QString UI_SummaryTag_AddTag_Widget::GetModuleType() const
{
    if (m_ui->radioBtn_all->isChecked())
        return QStringLiteral("0");
    if (m_ui->radioBtn_visitorCard->isChecked())
        return QStringLiteral("1");
    if (m_ui->radioBtn_DialogueRecord->isChecked())
        return QStringLiteral("3");
    return QStringLiteral("0");
}

QString UI_SummaryTag_AddTag_Widget::CheckInput(const QString& name, const QString& sortIndex) const
{
    if (name.isEmpty())
        return QStringLiteral("总结标签名称不能为空。");
    // The index only has to be present. Text that is no number passes, and the picker sorts it as
    // 0.
    if (sortIndex.isEmpty())
        return QStringLiteral("总结标签排序号不能为空。");
    if (UICommonDataModel::GetInstance()->FindSummaryTagByName(name))
        return QStringLiteral("总结标签名称重复。");
    return QString();
}

void UI_SummaryTag_AddTag_Widget::SLot_BtnSave_Clicked()
{
    // Checked as stored: a name of spaces is no name.
    const QString name = m_ui->edit_tagName->text().trimmed();
    const QString sortIndex = m_ui->edit_index->text().trimmed();
    const QString problem = CheckInput(name, sortIndex);
    if (!problem.isEmpty()) {
        ShowTip(problem);
        return;
    }
    UISummarizeInfo tag;
    tag.Title(name);
    tag.Color(m_color);
    tag.SortIndex(sortIndex);
    tag.Content(m_ui->edit_describe->toPlainText().trimmed());
    tag.Type(GetModuleType());
    tag.ParentId(QStringLiteral("0"));
    tag.Id(UtilsHelper::CreateUuid());
    // The id is noted and the button locked before the signal goes out, so that an answer arriving
    // during the emit already finds them set.
    m_pendingId = tag.Id();
    m_ui->btn_save->setEnabled(false);
    CommonSignalController::GetInstance()->EmitAddSummaryTag(tag);
}

void UI_SummaryTag_AddTag_Widget::R_AddTagFinished(QString id, QString uuid)
{
    // The signal comes from a shared controller and also reports tags of other dialogs. Without
    // the empty check, an answer lacking a uuid would match a dialog that waits for nothing.
    if (m_pendingId.isEmpty() || uuid != m_pendingId)
        return;
    m_pendingId.clear();
    m_ui->btn_save->setEnabled(true);
    if (id.isEmpty()) {
        ShowTip(QStringLiteral("总结标签保存失败，请稍后重试。"));
        return;
    }
    close();
}
