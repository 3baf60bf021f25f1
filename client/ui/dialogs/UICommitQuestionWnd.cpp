/*
 * Takes the question and answer from their fields when the commit button is clicked and hands them
 * out by signal.
 */
#include "UICommitQuestionWnd.h"

#include "ui_UICommitQuestionWnd.h"

UICommitQuestionWnd::UICommitQuestionWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UICommitQuestionWnd)
{
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    m_ui->setupUi(this);
    connect(m_ui->m_commitBtn, &QPushButton::clicked, this, &UICommitQuestionWnd::R_OnCommitQuestionBtnClick);
}

UICommitQuestionWnd::~UICommitQuestionWnd()
{
    delete m_ui;
}

void UICommitQuestionWnd::R_OnCommitQuestionBtnClick()
{
    const QString question = m_ui->m_questionTextEdit->toPlainText().trimmed();
    const QString answer = m_ui->m_answer_textEdit->toPlainText().trimmed();
    // The texts go out before S_Closed, so the opener has them before the frame closes. A blank
    // field is sent as an empty string.
    emit S_CommitQuestion(question, answer);
    emit S_Closed();
}
