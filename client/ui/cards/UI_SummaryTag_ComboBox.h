#pragma once

#include "SummaryTagItem.h"

#include <QComboBox>
#include <QPointer>
#include <QVector>

class QLabel;
class QPushButton;
class UI_SummaryTag_AddTag_Widget;
class UI_SummaryTag_LineEdit;
class UI_SummaryTag_ListView;
class UISummarizeInfo;

// The visitor card's summary-tag field: a colour chip, a search line and an
// add button over a combo box whose pop-up lists the company's tags for all
// modules or the card, by sort index. Typing narrows the list.
class UI_SummaryTag_ComboBox : public QComboBox
{
    Q_OBJECT

public:
    // The parent must not be null: the add dialog goes to its parent.
    explicit UI_SummaryTag_ComboBox(QWidget* parent);
    ~UI_SummaryTag_ComboBox() override;

    void SetCurrentTagById(const QString& id);
    SummaryTagItem GetCurrentTag() const;

    // Every tag known, the placeholder first.
    QVector<SummaryTagItem> TagList() const { return m_tagList; }
    // The tags whose titles hold every character of text; the no-result row alone when none does.
    QVector<SummaryTagItem> FilterTags(const QString& text) const;
    UI_SummaryTag_ListView* ListView() const { return m_listView; }
    UI_SummaryTag_LineEdit* SearchLine() const { return m_lineEdit; }
    QLabel* ColorChip() const { return m_colorLabel; }
    QPushButton* AddButton() const { return m_addButton; }
    // The dialog that adds a tag, made when first needed.
    UI_SummaryTag_AddTag_Widget* AddTagWidget() const;
    bool IsPopupShown() const { return m_popupShown; }

    static SummaryTagItem PlaceholderItem();
    static SummaryTagItem NoResultItem();
    static SummaryTagItem ItemOf(const UISummarizeInfo* info);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    void showPopup() override;
    void hidePopup() override;

private slots:
    void Slot_CurrentIndexChanged(int index);
    void SLot_TextEdited(QString text);
    void Slot_BtnAddTag_Clicked();
    void R_AddTagFinished(QString id, QString uuid);

private:
    void InitTagList();
    void AddTagSorted(const SummaryTagItem& item);
    void RefreshTagRows(const QVector<SummaryTagItem>& items);
    void ShowRows(const QVector<SummaryTagItem>& items);
    void PlaceChildren();
    void ShowChipColor(const QString& color);
    void EditOnKeyRelease(QKeyEvent* event);

    bool m_popupShown = false;
    QString m_currentColor;
    QString m_currentName;
    QString m_currentId;
    QLabel* m_colorLabel;
    UI_SummaryTag_LineEdit* m_lineEdit;
    QPushButton* m_addButton;
    UI_SummaryTag_ListView* m_listView;
    QPointer<QWidget> m_addTagParent;
    mutable QPointer<UI_SummaryTag_AddTag_Widget> m_addTagWidget;
    QVector<SummaryTagItem> m_tagList;
};
