/*
 * Moves filter values between a CommInfo and a window's controls. Bind supplies the controls,
 * SetFilterInfo fills them, and OK collects them into a new CommInfo that the derived window
 * announces.
 */
#include "UIMonitorFilterWndBase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

UIMonitorFilterWndBase::UIMonitorFilterWndBase(QWidget* parent)
    : QWidget(parent)
{
}

void UIMonitorFilterWndBase::Bind(QAbstractButton* ok, QAbstractButton* cancel, QCheckBox* saveBox, TextFields fields)
{
    // Nothing checks this pointer later, so Bind must run before SetFilterInfo or a click on OK.
    m_saveBox = saveBox;
    m_fields = std::move(fields);
    connect(ok, &QAbstractButton::clicked, this, &UIMonitorFilterWndBase::R_OnOkClick);
    connect(cancel, &QAbstractButton::clicked, this, &UIMonitorFilterWndBase::R_OnCancelClick);
}

void UIMonitorFilterWndBase::ShowChoices(const CommInfo&) {}

void UIMonitorFilterWndBase::ReadChoices(CommInfo&) const {}

void UIMonitorFilterWndBase::SetFilterInfo(bool isSave, CommInfo info)
{
    m_saveBox->setChecked(isSave);
    ShowChoices(info);
    for (const auto& [key, edit] : m_fields)
        edit->setText(info.GetValueByKey(key));
}

void UIMonitorFilterWndBase::R_OnOkClick()
{
    CommInfo info;
    ReadChoices(info);
    // Texts are written after the choices, so a text wins if both use one key.
    for (const auto& [key, edit] : m_fields)
        info.SetValueByKey(key, edit->text().trimmed());
    const bool isSave = m_saveBox->isChecked();
    info.SetValueByKey(QStringLiteral("isSave"), isSave ? QStringLiteral("1") : QStringLiteral("0"));
    // Announced before S_Closed, so the filter is out before a listener closes the window.
    AnnounceFilter(isSave, info);
    emit S_Closed();
}

void UIMonitorFilterWndBase::R_OnCancelClick()
{
    emit S_Closed();
}
