#pragma once

#include <QDialog>

namespace Ui {
class UIMessageBox;
}

// Modal prompt with OK and, for questions, Cancel. The answer comes only
// through S_ResultOK; closing by the title bar or Escape answers nothing.
class UIMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit UIMessageBox(QWidget* parent = nullptr);
    ~UIMessageBox() override;

    void SetContent(const QString& text);
    QString Content() const;
    void SetCancelBtnVisible(bool visible);

    // Asks a question with OK and Cancel, modally; the answer goes to the slot.
    template <class Receiver>
    static void Ask(const QString& title, const QString& text, Receiver* receiver, void (Receiver::*slot)(bool))
    {
        auto* box = new UIMessageBox();
        box->setWindowTitle(title);
        box->SetContent(text);
        box->SetCancelBtnVisible(true);
        connect(box, &UIMessageBox::S_ResultOK, receiver, slot);
        box->exec();
    }

signals:
    void S_ResultOK(bool ok);

public slots:
    void R_OKClicked();
    void R_CancelClicked();

protected:
    // Takes the keyboard focus on its OK button when shown; without a window
    // manager it shows a title bar of its own with a close button.
    void showEvent(QShowEvent* event) override;
    // Return and Enter answer with the focused button (OK unless Cancel has it).
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::UIMessageBox* m_ui;
};
