/*
 * Keeps an on/off flag of its own, apart from QAbstractButton's checked state, and derives the
 * style sheet from it, the disabled style coming first.
 */
#include "SwitchButton.h"

#include "GlobalConstants.h"

SwitchButton::SwitchButton(QWidget* parent)
    : QToolButton(parent)
    , m_onStyle(GlobalConst::SwitchBtnSelectedStyle)
    , m_offStyle(GlobalConst::SwitchBtnNormalStyle)
    , m_disabledStyle(GlobalConst::SwitchBtnNoStyle)
{
    connect(this, &QToolButton::clicked, this, &SwitchButton::R_clicked);
    RefreshStyle();
}

void SwitchButton::RefreshStyle()
{
    if (!m_switchEnabled)
        setStyleSheet(m_disabledStyle);
    else
        setStyleSheet(m_state ? m_onStyle : m_offStyle);
}

void SwitchButton::SetChecked(bool on)
{
    m_state = on;
    RefreshStyle();
}

void SwitchButton::Toggle()
{
    SetChecked(!m_state);
}

void SwitchButton::SetSwitchEnabled(bool enabled)
{
    m_switchEnabled = enabled;
    setEnabled(enabled);
    // Enabling starts from off; disabling leaves the flag as it was.
    if (enabled)
        m_state = false;
    RefreshStyle();
}

void SwitchButton::R_clicked()
{
    // Sent first, so a directly connected handler may flip the state before S_Clicked.
    emit S_CheckChange(m_state);
    emit S_Clicked();
}
