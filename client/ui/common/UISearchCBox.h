#pragma once

#include "UICompletingLineEdit.h"

#include <QList>

class CommInfo;

// Completes from a list of choices ("itemName", "id") handed to it once.
class UISearchCBox : public UICompletingLineEdit
{
    Q_OBJECT

public:
    explicit UISearchCBox(QWidget* parent = nullptr);
    ~UISearchCBox() override;

    // Appends copies; the caller keeps its own list.
    void SetItemList(const QList<CommInfo*>& list);
    void SetText(const QString& text);

protected:
    void FillCandidates(const QString& text) override;
    QString TakeCandidate(const QModelIndex& index) override;
    void ApplyCandidateText(const QString& text) override;

private:
    QList<CommInfo*> m_itemList;
};
