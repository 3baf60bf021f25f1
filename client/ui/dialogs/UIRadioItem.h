#pragma once

#include <QWidget>

namespace Ui {
class UIRadioItem;
}

// A tree row with a radio button, an optional icon and a text. The owning
// dialog keeps one choice by broadcasting the chosen id to every row.
class UIRadioItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIRadioItem(QWidget* parent = nullptr);
    ~UIRadioItem() override;

    void SetChecked(bool checked);
    bool IsChecked() const;
    void SetIconStyle(const QString& style);
    QString GetIconStyle() const { return m_iconStyle; }
    bool IsIconShown() const;
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    void SetId(const QString& id);
    QString GetId() const { return m_id; }
    // Clicks the radio button as the agent would.
    void ClickRadio();

signals:
    void S_RadioItemClicked(QString id);

public slots:
    void R_ItemClicked(QString id);
    void R_RadioBtnClicked();

private:
    Ui::UIRadioItem* m_ui;
    QString m_iconStyle;
    QString m_text;
    QString m_id;
};
