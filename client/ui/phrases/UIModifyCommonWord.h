#pragma once

#include <QWidget>

#include "UICommonWordInfo.h"

namespace Ui {
class UIModifyCommonWord;
}

// Changes title, hot key and content of a phrase; emits its own copy of the
// record and closes.
class UIModifyCommonWord : public QWidget
{
    Q_OBJECT
public:
    explicit UIModifyCommonWord(QWidget* parent = nullptr);
    ~UIModifyCommonWord() override;

    // Keeps a deep copy; call before show().
    void SetCommonWordInfo(UICommonWordInfo* info);

signals:
    void S_OnModifyCommonWord(UICommonWordInfo* info);

private slots:
    void R_OnModifyBtnClick();
    void R_OnRetrySettingBtnClick();
    void R_OnAddHotKey(QString key);

private:
    Ui::UIModifyCommonWord* m_ui;
    UICommonWordInfo* m_info = nullptr;
};
