#pragma once

#include "UITwoPartMenuButton.h"

namespace Ui {
class UIMenuUserStateButton;
}

// The presence button of the merchants picture panel: transparent, no frame.
class UIMenuUserStateButton : public UITwoPartMenuButton
{
    Q_OBJECT
public:
    explicit UIMenuUserStateButton(QWidget* parent = nullptr);
    ~UIMenuUserStateButton() override;

private:
    Ui::UIMenuUserStateButton* m_ui;
};
