#pragma once

#include <QMap>
#include <QString>

class QCheckBox;
class QLineEdit;
class QTextEdit;

// The automatic-reply controls shared by the reply dialog and the chat tips
// page: both forms name them alike, so either form can be handed in.
class UIAutoReplyFields
{
public:
    template <class Form>
    explicit UIAutoReplyFields(Form* form)
        : m_autoReply(form->m_autoReplyCBox)
        , m_customerTime(form->m_customerStepTime)
        , m_visitorTime(form->m_visitorStepTime)
        , m_greeting(form->m_startChatMessage)
        , m_customerMessage(form->m_customerTimeOutMessage)
        , m_visitorMessage(form->m_visitorTimeOutMessage)
    {
        Init();
    }

    void Load();
    // Whether any control differs from what Load would show now.
    bool IsChanged() const;
    // Stores the six values; true when the settings file was written.
    bool Save() const;
    QList<QTextEdit*> TextBoxes() const;

private:
    void Init();
    QMap<QString, QString> Values() const;

    QCheckBox* m_autoReply;
    QLineEdit* m_customerTime;
    QLineEdit* m_visitorTime;
    QTextEdit* m_greeting;
    QTextEdit* m_customerMessage;
    QTextEdit* m_visitorMessage;
};
