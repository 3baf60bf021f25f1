#pragma once

#include <QWidget>

class QRadioButton;

namespace Ui {
class UIWendelSetting;
}

// The robot assistant's switches of the per-user settings.
class UIWendelSetting : public QWidget
{
    Q_OBJECT
public:
    explicit UIWendelSetting(QWidget* parent = nullptr);
    ~UIWendelSetting() override;

signals:
    void S_Closed();

private slots:
    void R_OnAutoOpenBtnClick();
    void R_OnAutoCloseBtnClick();
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_OnDefaultClick();

private:
    struct Switch
    {
        const char* key;
        QRadioButton* on;
        QRadioButton* off;
    };
    // In the order the keys are saved.
    QList<Switch> Switches() const;
    void LoadValues();
    // Checks the buttons and saves the four keys.
    void Save(const QMap<QString, bool>& values);
    static bool RobotProduct();

    Ui::UIWendelSetting* m_ui;
};
