#pragma once

#include "IFileAsker.h"
#include "UIFileDialogAsker.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// Answers the programs' file dialogs in place of the agent: the answer gets
// the dialog's parent, caption, start (folder or proposed path) and filter,
// and gives the chosen path ("" for a cancel). A kind of dialog without an
// answer shows the real dialog.
namespace FileAnswers {

using Answer = std::function<QString(QWidget* parent, const QString& caption, const QString& start,
                                     const QString& filter)>;

class Asker : public IFileAsker
{
public:
    QString AskSave(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override
    {
        return save ? save(parent, caption, start, filter) : m_dialogs.AskSave(parent, caption, start, filter);
    }
    QString AskOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override
    {
        return open ? open(parent, caption, start, filter) : m_dialogs.AskOpen(parent, caption, start, filter);
    }

    Answer save;
    Answer open;

private:
    UIFileDialogAsker m_dialogs;
};

inline Asker& Current()
{
    static Asker asker;
    return asker;
}

inline void Install()
{
    Asker& asker = Current();
    IFileAsker::SetInstance(asker.save || asker.open ? &asker : nullptr);
}

// The one answer of the save dialogs in place, for set-ups and tear-downs
// that put it in place and take it away again (nullptr: none).
inline void Save(Answer answer)
{
    Current().save = std::move(answer);
    Install();
}

// The same for the dialogs that ask for a file to open.
inline void Open(Answer answer)
{
    Current().open = std::move(answer);
    Install();
}

} // namespace FileAnswers
