#pragma once

#include "UITwoPartMenuButton.h"

namespace Ui {
class UIMenuButton;
}

// The general two-part button: grey tool-button parts on a thin frame.
class UIMenuButton : public UITwoPartMenuButton
{
    Q_OBJECT
public:
    explicit UIMenuButton(QWidget* parent = nullptr);
    ~UIMenuButton() override;

private:
    Ui::UIMenuButton* m_ui;
};
