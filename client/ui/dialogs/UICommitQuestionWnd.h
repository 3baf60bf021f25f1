#pragma once

#include <QWidget>

namespace Ui {
class UICommitQuestionWnd;
}

// Collects a question and its answer to teach the robot; its opener sends
// them. Shown inside a frame, which closes on S_Closed.
class UICommitQuestionWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UICommitQuestionWnd(QWidget* parent = nullptr);
    ~UICommitQuestionWnd() override;

signals:
    void S_CommitQuestion(QString question, QString answer);
    void S_Closed();

private slots:
    void R_OnCommitQuestionBtnClick();

private:
    Ui::UICommitQuestionWnd* m_ui;
};
