/*
 * Edits the title in a copy of a folder's record and emits that copy when the modify button is
 * clicked; the other fields stay as they were copied.
 */
#include "UIModifyCommonWordDir.h"

#include "UICommonWordInfo.h"

#include "ui_UIModifyCommonWordDir.h"

UIModifyCommonWordDir::UIModifyCommonWordDir(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIModifyCommonWordDir)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->m_modifyBtn, &QToolButton::clicked, this, &UIModifyCommonWordDir::R_OnModifyBtnClick);
}

UIModifyCommonWordDir::~UIModifyCommonWordDir()
{
    delete m_info;
    delete m_ui;
}

void UIModifyCommonWordDir::SetCommonWordInfo(UICommonWordInfo* info)
{
    delete m_info;
    m_info = new UICommonWordInfo(info);
    m_ui->m_lineEdit->setText(m_info->Title());
}

void UIModifyCommonWordDir::R_OnModifyBtnClick()
{
    if (!m_info)
        m_info = new UICommonWordInfo;
    m_info->Title(m_ui->m_lineEdit->text().trimmed());
    // The pointer is valid only while this window lives: the destructor deletes the record, so
    // receivers copy what they need.
    emit S_OnModifyCommonWord(m_info);
    close();
}
