#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>


class MFontData;

namespace Ui {
class UIFontWidgetPanel;
}

// One line for editing one of the agent's two chat fonts (type 1 the agent's
// own messages, 2 the visitor's). Each edit announces the bar's record once
// with S_OnFontChanged, which the bus passes on to be saved and applied;
// taking a record from the model only shows it.
class UIFontWidgetPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIFontWidgetPanel(QWidget* parent = nullptr);
    ~UIFontWidgetPanel() override;

    void SetUserType(int type);
    void UpdateObject(QString type, QObject* info) override;

    MFontData* GetFontData() const { return m_fontData; }
    QString LabelText() const;
    QString SizeText() const;

    static constexpr int MinSize = 9;
    static constexpr int MaxSize = 22;

    // The colour the agent picks in the colour dialog; invalid for cancel.
    static QColor AskColor(const QColor& initial);

signals:
    void S_OnFontChanged(MFontData* obj);

private slots:
    void R_UpdateFont(const QFont& font);
    void R_UpdateFontSize(const QString& size);
    void R_OnFontBoldBtnClick();
    void R_OnFontItalicBtnClick();
    void R_OnFontUnderLineBtnClick();
    void R_OnFontColorBtnClick();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    void InitFont(MFontData* data);
    void ShowFont(const QFont& font);
    void EmitFontChanged();

    Ui::UIFontWidgetPanel* m_ui;
    int m_userType = 0;
    MFontData* m_fontData = nullptr;
};
