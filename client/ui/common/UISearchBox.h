#pragma once

#include "UICompletingLineEdit.h"

// Completes from the company's colleagues (by name or id) and remembers the
// id of the colleague last picked.
class UISearchBox : public UICompletingLineEdit
{
    Q_OBJECT

public:
    explicit UISearchBox(QWidget* parent = nullptr);

    QString GetSelectedKey() const { return m_selectedKey; }

protected:
    void FillCandidates(const QString& text) override;
    QString TakeCandidate(const QModelIndex& index) override;

private:
    QString m_selectedKey;
};
