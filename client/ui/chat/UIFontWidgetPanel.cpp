/*
 * Keeps its own copy of a font record in step with the combo boxes and the style buttons. A record
 * arrives through UpdateObject, is copied if its type matches the bar's, and is shown with the
 * combos' signals blocked. An edit goes the other way: the slot changes the copy and emits a
 * pointer to it. SetUserType has to come before the first record, since a record of another type
 * is dropped.
 */
#include "UIFontWidgetPanel.h"
#include "ObserverCommands.h"
#include "ui_UIFontWidgetPanel.h"

#include "CommonSignalController.h"
#include "MFontData.h"

#include <QColorDialog>
#include <QSignalBlocker>

UIFontWidgetPanel::UIFontWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIFontWidgetPanel)
{
    m_ui->setupUi(this);
    using P = UIFontWidgetPanel;
    connect(this, &P::S_OnFontChanged, CommonSignalController::GetInstance(), &CommonSignalController::S_OnFontChanged);
    connect(m_ui->m_fontCombo, &QFontComboBox::currentFontChanged, this, &P::R_UpdateFont);
    // The slot takes the size as text, so the index is looked up first. Index -1 gives an empty
    // string, which R_UpdateFontSize rejects.
    connect(m_ui->m_sizeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { R_UpdateFontSize(m_ui->m_sizeCombo->itemText(index)); });
    connect(m_ui->m_fontBoldBtn, &QToolButton::clicked, this, &P::R_OnFontBoldBtnClick);
    connect(m_ui->m_fontItalicBtn, &QToolButton::clicked, this, &P::R_OnFontItalicBtnClick);
    connect(m_ui->m_fontUnderLineBtn, &QToolButton::clicked, this, &P::R_OnFontUnderLineBtnClick);
    connect(m_ui->m_fontColorBtn, &QToolButton::clicked, this, &P::R_OnFontColorBtnClick);
}

UIFontWidgetPanel::~UIFontWidgetPanel()
{
    delete m_fontData;
    delete m_ui;
}

void UIFontWidgetPanel::SetUserType(int type)
{
    // The unique connection keeps a second call from connecting the slot twice.
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIFontWidgetPanel::R_CurrentTabPageChanged, Qt::UniqueConnection);
    m_userType = type;
    if (type == 2)
        m_ui->m_fontTypeLabel->setText(QStringLiteral("访客字体："));
    else if (type == 1)
        m_ui->m_fontTypeLabel->setText(QStringLiteral("客服字体："));
}

QString UIFontWidgetPanel::LabelText() const
{
    return m_ui->m_fontTypeLabel->text();
}

QString UIFontWidgetPanel::SizeText() const
{
    return m_ui->m_sizeCombo->currentText();
}

void UIFontWidgetPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIFontWidgetPanel::UpdateObject(QString type, QObject* info)
{
    if (ObserverCmd::Is(type, ObserverCmd::InitFont))
        InitFont(qobject_cast<MFontData*>(info));
}

void UIFontWidgetPanel::InitFont(MFontData* data)
{
    if (!data || data->GetFontType() != m_userType)
        return;
    // The bar owns its copy. Pointers handed out earlier by GetFontData or S_OnFontChanged are no
    // longer valid after this.
    delete m_fontData;
    m_fontData = new MFontData(*data);
    // A size the list lacks shows as the nearest one it has, and the bar's
    // record follows what it shows; nothing is saved until the agent edits.
    const int size = qBound(MinSize, m_fontData->GetFont().pointSize(), MaxSize);
    // 30 becomes 22 and 6 becomes 9; a font sized in pixels reports -1 and becomes 9 too.
    m_fontData->SetPointSize(size);
    ShowFont(m_fontData->GetFont());
}

void UIFontWidgetPanel::ShowFont(const QFont& font)
{
    // Without the blockers, filling the combos would run the edit slots and announce a change the
    // agent did not make.
    const QSignalBlocker fontBlock(m_ui->m_fontCombo);
    const QSignalBlocker sizeBlock(m_ui->m_sizeCombo);
    m_ui->m_fontCombo->setCurrentFont(font);
    m_ui->m_sizeCombo->setCurrentIndex(m_ui->m_sizeCombo->findText(QString::number(font.pointSize())));
    m_ui->m_fontBoldBtn->SetChecked(font.bold());
    m_ui->m_fontItalicBtn->SetChecked(font.italic());
    m_ui->m_fontUnderLineBtn->SetChecked(font.underline());
}

void UIFontWidgetPanel::EmitFontChanged()
{
    // Receivers get the bar's own record, which is deleted with the bar or when the next record is
    // taken.
    emit S_OnFontChanged(m_fontData);
}

// Edits before the bar has a record of its type change nothing.

void UIFontWidgetPanel::R_UpdateFont(const QFont& font)
{
    if (!m_fontData)
        return;
    m_fontData->SetFamily(font.family());
    EmitFontChanged();
}

void UIFontWidgetPanel::R_UpdateFontSize(const QString& size)
{
    bool ok = false;
    const int points = size.toInt(&ok);
    if (!m_fontData || !ok)
        return;
    m_fontData->SetPointSize(points);
    EmitFontChanged();
}

void UIFontWidgetPanel::R_OnFontBoldBtnClick()
{
    if (!m_fontData)
        return;
    // The toggle comes first, because the record takes the button's new state.
    m_ui->m_fontBoldBtn->Toggle();
    m_fontData->SetBold(m_ui->m_fontBoldBtn->IsChecked());
    EmitFontChanged();
}

void UIFontWidgetPanel::R_OnFontItalicBtnClick()
{
    if (!m_fontData)
        return;
    m_ui->m_fontItalicBtn->Toggle();
    m_fontData->SetItalic(m_ui->m_fontItalicBtn->IsChecked());
    EmitFontChanged();
}

void UIFontWidgetPanel::R_OnFontUnderLineBtnClick()
{
    if (!m_fontData)
        return;
    m_ui->m_fontUnderLineBtn->Toggle();
    m_fontData->SetUnderline(m_ui->m_fontUnderLineBtn->IsChecked());
    EmitFontChanged();
}

QColor UIFontWidgetPanel::AskColor(const QColor& initial)
{
    return QColorDialog::getColor(initial);
}

void UIFontWidgetPanel::R_OnFontColorBtnClick()
{
    if (!m_fontData)
        return;
    const QColor initial = m_fontData->GetColor();
    const QColor chosen = AskColor(initial);
    // After a cancelled dialog the record stays as it is and nothing is announced.
    if (!chosen.isValid())
        return;
    m_fontData->SetColor(chosen);
    EmitFontChanged();
}

