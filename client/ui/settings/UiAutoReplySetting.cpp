/*
 * Lets the user edit automatic reply texts, leaving loading and saving to UIAutoReplyFields and
 * taking its save commands from the surrounding apply frame.
 */
#include "UiAutoReplySetting.h"
#include "ui_UiAutoReplySetting.h"

#include "UIAutoReplyFields.h"
#include "UITextLimiter.h"
#include "UiCommonApplyWidget.h"

UiAutoReplySetting::UiAutoReplySetting(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UiAutoReplySetting)
{
    m_ui->setupUi(this);
    m_fields = new UIAutoReplyFields(m_ui);
    LoadSetting();
}

UiAutoReplySetting::~UiAutoReplySetting()
{
    // The fields object was given m_ui, so it goes before the form does.
    delete m_fields;
    delete m_ui;
}

void UiAutoReplySetting::LoadSetting()
{
    connect(this, &UiAutoReplySetting::S_SetConnect, this, &UiAutoReplySetting::R_SetConnect);
    // Connected before Load, so that an overlong text put in by loading is cut too.
    for (QTextEdit* box : m_fields->TextBoxes())
        connect(box, &QTextEdit::textChanged, this, &UiAutoReplySetting::R_OnMaxLength);
    m_fields->Load();
}

void UiAutoReplySetting::SaveSetting()
{
    m_fields->Save();
}

void UiAutoReplySetting::R_ClickSave()
{
    SaveSetting();
}

void UiAutoReplySetting::R_ClickApply()
{
    SaveSetting();
}

void UiAutoReplySetting::R_SetConnect(QWidget* frame)
{
    auto* applyFrame = qobject_cast<UiCommonApplyWidget*>(frame);
    if (!applyFrame)
        return;
    connect(applyFrame, &UiCommonApplyWidget::S_ClickSave, this, &UiAutoReplySetting::R_ClickSave);
    connect(applyFrame, &UiCommonApplyWidget::S_ClickApply, this, &UiAutoReplySetting::R_ClickApply);
}

void UiAutoReplySetting::R_OnMaxLength()
{
    // A cut sets the text and so emits textChanged again; that nested call finds at most 100
    // characters and ends there.
    UITextLimiter::Cut(qobject_cast<QTextEdit*>(sender()));
}
