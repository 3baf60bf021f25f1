#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class CommInfo;
class QComboBox;
class MCardColData;
class UIMaskedEditText;

namespace Ui {
class UICardItemData;
class UICardLinePage;
class UICardChoicePage;
class UICardTextPage;
class UICardDateTimePage;
class UICardSearchPage;
class UICardTagPage;
}

// One row of the visitor card panel: the column's caption and the one editor
// that suits the column, behind set, get and clear.
class UICardItemData : public QWidget
{
    Q_OBJECT

public:
    // The editor the row shows, after its column's type.
    enum Page
    {
        PageLine = 0,
        PageChoice = 1,
        PageText = 2,
        PageDateTime = 3,
        PageSearch = 4,
        PageTag = 5,
    };

    explicit UICardItemData(QWidget* parent = nullptr);
    ~UICardItemData() override;

    void SetColData(MCardColData* column);

    QString GetColType() const { return m_colType; }
    void SetColType(const QString& value) { m_colType = value; }
    QString GetId() const { return m_id; }
    void SetId(const QString& value) { m_id = value; }
    QString GetColName() const { return m_colName; }
    void SetColName(const QString& value) { m_colName = value; }
    QString GetSelfText() const { return m_selfText; }
    void SetSelfText(const QString& value) { m_selfText = value; }
    int GetSortIndex() const { return m_sortIndex; }
    void SetSortIndex(int value) { m_sortIndex = value; }
    QList<CommInfo*> GetItemList() const { return m_itemList; }
    void SetItemList(const QList<CommInfo*>& list);
    void AddItem(CommInfo* item);

    QString GetValue() const;
    void SetValue(const QString& value);
    void ClearValue();
    void UpdateEditorWidth();

    int CurrentPage() const;

protected:
    // The editor keeps to the row's width whenever the row is laid out.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsSex() const { return m_colName == QLatin1String("sex"); }
    void ChoosePage();
    template <typename Form>
    void ShowPage(std::unique_ptr<Form>& form, int page);
    QComboBox* ShowChoicePage();
    QWidget* Editor() const;
    void FillChoices(bool withData);
    void SetChoice(const QString& value);
    void SetTag(const QString& id);
    void SetDateTime(const QString& value);
    static void SelectOrKeep(QComboBox* combo, int found, const QString& value, int& stray);
    static void DropStray(QComboBox* combo, int& stray);

    Ui::UICardItemData* m_ui;
    // Only the page of the column's type is made; -1 before the column is set.
    std::unique_ptr<Ui::UICardLinePage> m_line;
    std::unique_ptr<Ui::UICardChoicePage> m_choice;
    std::unique_ptr<Ui::UICardTextPage> m_text;
    std::unique_ptr<Ui::UICardDateTimePage> m_dateTime;
    std::unique_ptr<Ui::UICardSearchPage> m_search;
    std::unique_ptr<Ui::UICardTagPage> m_tag;
    int m_page = -1;
    QString m_colType;
    QString m_id;
    QString m_colName;
    QString m_selfText;
    QList<CommInfo*> m_itemList;
    int m_sortIndex = 0;
    // A stored value that is none of the choices or tags, shown as an extra
    // entry so that it reads back unchanged; -1 when there is none.
    int m_strayChoice = -1;
    // A stored tag id that names no known tag; empty when there is none.
    QString m_unknownTag;
    // A stored date the editor cannot show; read back while the editor is untouched.
    QString m_unshownDate;
    // The text of the line, text or search page, its mobile numbers shown
    // masked where they are hidden and read back whole where the agent left
    // them alone; null on the other pages.
    UIMaskedEditText* m_maskedText = nullptr;
};
