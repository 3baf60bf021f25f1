#pragma once

#include <QWidget>

#include "UICommonWordInfo.h"

namespace Ui {
class UIModifyCommonWordDir;
}

// Renames a folder; emits its own copy of the record and closes.
class UIModifyCommonWordDir : public QWidget
{
    Q_OBJECT
public:
    explicit UIModifyCommonWordDir(QWidget* parent = nullptr);
    ~UIModifyCommonWordDir() override;

    // Keeps a deep copy; call before show().
    void SetCommonWordInfo(UICommonWordInfo* info);

signals:
    void S_OnModifyCommonWord(UICommonWordInfo* info);

private slots:
    void R_OnModifyBtnClick();

private:
    Ui::UIModifyCommonWordDir* m_ui;
    UICommonWordInfo* m_info = nullptr;
};
