/*
 * Takes in one new phrase and hands it on as a record. The add button trims the three fields,
 * fills a fresh record with them and a new id, queues it for a later free, emits it and closes. A
 * hot key may also come from a capture window, which answers through R_OnAddHotKey. Receivers must
 * copy what they want to keep, as the record stays the store's to free.
 */
#include "UIAddCommonWord.h"

#include "UIHotkeyWnd.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include "ui_UIAddCommonWord.h"

UIAddCommonWord::UIAddCommonWord(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIAddCommonWord)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    // Closing also deletes the dialog, so close() has to stay the last step of the add slot.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->m_addBtn, &QToolButton::clicked, this, &UIAddCommonWord::R_OnAddCommonWordBtnClick);
    connect(m_ui->m_retrySettingBtn, &QToolButton::clicked, this, &UIAddCommonWord::R_OnRetrySettingBtnClick);
}

UIAddCommonWord::~UIAddCommonWord()
{
    delete m_ui;
}

void UIAddCommonWord::R_OnAddCommonWordBtnClick()
{
    const QString title = m_ui->m_titleLineEdit->text().trimmed();
    const QString hotKey = m_ui->m_hotkeyLineEdit->text().trimmed();
    const QString content = m_ui->m_contentTextEdit->toPlainText().trimmed();
    const QString id = UtilsHelper::CreateUuid();
    DbUiCommonWordService* store = DbUiService::GetInstance()->CommonWordService();
    UICommonWordInfo* info = store->CreateInfo(nullptr);
    info->Content(content);
    info->Id(id);
    info->Title(title);
    info->HotKey(hotKey);
    info->IsDir(false);
    // Receivers may still read it a while after the signal.
    store->LazyFreeObj(info);
    emit S_OnAddCommonWord(info);
    close();
}

void UIAddCommonWord::R_OnRetrySettingBtnClick()
{
    auto* capture = new UIHotkeyWnd();
    connect(capture, &UIHotkeyWnd::S_AddHotKey, this, &UIAddCommonWord::R_OnAddHotKey);
    capture->show();
}

void UIAddCommonWord::R_OnAddHotKey(QString key)
{
    m_ui->m_hotkeyLineEdit->setText(key);
}
