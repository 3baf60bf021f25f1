// The summary-tag picker of the visitor card, its pop-up list and its
// add dialog, driven offscreen; the add flow runs through the bus, the card
// controller and the protocol stand-in.

#include "TagsTestSupport.h"

#include "ChatModelsFixture.h"
#include "CommonSignalController.h"
#include "InProcessWiring.h"
#include "MCardColData.h"
#include "UICardItemData.h"
#include "UI_SummaryTag_AddTag_Widget.h"
#include "UI_SummaryTag_ComboBox.h"
#include "UI_SummaryTag_LineEdit.h"
#include "UI_SummaryTag_ListView.h"
#include "UI_SummaryTag_ListViewItem_Model.h"
#include "UI_SummaryTag_ListViewItem_Widget.h"
#include "UI_SummaryTag_PushButton.h"

#include "TestSupport.h"
#include "TvprotoTesting.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace Tags;

namespace {

// Keeps only the titles, in list order, so that one comparison checks both which tags are listed
// and how they are sorted.
QStringList TagTitles(const QVector<SummaryTagItem>& items)
{
    QStringList titles;
    for (const SummaryTagItem& item : items)
        titles.append(item.Title);
    return titles;
}

// Sends only the release half of a keystroke, and synchronously, so its effect can be checked on
// the next line. The search line takes its characters on release: two calls with "b" and "a" leave
// "ba" in it without any press event.
void KeyRelease(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Tags live in a process-wide service, so whatever a test stores would be seen by the next one.
// TearDown therefore empties that list and takes any tips left over, and each test starts from its
// own StoreTags call.
class TagsPickerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.IsValid()); }
    void TearDown() override
    {
        // The picker is a child of the page and goes with it. It is destroyed first, so no picker
        // is left while the shared tag list is cleared.
        m_page.reset();
        DbUiService::GetInstance()->OtherService()->ClearSummaryTagList();
        TakeTips();
    }
    // The tags are stored before the picker is built, so it starts with a filled list. The page
    // owns the returned picker: the pointer is good until TearDown or another call, which replaces
    // the page. The page is left hidden; tests that need geometry or the pop-up show it
    // themselves.
    UI_SummaryTag_ComboBox* MakePicker(const QList<TagSeed>& tags)
    {
        StoreTags(tags);
        m_page = std::make_unique<QWidget>();
        auto* picker = new UI_SummaryTag_ComboBox(m_page.get());
        picker->resize(260, 26);
        return picker;
    }
    // A left press on the picker itself, between the search line and the add button.
    static void PressBox(UI_SummaryTag_ComboBox* picker)
    {
        // With the width of 260 the press lands at x = 225: the search line covers 20 to 216 and
        // the add button starts at 234, so neither child takes the press. 13 is half the height of
        // 26.
        QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker->width() - 35, 13));
    }

    TestSupport::ScopedHome m_home;
    std::unique_ptr<QWidget> m_page;
};

TEST_F(TagsPickerTest, ListsCardTagsBySortIndexBehindThePlaceholder)
{
    // The sort index is compared as a number, with "abc" landing where 0 would: -5, -3, abc, 1, 2,
    // 5, 5. X2 is stored before X1 but listed after it, so equal indexes do not keep the stored
    // order. C, whose fourth value is "3", is left out, which gives seven tags plus the
    // placeholder.
    UI_SummaryTag_ComboBox* picker = MakePicker({
        {"a", "A", "2", "0"}, {"b", "B", "1", "1"}, {"c", "C", "1", "3"}, {"x2", "X2", "5"}, {"x1", "X1", "5"},
        {"s", "S", "abc"}, {"n3", "N3", "-3"}, {"n5", "N5", "-5"},
    });
    EXPECT_EQ(TagTitles(picker->TagList()),
              QStringList({"请选择", "N5", "N3", "S", "B", "A", "X1", "X2"}));
    EXPECT_EQ(picker->count(), 8);
    // A fresh picker shows the placeholder with its grey chip.
    EXPECT_EQ(picker->GetCurrentTag().Id, QStringLiteral("0"));
    EXPECT_EQ(picker->SearchLine()->text(), QStringLiteral("请选择"));
    EXPECT_EQ(picker->ColorChip()->styleSheet(), QStringLiteral("QLabel{background-color:#b4bec8;}"));
    // Qt holds back the resize event of a hidden widget until it is shown, so the page must be
    // shown before the children's geometry is read.
    m_page->show();
    EXPECT_EQ(picker->SearchLine()->geometry(), QRect(20, 1, 260 - 63, 24));
    EXPECT_EQ(picker->AddButton()->geometry(), QRect(260 - 26, 0, 26, 26));

    // An id that no tag has clears the choice altogether: index -1, an empty line and an item with
    // an empty id. This differs from the placeholder, which is a real row with the id "0".
    picker->SetCurrentTagById(QStringLiteral("gone"));
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_TRUE(picker->SearchLine()->text().isEmpty());
    EXPECT_TRUE(picker->GetCurrentTag().Id.isEmpty());
}

TEST_F(TagsPickerTest, FilterMatchesEveryTypedCharacterCaseSensitively)
{
    UI_SummaryTag_ComboBox* picker = MakePicker(
        {{"1", "abc", "1"}, {"2", "ABC", "2"}, {"3", "bcd", "3"}, {"4", "xyz", "4"}});
    // A title matches when it contains each typed character, in whatever order: "ba" finds abc,
    // but not bcd, which has no a. Repeats are not counted, so "bb" still matches titles with a
    // single b. With no match the result is one row saying so, never an empty list.
    const struct
    {
        QString typed;
        QStringList titles;
    } cases[] = {
        {"ba", {"abc"}},
        {"a", {"abc"}},
        {"A", {"ABC"}},
        {"bb", {"abc", "bcd"}},
        {"c", {"abc", "bcd"}},
        {"q", {"无结果"}},
        {"请", {"无结果"}}, // the placeholder never matches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(TagTitles(picker->FilterTags(c.typed)), c.titles);
    }
}

TEST_F(TagsPickerTest, TypingFiltersThePopupAndBackspaceToEmptyHidesIt)
{
    UI_SummaryTag_ComboBox* picker = MakePicker({{"1", "abc", "1"}, {"2", "bcd", "2"}});
    m_page->show();
    picker->SetCurrentTagById(QStringLiteral("2"));
    picker->SearchLine()->clear();
    KeyRelease(picker->SearchLine(), Qt::Key_B, "b");
    KeyRelease(picker->SearchLine(), Qt::Key_A, "a");
    EXPECT_EQ(picker->SearchLine()->text(), QStringLiteral("ba"));
    TV_TRY_ASSERT_TRUE(picker->IsPopupShown(), TvTestTime::Scaled(5000));
    // The filtered list has no placeholder row, so row 0 is already a match. In the unfiltered
    // list row 0 is the placeholder and the tags start at row 1.
    EXPECT_EQ(picker->count(), 1);
    EXPECT_EQ(picker->ListView()->ItemAt(0).Title, QStringLiteral("abc"));
    // An arrow key adds nothing and filters again.
    KeyRelease(picker->SearchLine(), Qt::Key_Down);
    EXPECT_EQ(picker->SearchLine()->text(), QStringLiteral("ba"));
    KeyRelease(picker->SearchLine(), Qt::Key_Backspace);
    KeyRelease(picker->SearchLine(), Qt::Key_Backspace);
    // The two backspaces take "ba" to "b" and then to nothing; the empty line is what closes the
    // pop-up. Neither typing nor clearing the line changes the chosen tag, which is still the one
    // set at the start.
    EXPECT_TRUE(picker->SearchLine()->text().isEmpty());
    EXPECT_FALSE(picker->IsPopupShown());
    EXPECT_EQ(picker->GetCurrentTag().Title, QStringLiteral("bcd"));
}

TEST_F(TagsPickerTest, ChoosingRowsTakesTheirTagButNotTheNoResultRow)
{
    UI_SummaryTag_ComboBox* picker = MakePicker({{"1", "abc", "1", "0", "#ff761f"}, {"2", "bcd", "2"}});
    m_page->show();
    PressBox(picker);
    TV_TRY_ASSERT_TRUE(picker->IsPopupShown(), TvTestTime::Scaled(5000));
    PaintRows(picker->ListView());
    // Row 0 is the placeholder, so index 1 is the first tag, abc.
    picker->setCurrentIndex(1);
    EXPECT_EQ(picker->GetCurrentTag().Id, QStringLiteral("1"));
    EXPECT_EQ(picker->SearchLine()->text(), QStringLiteral("abc"));
    EXPECT_EQ(picker->ColorChip()->styleSheet(), QStringLiteral("QLabel{background-color:#ff761f;}"));
    picker->hidePopup();

    picker->SearchLine()->clear();
    KeyRelease(picker->SearchLine(), Qt::Key_Q, "q");
    // The row shown for no match carries the id "-1". This is asserted first so that the choice
    // below is known to hit that row and not a tag.
    ASSERT_EQ(picker->ListView()->ItemAt(0).Id, QStringLiteral("-1"));
    PaintRows(picker->ListView());
    picker->setCurrentIndex(0);
    EXPECT_EQ(picker->GetCurrentTag().Id, QStringLiteral("1")); // the tag chosen before stays
    EXPECT_EQ(picker->GetCurrentTag().Title, QStringLiteral("abc"));
}

TEST_F(TagsPickerTest, ReportedTagsJoinEveryPickerUnlessUnknown)
{
    UI_SummaryTag_ComboBox* picker = MakePicker({{"1", "abc", "1"}});
    CommonSignalController* bus = CommonSignalController::GetInstance();
    // The signal carries an id, not the tag itself. An id missing from the stored list, or an
    // empty one, must leave both the tag list and the rows as they were.
    bus->EmitAddTagFinished(QStringLiteral("unknown"), QStringLiteral("u"));
    bus->EmitAddTagFinished(QString(), QStringLiteral("u"));
    EXPECT_EQ(TagTitles(picker->TagList()), QStringList({"请选择", "abc"}));
    EXPECT_EQ(picker->count(), 2);

    UISummarizeInfo record;
    record.Id(QStringLiteral("9"));
    record.Title(QStringLiteral("记录"));
    record.SortIndex(QStringLiteral("0"));
    record.Type(QStringLiteral("3"));
    // The record has to be in the store before its id is reported, or it would be ignored like the
    // unknown one above. Its sort index 0 puts it between the placeholder and abc, which has 1,
    // and its type "3" does not keep it out.
    DbUiService::GetInstance()->OtherService()->AddSummaryTag(record);
    bus->EmitAddTagFinished(QStringLiteral("9"), QStringLiteral("u"));
    EXPECT_EQ(TagTitles(picker->TagList()), QStringList({"请选择", "记录", "abc"}));
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->GetCurrentTag().Id, QStringLiteral("0"));
}

TEST_F(TagsPickerTest, CardRowReadsTheChosenTag)
{
    StoreTags({{"t1", "VIP", "1"}});
    UICardItemData row;
    MCardColData column;
    column.SetColName(QStringLiteral("ntag"));
    column.SetColType(QStringLiteral("5"));
    row.SetColData(&column);
    auto* picker = row.findChild<UI_SummaryTag_ComboBox*>(QStringLiteral("comboBox_tag"));
    ASSERT_TRUE(picker);
    row.SetValue(QStringLiteral("t1"));
    EXPECT_EQ(row.GetValue(), QStringLiteral("t1"));
    EXPECT_EQ(picker->SearchLine()->text(), QStringLiteral("VIP"));
    // Clearing returns to the placeholder with id "0", not to the state without any choice that an
    // unknown id leads to.
    row.ClearValue();
    EXPECT_EQ(picker->GetCurrentTag().Id, QStringLiteral("0"));
    // The add dialog has no parent on the card row: a window of its own.
    EXPECT_TRUE(picker->AddTagWidget()->isWindow());
    EXPECT_FALSE(picker->AddTagWidget()->isVisible());
}

TEST(TagsListTest, RowsShowChipAndElidedTitleOnMarkedBackgrounds)
{
    UI_SummaryTag_ListView view;
    view.resize(200, 200);
    QStandardItemModel* model = view.ItemModel();
    // Eighty wide letters cannot fit a view 200 pixels wide, so the label must be cut with an
    // ellipsis (U+2026) while the tooltip keeps the whole title.
    const QString longTitle(80, QLatin1Char('W'));
    view.SetItems({{"1", "1", "", "0", "#ff761f", "A"}, {"2", "2", "", "0", "#60e27e", longTitle}, {}});
    // SetItems does not stand in for the model rows: the test appends one blank row for each item,
    // and row and item belong together by their position. The model takes ownership of the
    // appended items.
    for (int i = 0; i < 3; ++i)
        model->appendRow(new QStandardItem());
    PaintRows(&view);
    auto* first = qobject_cast<UI_SummaryTag_ListViewItem_Widget*>(view.indexWidget(model->index(0, 0)));
    auto* second = qobject_cast<UI_SummaryTag_ListViewItem_Widget*>(view.indexWidget(model->index(1, 0)));
    auto* empty = qobject_cast<UI_SummaryTag_ListViewItem_Widget*>(view.indexWidget(model->index(2, 0)));
    ASSERT_TRUE(first && second && empty);
    auto* chip = first->findChild<QLabel*>(QStringLiteral("label_color"));
    EXPECT_EQ(chip->styleSheet(), QStringLiteral("QLabel{background-color:#ff761f;}"));
    EXPECT_EQ(chip->size(), QSize(12, 12));
    EXPECT_EQ(chip->x(), 5);
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("label_text"))->text(), QStringLiteral("A"));
    auto* cut = second->findChild<QLabel*>(QStringLiteral("label_text"));
    EXPECT_EQ(cut->toolTip(), longTitle);
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << cut->text().toStdString();
    EXPECT_TRUE(empty->findChild<QLabel*>(QStringLiteral("label_text"))->text().isEmpty());

    const QColor blue(230, 242, 255);
    const auto background = [model](int row) { return model->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(); };
    // Hover and selection use the same blue, so they are put on different rows to be told apart.
    // The leave event further down must clear only the hover mark on row 0 and keep the selected
    // row 2 blue.
    view.SetHoverRow(0);
    view.SetSelectedRow(2);
    EXPECT_EQ(background(0), blue);
    EXPECT_EQ(background(1), QColor(Qt::white));
    EXPECT_EQ(background(2), blue);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(background(0), QColor(Qt::white));
    EXPECT_EQ(background(2), blue);
    // A right click neither selects nor marks.
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, view.visualRect(model->index(1, 0)).center());
    EXPECT_EQ(view.SelectedRow(), 2);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(model->index(1, 0)).center());
    EXPECT_EQ(view.SelectedRow(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

// Drives the dialog alone: a listener on the bus collects what saving sends, and nothing here
// answers it. The stored tag 售后 is there for the duplicate-name check.
class TagsAddDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        StoreTags({{"1", QStringLiteral("售后"), "1"}});
        // The tag arrives by reference, so a copy is kept for checks after the signal has
        // returned. The list owns the copies until TearDown deletes them.
        m_connection = QObject::connect(CommonSignalController::GetInstance(),
                                        &CommonSignalController::S_AddSummaryTag,
                                        [this](const UISummarizeInfo& tag) { m_sent.append(new UISummarizeInfo(tag)); });
        m_dialog.ResetForm();
    }
    void TearDown() override
    {
        // The bus outlives the fixture and the lambda holds a pointer to it. The connection has no
        // receiver object that would end it, so it must be cut here, or a later test's signal
        // would call into a destroyed fixture.
        QObject::disconnect(m_connection);
        qDeleteAll(m_sent);
        DbUiService::GetInstance()->OtherService()->ClearSummaryTagList();
        TakeTips();
    }
    template <class T>
    T* Child(const char* name)
    {
        return m_dialog.findChild<T*>(QLatin1String(name));
    }
    void Fill(const QString& name, const QString& sortIndex)
    {
        Child<QLineEdit>("edit_tagName")->setText(name);
        Child<QLineEdit>("edit_index")->setText(sortIndex);
    }
    void Save() { QTest::mouseClick(Child<QPushButton>("btn_save"), Qt::LeftButton); }

    TestSupport::ScopedHome m_home;
    UI_SummaryTag_AddTag_Widget m_dialog;
    QMetaObject::Connection m_connection;
    QList<UISummarizeInfo*> m_sent;
};

TEST_F(TagsAddDialogTest, ChecksTheTrimmedInputWithTheirMessages)
{
    // The checks run in order and stop at the first failure: with both fields empty only the
    // name's message appears. Blanks count as empty, and " 售后 " is a duplicate of 售后 once trimmed.
    // The field itself keeps what was typed, blanks included, and nothing is sent.
    const struct
    {
        QString name;
        QString sortIndex;
        QString message;
    } cases[] = {
        {"", "", QStringLiteral("总结标签名称不能为空。")},
        {"   ", "1", QStringLiteral("总结标签名称不能为空。")},
        {QStringLiteral("新"), "", QStringLiteral("总结标签排序号不能为空。")},
        {QStringLiteral("新"), "  ", QStringLiteral("总结标签排序号不能为空。")},
        {QStringLiteral("售后"), "1", QStringLiteral("总结标签名称重复。")},
        {QStringLiteral(" 售后 "), "1", QStringLiteral("总结标签名称重复。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.name + QLatin1Char('/') + c.sortIndex).toStdString());
        Fill(c.name, c.sortIndex);
        Save();
        EXPECT_EQ(TakeTips(), QStringList({c.message}));
        EXPECT_EQ(Child<QLineEdit>("edit_tagName")->text(), c.name);
    }
    EXPECT_TRUE(m_sent.isEmpty());
}

TEST_F(TagsAddDialogTest, DefaultsAndChosenColourAndModuleAreSent)
{
    EXPECT_EQ(m_dialog.GetColor(), QStringLiteral("#ff761f"));
    EXPECT_TRUE(m_dialog.ColorButton(1)->styleSheet().contains(QStringLiteral("SummaryTag_CheckColorBtn.png")));
    Fill(QStringLiteral(" 回访 "), QStringLiteral(" 3 "));
    Save();
    ASSERT_EQ(m_sent.size(), 1);
    const UISummarizeInfo* tag = m_sent.first();
    EXPECT_EQ(tag->Title(), QStringLiteral("回访"));
    EXPECT_EQ(tag->Color(), QStringLiteral("#ff761f"));
    EXPECT_EQ(tag->Type(), QStringLiteral("0"));
    EXPECT_EQ(tag->SortIndex(), QStringLiteral("3"));
    EXPECT_EQ(tag->Content(), QString());
    EXPECT_EQ(tag->ParentId(), QStringLiteral("0"));
    // The dialog makes up a 32-character id for the new tag and remembers it as pending, which
    // ties a later answer to this request.
    EXPECT_EQ(tag->Id().size(), 32);
    EXPECT_EQ(m_dialog.PendingId(), tag->Id());

    m_dialog.ResetForm();
    QTest::mouseClick(m_dialog.ColorButton(8), Qt::LeftButton);
    EXPECT_EQ(m_dialog.GetColor(), QStringLiteral("#b5bec8"));
    EXPECT_TRUE(m_dialog.ColorButton(8)->styleSheet().contains(QStringLiteral("SummaryTag_CheckColorBtn.png")));
    EXPECT_FALSE(m_dialog.ColorButton(1)->styleSheet().contains(QStringLiteral("SummaryTag_CheckColorBtn.png")));
    EXPECT_EQ(m_dialog.ColorButton(8)->styleSheet(),
              QStringLiteral("QPushButton{border-radius:13px;background-color: #b5bec8;"
                             "image: url(:/Resources/Image/SummaryTag_CheckColorBtn.png);}"));
    Child<QRadioButton>("radioBtn_DialogueRecord")->setChecked(true);
    EXPECT_EQ(m_dialog.GetModuleType(), QStringLiteral("3"));
    Child<QRadioButton>("radioBtn_visitorCard")->setChecked(true);
    EXPECT_EQ(m_dialog.GetModuleType(), QStringLiteral("1"));
    Child<QTextEdit>("edit_describe")->setPlainText(QStringLiteral(" 说明 "));
    // The sort index is only required not to be empty; "x" passes and the tag is sent.
    Fill(QStringLiteral("名片"), QStringLiteral("x"));
    Save();
    ASSERT_EQ(m_sent.size(), 2);
    EXPECT_EQ(m_sent.at(1)->Color(), QStringLiteral("#b5bec8"));
    EXPECT_EQ(m_sent.at(1)->Type(), QStringLiteral("1"));
    EXPECT_EQ(m_sent.at(1)->Content(), QStringLiteral("说明"));

    m_dialog.ResetForm();
    EXPECT_EQ(m_dialog.GetColor(), QStringLiteral("#ff761f"));
    EXPECT_EQ(m_dialog.GetModuleType(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLineEdit>("edit_index")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Child<QLineEdit>("edit_tagName")->text().isEmpty());
}

// The add button, the bus, the card controller and the stand-in's answer: a
// taken tag closes the dialog and joins the picker; a refused one keeps the
// dialog and its input and can be sent again.
class TagsAddFlowTest : public TagsPickerTest
{
protected:
    void SetUp() override
    {
        TagsPickerTest::SetUp();
        TvprotoTesting::Reset();
        // The framework routes the answer to the card controller; wired once
        // per process, as a second route would add every tag twice.
        InProcessWiring::Framework();
    }
    void TearDown() override
    {
        TvprotoTesting::Reset();
        TagsPickerTest::TearDown();
    }
    void Answer(const char* code, const char* body)
    {
        const QByteArray scenario = QByteArray(R"({"answerDelayMs": 1, "answers": {"AddVisitorTag": {"code": ")") + code
            + R"(", "body": ")" + body + R"("}}})";
        QString error;
        ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario, &error)) << error.toStdString();
    }
};

TEST_F(TagsAddFlowTest, TheDialogClosesOnlyOnceTheServerTookTheTag)
{
    UI_SummaryTag_ComboBox* picker = MakePicker({{"1", "abc", "1"}});
    UI_SummaryTag_AddTag_Widget* dialog = picker->AddTagWidget();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edit_tagName"));

    Answer("500", "");
    QTest::mouseClick(picker->AddButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->isVisible());
    // The blank and the ampersand check the encoding of the form: they must go out as %20 and %26,
    // since a bare ampersand would end the name field early.
    name->setText(QStringLiteral("新 & 标签"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btn_save")), Qt::LeftButton);
    const QList<TvprotoTesting::Command> sent = ChatModels::CommandsNamed(QStringLiteral("AddVisitorTag"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().Arg(QStringLiteral("form")).startsWith(QStringLiteral("name=%E6%96%B0%20%26%20")));
    // A refusal leaves the dialog open, so its visibility cannot show that the answer has come.
    // The pending id can: it is emptied once the answer has been handled.
    TV_TRY_ASSERT_TRUE(dialog->PendingId().isEmpty(), TvTestTime::Scaled(5000));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("新 & 标签"));
    EXPECT_EQ(TakeTips().size(), 1);
    EXPECT_FALSE(DbUiService::GetInstance()->OtherService()->findSummaryTagByName(QStringLiteral("新 & 标签")));

    Answer("200", "srv-9");
    // Saves again without retyping, which works only because the refused attempt kept its input.
    // The answer arrives later, so the dialog must still be open right after the click and close
    // only while the test waits.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btn_save")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    TV_TRY_ASSERT_TRUE(!dialog->isVisible(), TvTestTime::Scaled(5000));
    EXPECT_TRUE(TakeTips().isEmpty());
    EXPECT_EQ(TagTitles(picker->TagList()), QStringList({"请选择", "abc", "新 & 标签"}));
    // The listed tag carries the id from the answer's body, not the one the dialog made up when
    // saving.
    EXPECT_EQ(picker->TagList().last().Id, QStringLiteral("srv-9"));
}

} // namespace
