#pragma once

#include <QMap>
#include <QWidget>

class UI_SummaryTag_PushButton;

namespace Ui {
class UI_SummaryTag_AddTag_WidgetClass;
}

// Creates a summary tag: module, name, palette colour, sort index and
// description. The tag is sent through the bus; the dialog closes once the
// server has taken it and stays with its input when the server refuses it.
class UI_SummaryTag_AddTag_Widget : public QWidget
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_AddTag_Widget(QWidget* parent = nullptr);
    ~UI_SummaryTag_AddTag_Widget() override;

    void ResetForm();
    QString GetModuleType() const;
    QString GetColor() const { return m_color; }
    UI_SummaryTag_PushButton* ColorButton(int index) const { return m_colorButtons.value(index); }
    // The id of the tag sent and not yet answered; empty when none.
    QString PendingId() const { return m_pendingId; }

private slots:
    void Slot_BtnColor_Clicked(int index, QString color);
    void SLot_BtnSave_Clicked();
    void R_AddTagFinished(QString id, QString uuid);

private:
    void InitColorButtons();
    // The first check the input fails, empty when it passes.
    QString CheckInput(const QString& name, const QString& sortIndex) const;

    Ui::UI_SummaryTag_AddTag_WidgetClass* m_ui;
    QString m_color;
    QMap<int, UI_SummaryTag_PushButton*> m_colorButtons;
    QString m_pendingId;
};
