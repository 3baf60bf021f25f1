#pragma once

#include "UITwoPartMenuButton.h"

namespace Ui {
class UIWSMenuButton;
}

// The merchants chat-list switch: white text on the edition's button image.
class UIWSMenuButton : public UITwoPartMenuButton
{
    Q_OBJECT
public:
    explicit UIWSMenuButton(QWidget* parent = nullptr);
    ~UIWSMenuButton() override;

private:
    Ui::UIWSMenuButton* m_ui;
};
