/*
 * A white-on-image tool button that carries a key given by its owner: SetKey stores it and
 * R_OnClicked turns a click into S_OnExtendClicked with that key, so one slot can tell several
 * such buttons apart.
 */
#include "ExtendToolBtn.h"

ExtendToolBtn::ExtendToolBtn()
    : QToolButton(nullptr)
{
    setStyleSheet(QStringLiteral(
        "QToolButton{border-image: url(:/Resources/Image/toolbtn_normal.png);\tcolor: #ffffff;}\t"
        "QToolButton:hover{border-image: url(:/Resources/Image/chat_top_over.png);\tcolor: #ffffff;}\t"
        "QToolButton:pressed{border-image: url(:/Resources/Image/chat_top_over.png);\tcolor: #ffffff;}"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, &ExtendToolBtn::R_OnClicked);
}

void ExtendToolBtn::SetKey(const QString& key)
{
    m_key = key;
}

QString ExtendToolBtn::GetKey() const
{
    return m_key;
}

void ExtendToolBtn::R_OnClicked()
{
    emit S_OnExtendClicked(m_key);
}
