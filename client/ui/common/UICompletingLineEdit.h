#pragma once

#include <QLineEdit>
#include <QModelIndex>
#include <QPointer>
#include <QString>

class QListView;
class QStandardItemModel;

// A line edit that opens a list of candidates under itself while the user
// types and takes the chosen one's text. Subclasses say where the
// candidates come from and what taking one means.
class UICompletingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UICompletingLineEdit(QWidget* parent = nullptr);
    ~UICompletingLineEdit() override;

    QListView* Popup() const { return m_popup; }
    // The popup's height for that many candidates: their rows, up to a few, and its frame.
    int PopupHeightFor(int rows) const;
    QStandardItemModel* PopupModel() const { return m_model; }

public slots:
    void SetSearchKey(QString text);
    void CompleteText(QModelIndex index);

protected:
    // Appends one row per candidate matching the text (a case-sensitive substring test).
    virtual void FillCandidates(const QString& text) = 0;
    // The text a candidate gives the box; an invalid index gives an empty text.
    virtual QString TakeCandidate(const QModelIndex& index) = 0;
    // Sets the text and closes the popup, whatever setting the text reopened.
    virtual void ApplyCandidateText(const QString& text);

    void AddCandidate(const QString& name, const QString& id);
    void HidePopup();

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MoveCurrentRow(int step);
    void PlacePopup();

    QListView* m_popup;
    QStandardItemModel* m_model;
};
