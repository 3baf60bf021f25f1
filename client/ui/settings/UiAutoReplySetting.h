#pragma once

#include <QWidget>

class UIAutoReplyFields;

namespace Ui {
class UiAutoReplySetting;
}

// The agent's automatic replies: the greeting on connection and the replies
// after a silence of the agent or of the visitor. Hosted in the apply frame.
class UiAutoReplySetting : public QWidget
{
    Q_OBJECT
public:
    explicit UiAutoReplySetting(QWidget* parent = nullptr);
    ~UiAutoReplySetting() override;

    void LoadSetting();
    void SaveSetting();

signals:
    void S_SetConnect(QWidget* frame);

private slots:
    void R_ClickSave();
    void R_ClickApply();
    void R_SetConnect(QWidget* frame);
    void R_OnMaxLength();

private:
    Ui::UiAutoReplySetting* m_ui;
    UIAutoReplyFields* m_fields = nullptr;
};
