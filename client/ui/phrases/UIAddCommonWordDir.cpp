/*
 * Turns a typed folder name into a folder record with a fresh id, emits it, queues the record for
 * freeing and closes, which also deletes the dialog.
 */
#include "UIAddCommonWordDir.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include "ui_UIAddCommonWordDir.h"

UIAddCommonWordDir::UIAddCommonWordDir(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIAddCommonWordDir)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->m_addBtn, &QToolButton::clicked, this, &UIAddCommonWordDir::R_OnAddDirBtnClick);
}

UIAddCommonWordDir::~UIAddCommonWordDir()
{
    delete m_ui;
}

void UIAddCommonWordDir::R_OnAddDirBtnClick()
{
    const QString name = m_ui->m_lineEdit->text().trimmed();
    DbUiCommonWordService* store = DbUiService::GetInstance()->CommonWordService();
    UICommonWordInfo* info = store->CreateInfo(nullptr);
    info->Title(name);
    info->IsDir(true);
    info->Id(UtilsHelper::CreateUuid());
    // The flag is the button's opposite: current folder checked gives false, so the new folder
    // goes under the selected one; unchecked gives true, the top level.
    emit S_AddCommonWordDir(info, !m_ui->m_currentDirRBtn->isChecked());
    store->LazyFreeObj(info);
    close();
}
