#pragma once

#include <QWidget>

#include "UICommonWordInfo.h"

namespace Ui {
class UIAddCommonWord;
}

// Makes a new phrase with title, hot key and content; emits it and closes.
// The receiver places and stores it.
class UIAddCommonWord : public QWidget
{
    Q_OBJECT
public:
    explicit UIAddCommonWord(QWidget* parent = nullptr);
    ~UIAddCommonWord() override;


signals:
    void S_OnAddCommonWord(UICommonWordInfo* info);

private slots:
    void R_OnAddCommonWordBtnClick();
    void R_OnRetrySettingBtnClick();
    void R_OnAddHotKey(QString key);

private:
    Ui::UIAddCommonWord* m_ui;

};
