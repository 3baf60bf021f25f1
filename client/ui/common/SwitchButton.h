#pragma once

#include <QString>
#include <QToolButton>

// A tool button that shows an on/off state by swapping style sheets. A click
// does not flip the state: the owner does, in its handler, so S_CheckChange
// carries the state before the click.
class SwitchButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SwitchButton(QWidget* parent = nullptr);

    void SetCheckedStyle(const QString& style) { m_onStyle = style; }
    void SetUncheckedStyle(const QString& style) { m_offStyle = style; }
    void RefreshStyle();
    void SetChecked(bool on);
    void Toggle();
    bool IsChecked() const { return m_state; }
    void SetSwitchEnabled(bool enabled);

signals:
    void S_CheckChange(bool isChecked);
    void S_Clicked();

public slots:
    void R_clicked();

private:
    bool m_state = false;
    QString m_onStyle;
    QString m_offStyle;
    QString m_disabledStyle;
    bool m_switchEnabled = true;
};
