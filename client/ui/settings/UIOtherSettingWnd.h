#pragma once

#include <QList>
#include <QWidget>

class CommInfo;
class QLineEdit;
class QRadioButton;

namespace Ui {
class UIOtherSettingWnd;
}

// The other per-user options: silent visitors, number capture, monitor size,
// chat clearing, card prompts, queue reminder, aliases, phrase double-click
// and the default days of a visitor block.
class UIOtherSettingWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIOtherSettingWnd(QWidget* parent = nullptr);
    ~UIOtherSettingWnd() override;

signals:
    void S_Closed();

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_OnDefaultClick();

private:
    // A yes/no question; stored "1" for on, "0" for off.
    struct Question
    {
        const char* key;
        QRadioButton* on;
        QRadioButton* off;
        bool onUnlessZero; // only "0" shows off
    };
    struct MonitorChoice
    {
        QRadioButton* button;
        const char* value;
    };
    QList<Question> Questions() const;
    QList<MonitorChoice> MonitorChoices() const;
    void LoadValues(const CommInfo& settings);
    void Store(const QMap<QString, QString>& values);

    Ui::UIOtherSettingWnd* m_ui;
};
