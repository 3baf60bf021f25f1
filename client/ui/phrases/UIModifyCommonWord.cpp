/*
 * Edits a copy of a phrase record: SetCommonWordInfo fills the fields from it, and the modify
 * button writes them back, trimmed, and emits it. A hot key captured in a UIHotkeyWnd goes into
 * its field first and reaches the record only with that button.
 */
#include "UIModifyCommonWord.h"

#include "UIHotkeyWnd.h"

#include "UICommonWordInfo.h"

#include "ui_UIModifyCommonWord.h"

UIModifyCommonWord::UIModifyCommonWord(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIModifyCommonWord)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->m_modifyBtn, &QToolButton::clicked, this, &UIModifyCommonWord::R_OnModifyBtnClick);
    connect(m_ui->m_retrySettingBtn, &QToolButton::clicked, this, &UIModifyCommonWord::R_OnRetrySettingBtnClick);
}

UIModifyCommonWord::~UIModifyCommonWord()
{
    delete m_info;
    delete m_ui;
}

void UIModifyCommonWord::SetCommonWordInfo(UICommonWordInfo* info)
{
    delete m_info;
    m_info = new UICommonWordInfo(info);
    m_ui->m_titleLineEdit->setText(m_info->Title());
    m_ui->m_hotkeyLineEdit->setText(m_info->HotKey());
    m_ui->m_contentTextEdit->setPlainText(m_info->Content());
}

void UIModifyCommonWord::R_OnModifyBtnClick()
{
    // Without a record set before, the fields go into a fresh one.
    if (!m_info)
        m_info = new UICommonWordInfo;
    m_info->Content(m_ui->m_contentTextEdit->toPlainText().trimmed());
    m_info->Title(m_ui->m_titleLineEdit->text().trimmed());
    m_info->HotKey(m_ui->m_hotkeyLineEdit->text().trimmed());
    // The record stays owned by this window and goes with it, so a receiver must copy what it
    // keeps.
    emit S_OnModifyCommonWord(m_info);
    close();
}

void UIModifyCommonWord::R_OnRetrySettingBtnClick()
{
    // Has no parent and deletes itself when closed.
    auto* capture = new UIHotkeyWnd();
    connect(capture, &UIHotkeyWnd::S_AddHotKey, this, &UIModifyCommonWord::R_OnAddHotKey);
    capture->show();
}

void UIModifyCommonWord::R_OnAddHotKey(QString key)
{
    m_ui->m_hotkeyLineEdit->setText(key);
}
