#pragma once

#include <QWidget>

#include "UICommonWordInfo.h"

namespace Ui {
class UIAddCommonWordDir;
}

// Makes a new folder, to go under the selected folder or at the top.
class UIAddCommonWordDir : public QWidget
{
    Q_OBJECT
public:
    explicit UIAddCommonWordDir(QWidget* parent = nullptr);
    ~UIAddCommonWordDir() override;

signals:
    void S_AddCommonWordDir(UICommonWordInfo* info, bool isTopLevel);

private slots:
    void R_OnAddDirBtnClick();

private:
    Ui::UIAddCommonWordDir* m_ui;
};
