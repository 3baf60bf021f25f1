#pragma once

#include <QValidator>

#include <functional>

// Refuses an edit of a line box before the box takes it, the box keeping its
// text, cursor, selection and undo steps, when the check says no.
class UIMaskedLineGuard : public QValidator
{
    Q_OBJECT

public:
    // text and cursor as they would be after the edit.
    using Check = std::function<bool(const QString& text, int cursor)>;
    UIMaskedLineGuard(Check check, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    Check m_check;
};
