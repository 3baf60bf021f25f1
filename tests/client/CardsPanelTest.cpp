// The visitor card panel and its field rows, driven offscreen: what each kind
// of row shows and reads back, how the panel places and fills its rows, the
// extension form, and a card loaded, edited and saved end to end.

#include "CardsTestSupport.h"

#include "CommonSignalController.h"
#include "UICardDataModel.h"
#include "UICardDataWidgetPanel.h"
#include "UICardItemData.h"
#include "UIChatRecordWidgetPanel.h"

#include "DbUiExtendConfigService.h"
#include "DbUiExtendConfigServiceImpl.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace ChatModels;
using namespace Cards;

namespace {

// Types the text as key presses; QTest's key clicks take ASCII only.
void TypeInto(QWidget* widget, const QString& text)
{
    // Each character goes out as its own press and release with key code 0, so the editor has just
    // the event's text to go by. sendEvent delivers at once: the widget has taken the whole text
    // when the function returns, with no turn of the event loop needed.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Builds a row for one column. The column belongs to this function and is destroyed on return, so
// the rows made here go on working after their column is gone.
std::unique_ptr<UICardItemData> MakeCardRow(const ColSeed& seed)
{
    auto row = std::make_unique<UICardItemData>();
    std::unique_ptr<MCardColData> column(MakeCol(seed));
    row->SetColData(column.get());
    return row;
}

// One round trip per case: a fresh row must pick the expected editor page for its column, then
// take a value through SetValue and give the expected text back through GetValue.
TEST(CardsRowTest, ValuesReadBackAsStored)
{
    struct Case
    {
        ColSeed column;
        int page;
        // What goes into SetValue and what GetValue must return. They differ where the row
        // normalises: " 王 " reads back as "王", "a\nb " loses its trailing space but keeps the line
        // break, and the sex text "男" reads back as its code "2".
        QString set;
        QString read;
    };
    // Choices are written as "id:text". The type 1 cases below set and read the part after the
    // colon, such as "乙", while the type 4 cases set and read the part before it, such as "3".
    const QStringList abc = {"1:甲", "2:乙", "3:丙"};
    // The column name counts as well as the type: "sex" gets the choice page and "name" the line
    // page though both are type 0, and of the two type 5 columns just "ntag" gets the tag page.
    // Type 7 falls to the line page.
    const QList<Case> cases = {
        {{QStringLiteral("sex"), QStringLiteral("0")}, UICardItemData::PageChoice, QStringLiteral("1"), QStringLiteral("1")},
        {{QStringLiteral("sex"), QStringLiteral("0")}, UICardItemData::PageChoice, QStringLiteral("男"), QStringLiteral("2")},
        {{QStringLiteral("sex"), QStringLiteral("0")}, UICardItemData::PageChoice, QStringLiteral("0"), QStringLiteral("0")},
        {{QStringLiteral("name"), QStringLiteral("0")}, UICardItemData::PageLine, QStringLiteral(" 王 "), QStringLiteral("王")},
        {{QStringLiteral("area"), QStringLiteral("1"), 0, abc}, UICardItemData::PageChoice, QStringLiteral("乙"), QStringLiteral("乙")},
        // A value that is no longer a choice is kept, not turned into the first choice.
        {{QStringLiteral("area"), QStringLiteral("1"), 0, abc}, UICardItemData::PageChoice, QStringLiteral("丁"), QStringLiteral("丁")},
        {{QStringLiteral("extColumn1"), QStringLiteral("4"), 0, abc}, UICardItemData::PageChoice, QStringLiteral("3"), QStringLiteral("3")},
        {{QStringLiteral("extColumn1"), QStringLiteral("4"), 0, abc}, UICardItemData::PageChoice, QStringLiteral("9"), QStringLiteral("9")},
        {{QStringLiteral("note"), QStringLiteral("2")}, UICardItemData::PageText, QStringLiteral("a\nb "), QStringLiteral("a\nb")},
        // A stored date reads back as stored, not as the current time.
        {{QStringLiteral("extColumn2"), QStringLiteral("3")}, UICardItemData::PageDateTime,
         QStringLiteral("2020-05-06 07:08:09"), QStringLiteral("2020-05-06 07:08:09")},
        {{QStringLiteral("extColumn2"), QStringLiteral("3")}, UICardItemData::PageDateTime, QStringLiteral("去年春天"),
         QStringLiteral("去年春天")},
        // A type-5 column that is not the tag field keeps its text.
        {{QStringLiteral("extColumn3"), QStringLiteral("5")}, UICardItemData::PageLine, QStringLiteral("VIP"), QStringLiteral("VIP")},
        {{QStringLiteral("ntag"), QStringLiteral("5")}, UICardItemData::PageTag, QStringLiteral("t-9"), QStringLiteral("t-9")},
        {{QStringLiteral("extColumn4"), QStringLiteral("7")}, UICardItemData::PageLine, QStringLiteral("x"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        // All cases run through the same checks, so a failure needs the trace to tell which one it
        // was, for example "area/1/丁".
        SCOPED_TRACE((c.column.name + QLatin1Char('/') + c.column.type + QLatin1Char('/') + c.set).toStdString());
        // A new row for each case, because a row may keep a value that is not among its choices
        // and would carry it into the next case.
        std::unique_ptr<UICardItemData> row = MakeCardRow(c.column);
        EXPECT_EQ(row->CurrentPage(), c.page);
        row->SetValue(c.set);
        EXPECT_EQ(row->GetValue(), c.read);
    }
}

// While the service hides mobile numbers, a row shows them masked and an
// unchanged row reads back the stored number, so a save never writes the
// mask over it; what the agent types reads back as typed.
TEST(CardsRowTest, HiddenNumbersShowMaskedAndReadBackWhole)
{
    // The configuration belongs to the process-wide service, not to this test. What is set here
    // stays in force for tests run later in the same process, which is why the hiding is switched
    // off again at the end.
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    config->MobileHiddenTime(QStringLiteral("0"));
    const QString stored = QStringLiteral("13800000000");
    const QString note = QStringLiteral("客户手机 13800000000，另 13912345678");
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        // Set before the rows are made, so both rows of this pass are built and filled under the
        // same setting.
        config->MobileHidden(hidden ? QStringLiteral("1") : QStringLiteral("0"));
        std::unique_ptr<UICardItemData> mobile = MakeCardRow({QStringLiteral("mobile"), QStringLiteral("0")});
        ASSERT_EQ(mobile->CurrentPage(), UICardItemData::PageLine);
        mobile->SetValue(stored);
        QLineEdit* line = mobile->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        // The mask keeps the first three and the last four digits and puts four stars between
        // them: 13800000000 shows as 138****0000. The editor holds the masked text while GetValue
        // still gives the whole number.
        EXPECT_EQ(line->text(), hidden ? QStringLiteral("138****0000") : stored);
        EXPECT_EQ(mobile->GetValue(), stored);
        // Changing the editor's text must end the link to the stored number. Otherwise the row
        // would go on returning 13800000000 and the agent's correction would be lost.
        line->setText(QStringLiteral("13911112222"));
        EXPECT_EQ(mobile->GetValue(), QStringLiteral("13911112222"));

        std::unique_ptr<UICardItemData> remark = MakeCardRow({QStringLiteral("note"), QStringLiteral("2")});
        ASSERT_EQ(remark->CurrentPage(), UICardItemData::PageText);
        // Two numbers within running text: each is masked where it stands, the words around them
        // stay, and the unchanged text still reads back with both numbers whole.
        remark->SetValue(note);
        QTextEdit* text = remark->findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(),
                  hidden ? QStringLiteral("客户手机 138****0000，另 139****5678") : note);
        EXPECT_EQ(remark->GetValue(), note);
        // The row remembers the unmasked text beside what it shows. Clearing has to drop that
        // memory too, or an emptied row would still read back the old note.
        remark->ClearValue();
        EXPECT_EQ(remark->GetValue(), QString());
    }
    // Puts the shared setting back, so rows built by later tests show their numbers in full.
    config->MobileHidden(QStringLiteral("0"));
}

// A row shows only its column's editor; clearing empties it and reads back
// nothing of the value before.
TEST(CardsRowTest, ClearingLeavesNothingOfTheValueBefore)
{
    // Pairs a column with the object name of the one editor its row should contain. The last case
    // has type 5 but is not the tag field, so it expects the line editor.
    const QList<QPair<ColSeed, const char*>> cases = {
        {{QStringLiteral("name"), QStringLiteral("0")}, "m_lineEdit"},
        {{QStringLiteral("note"), QStringLiteral("2")}, "m_textEdit"},
        {{QStringLiteral("extColumn2"), QStringLiteral("3")}, "m_dateTimeEdit"},
        {{QStringLiteral("extColumn3"), QStringLiteral("5")}, "m_lineEdit"},
    };
    // The object names of the editors a row could hold. Looking up the whole list proves that the
    // other five were not created, not merely that the right one exists.
    const QStringList editors = {"m_lineEdit", "m_comboBox", "m_textEdit", "m_dateTimeEdit", "m_searchCBox", "comboBox_tag"};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.first.name + QLatin1Char('/') + c.first.type).toStdString());
        std::unique_ptr<UICardItemData> row = MakeCardRow(c.first);
        // An equivalence: the child must exist when the name is the expected one and must be
        // missing for the rest.
        for (const QString& name : editors)
            EXPECT_EQ(row->findChild<QWidget*>(name) != nullptr, name == QLatin1String(c.second)) << name.toStdString();
        // The same text serves all four rows: a valid date for the date editor and ordinary text
        // for the others.
        row->SetValue(QStringLiteral("2020-05-06 07:08:09"));
        row->ClearValue();
        // The check that holds for date rows too: whatever a cleared row reads, it is not the
        // value it held before.
        EXPECT_NE(row->GetValue(), QStringLiteral("2020-05-06 07:08:09"));
        // A date-time editor has no empty state of its own, so the date row is held to the weaker
        // check above. The others must read back an empty string.
        if (c.first.type != QLatin1String("3")) {
            EXPECT_EQ(row->GetValue(), QString());
        }
    }
    // A row whose column never came has no editor and reads nothing.
    UICardItemData bare;
    // Page -1 stands for no editor at all. The calls that follow must then do nothing and must not
    // reach for an editor that was never made.
    EXPECT_EQ(bare.CurrentPage(), -1);
    bare.SetValue(QStringLiteral("x"));
    bare.ClearValue();
    bare.UpdateEditorWidth();
    EXPECT_EQ(bare.GetValue(), QString());
}

// Every row's editor ends the same distance from the row's right edge,
// whether the row was laid out before or after the panel last changed size.
TEST(CardsRowTest, TheEditorKeepsToTheRowsWidth)
{
    std::unique_ptr<UICardItemData> row = MakeCardRow({QStringLiteral("name"), QStringLiteral("0")});
    auto* editor = row->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
    ASSERT_TRUE(editor);
    // The widths go down as well as up, so a limit left over from a wider row would show. The
    // editor gets the row's width less 80: 300 gives 220, 238 gives 158 and 420 gives 340.
    for (const int width : {300, 238, 420}) {
        row->resize(width, row->height());
        QCoreApplication::sendPostedEvents();
        // Qt holds back the resize event of a hidden widget until it is shown, so the new width
        // reaches the row here and the check has to come after it.
        row->show();
        EXPECT_EQ(editor->maximumWidth(), width - 80) << width;
        // Hidden again so that the next width is also set on a row that is not on screen.
        row->hide();
    }
}

TEST(CardsRowTest, ChoicesAndClearing)
{
    std::unique_ptr<UICardItemData> sex = MakeCardRow({QStringLiteral("sex"), QStringLiteral("0")});
    auto* combo = sex->findChild<QComboBox*>(QStringLiteral("m_comboBox"));
    ASSERT_TRUE(combo);
    // The seed names no choices, so these three come with the field itself.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("女"));
    // The row reports the choice type "1" although the column was seeded with type "0". A caller
    // asking for the type sees what the row became, not what the column said.
    EXPECT_EQ(sex->GetColType(), QStringLiteral("1"));
    sex->ClearValue();
    // Clearing this field does not empty it: the row reads "2", the code that "男" also reads back
    // as.
    EXPECT_EQ(sex->GetValue(), QStringLiteral("2"));

    std::unique_ptr<UICardItemData> area = MakeCardRow({QStringLiteral("area"), QStringLiteral("1"), 0, {"1:甲", "2:乙"}});
    // "丁" is not among the choices, so the row has to hold it as an extra. The next SetValue must
    // take that extra away again, leaving 2 entries and not 3.
    area->SetValue(QStringLiteral("丁"));
    area->SetValue(QStringLiteral("乙"));
    combo = area->findChild<QComboBox*>(QStringLiteral("m_comboBox"));
    EXPECT_EQ(combo->count(), 2); // the kept value leaves with the next value
    area->ClearValue();
    // A cleared choice row falls back to its first choice, here "甲", not to an empty value.
    EXPECT_EQ(area->GetValue(), QStringLiteral("甲"));

    std::unique_ptr<UICardItemData> tag = MakeCardRow({QStringLiteral("ntag"), QStringLiteral("5")});
    tag->SetValue(QStringLiteral("t-1"));
    tag->ClearValue();
    // Unlike the choice rows above, a cleared tag row reads empty.
    EXPECT_EQ(tag->GetValue(), QString());

    std::unique_ptr<UICardItemData> when = MakeCardRow({QStringLiteral("extColumn2"), QStringLiteral("3")});
    when->SetValue(QStringLiteral("2020-05-06 07:08:09"));
    auto* editor = when->findChild<QDateTimeEdit*>(QStringLiteral("m_dateTimeEdit"));
    // Stands in for the agent picking a date. While the editor is untouched the row returns the
    // stored text; once the editor's value changes it must return the editor's date, written as
    // yyyy-MM-dd HH:mm:ss.
    editor->setDateTime(QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(when->GetValue(), QStringLiteral("2021-01-02 03:04:05")); // what the agent picked
}

// A panel on its own, with no model behind it. The tests play the model: they send messages
// through UpdateObject, press the panel's buttons, and read the result from the rows and from the
// signals it emits.
class CardsPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        // QSignalSpy stores signal arguments as QVariants, so the card and tab types have to be
        // known to the meta-type system before the tests read them back from a spy.
        qRegisterMetaType<MUICardInfoData>();
        qRegisterMetaType<E_TABTYPE>();
        TvprotoTesting::ClearCommands();
        m_panel = std::make_unique<UICardDataWidgetPanel>();
        // The panel hands this tab type on as the first argument of its save signal, which
        // NewCardButtonFollowsTheSetting checks.
        m_panel->SetTabType(E_TAB_CHATLIST);
    }
    void TearDown() override { TvprotoTesting::ClearCommands(); }

    // Sends columns the way the model does. The fixture keeps each column because the panel builds
    // its row on a later turn and still needs it then. Growing the vector moves the owning
    // pointers, not the columns, so the addresses already given to the panel stay valid.
    void AddColumns(const QList<ColSeed>& seeds)
    {
        for (const ColSeed& seed : seeds) {
            m_columns.emplace_back(MakeCol(seed));
            m_panel->UpdateObject(QStringLiteral("ADD_COL_DATA"), m_columns.back().get());
        }
    }
    // Reads the order from the layout, which is what the agent sees, not from the order in which
    // columns were sent. Columns still waiting for their row do not appear.
    QStringList RowOrder() const
    {
        QStringList names;
        QVBoxLayout* layout = m_panel->findChild<QVBoxLayout*>(QStringLiteral("m_visitorColsVerticalLayout"));
        for (int i = 0; i < layout->count(); ++i) {
            // Layout items that hold no widget, or a widget of another kind, give null here and
            // are skipped.
            if (auto* row = qobject_cast<UICardItemData*>(layout->itemAt(i)->widget()))
                names.append(row->GetColName());
        }
        return names;
    }
    // A card whose ids all come from the visitor id: "va" gives the static id "s-va" and the chat
    // id "c-va". Fields not named in the values are left unset, which is how the tests get a card
    // with missing fields.
    MUICardInfoData Card(const QString& vid, const QMap<QString, QString>& values) const
    {
        MUICardInfoData card;
        card.SetStaticId(QStringLiteral("s-") + vid);
        card.SetUserId(vid);
        card.SetChatId(QStringLiteral("c-") + vid);
        for (auto it = values.begin(); it != values.end(); ++it)
            card.SetInfoByKey(it.key(), it.value());
        return card;
    }
    QToolButton* Button(const char* name) const { return m_panel->findChild<QToolButton*>(QLatin1String(name)); }

    TestSupport::ScopedHome m_home;
    // Declared before the panel, so the panel is destroyed first and the columns it was given
    // outlive it.
    std::vector<std::unique_ptr<MCardColData>> m_columns;
    std::unique_ptr<UICardDataWidgetPanel> m_panel;
};

TEST_F(CardsPanelTest, RowsStandInTheOrderOfTheirSortIndex)
{
    // Sent in the order 2, 0, 1, 200, 201. The index ranks the rows and is not a position in the
    // layout: 200 simply comes after 2.
    AddColumns({{QStringLiteral("mobile"), QStringLiteral("0"), 2},
                {QStringLiteral("name"), QStringLiteral("0"), 0},
                {QStringLiteral("note"), QStringLiteral("2"), 1},
                {QStringLiteral("createUserId"), QStringLiteral("0"), 200},
                {QStringLiteral("createTime"), QStringLiteral("0"), 201}});
    // Retried until the time runs out, because the rows do not exist yet when AddColumns returns.
    TV_TRY_ASSERT_EQ(RowOrder(), (QStringList{"name", "note", "mobile", "createUserId", "createTime"}),
                     TvTestTime::Scaled(5000));
}

// The columns come all at once after the login: their rows are built on
// later turns of the event loop, or at once when someone needs them.
TEST_F(CardsPanelTest, RowsAreBuiltOnLaterTurnsAndHandedOverWhenAsked)
{
    AddColumns({{QStringLiteral("name"), QStringLiteral("0"), 0}, {QStringLiteral("mobile"), QStringLiteral("0"), 1}});
    // No turn of the event loop has passed since the columns were sent, so both must still be
    // waiting and the layout must hold no row.
    EXPECT_EQ(m_panel->PendingRowCount(), 2);
    EXPECT_TRUE(RowOrder().isEmpty());
    TV_TRY_ASSERT_EQ(RowOrder(), (QStringList{"name", "mobile"}), TvTestTime::Scaled(5000));
    EXPECT_EQ(m_panel->PendingRowCount(), 0);

    // A card shown before its rows are there fills every one of them.
    AddColumns({{QStringLiteral("note"), QStringLiteral("2"), 2}, {QStringLiteral("email"), QStringLiteral("0"), 3}});
    MUICardInfoData a = Card(QStringLiteral("va"), {{"name", QStringLiteral("甲")}, {"email", QStringLiteral("a@b.c")}});
    // Sent with two rows still pending and no turn in between. The panel has to build them before
    // it fills in the card; filled first, the email row would come up empty.
    m_panel->UpdateObject(QStringLiteral("SHOW_CARDINFO"), &a);
    EXPECT_EQ(m_panel->PendingRowCount(), 0);
    EXPECT_EQ(RowOrder(), (QStringList{"name", "mobile", "note", "email"}));
    EXPECT_EQ(m_panel->GetRow(QStringLiteral("email"))->GetValue(), QStringLiteral("a@b.c"));

    // A save right after a column came saves that column's row too.
    AddColumns({{QStringLiteral("qq"), QStringLiteral("0"), 4}});
    // The spy must exist before the click. The signal carries the tab type at index 0, the
    // new-card flag at index 1 and the card at index 2.
    QSignalSpy saves(m_panel.get(), &UICardDataWidgetPanel::S_OnSaveVisitorCardBtnClick);
    QTest::mouseClick(Button("m_saveBtn"), Qt::LeftButton);
    ASSERT_EQ(saves.count(), 1);
    const MUICardInfoData saved = saves.first().at(2).value<MUICardInfoData>();
    // Nobody edited the name, so the saved card carries the value that the show message put there.
    EXPECT_EQ(saved.GetInfoByKey(QStringLiteral("name")), QStringLiteral("甲"));
    EXPECT_TRUE(m_panel->GetRow(QStringLiteral("qq")));
    // Name, mobile, note, email and the qq row, which was still pending when the save button was
    // pressed.
    EXPECT_EQ(RowOrder().size(), 5);
    // The turn queued for them finds nothing left to build.
    QCoreApplication::processEvents();
    // A second pass handles whatever the first one posted while it ran. A leftover build would
    // then show up as a sixth row.
    QCoreApplication::processEvents();
    EXPECT_EQ(RowOrder().size(), 5);

    // A column the model dropped before its turn makes no row.
    m_columns.emplace_back(MakeCol({QStringLiteral("fax"), QStringLiteral("0"), 5}));
    m_panel->UpdateObject(QStringLiteral("ADD_COL_DATA"), m_columns.back().get());
    // Destroys the column while the panel still has it queued, so the panel must notice that it is
    // gone and not read it.
    m_columns.pop_back();
    // Asked for with no turn of the event loop in between: the lookup finds no row, and the
    // dropped column must not stay in the queue either.
    EXPECT_FALSE(m_panel->GetRow(QStringLiteral("fax")));
    EXPECT_EQ(m_panel->PendingRowCount(), 0);
}

// A repeated column must neither add a second row nor empty the first. The edit and save at the
// end prove that the row GetRow returns is the one the save reads; with two rows under one name,
// an edit could go to one and the save take the other.
TEST_F(CardsPanelTest, AColumnSentAgainKeepsOneRowWhoseEditsAreSaved)
{
    AddColumns({{QStringLiteral("name"), QStringLiteral("0"), 0}, {QStringLiteral("mobile"), QStringLiteral("0"), 1}});
    MUICardInfoData shown = Card(QStringLiteral("va"), {{"name", QStringLiteral("张三")}});
    m_panel->UpdateObject(QStringLiteral("SHOW_CARDINFO"), &shown);
    AddColumns({{QStringLiteral("name"), QStringLiteral("0"), 0}});
    // Two rows and not three, and the name keeps its place at the top.
    TV_TRY_ASSERT_EQ(RowOrder(), (QStringList{"name", "mobile"}), TvTestTime::Scaled(5000));
    UICardItemData* row = m_panel->GetRow(QStringLiteral("name"));
    EXPECT_EQ(row->GetValue(), QStringLiteral("张三"));
    row->SetValue(QStringLiteral("李四"));

    QSignalSpy saves(m_panel.get(), &UICardDataWidgetPanel::S_OnSaveVisitorCardBtnClick);
    QTest::mouseClick(Button("m_saveBtn"), Qt::LeftButton);
    ASSERT_EQ(saves.count(), 1);
    EXPECT_EQ(saves.first().at(2).value<MUICardInfoData>().GetInfoByKey(QStringLiteral("name")), QStringLiteral("李四"));
}

// Follows two visitors through the panel: edits made on A's card are handed out when B's card
// replaces it, nothing of A stays in B's fields, and updates count just for the visitor on show.
TEST_F(CardsPanelTest, SwitchingVisitorsCachesTheLeavingCardAndEmptiedFieldsShowEmpty)
{
    AddColumns({{QStringLiteral("name"), QStringLiteral("0"), 0}, {QStringLiteral("mobile"), QStringLiteral("0"), 1}});
    QSignalSpy cached(m_panel.get(), &UICardDataWidgetPanel::S_TempCacheMCardInfo);
    QSignalSpy saves(m_panel.get(), &UICardDataWidgetPanel::S_OnSaveVisitorCardBtnClick);
    QTest::mouseClick(Button("m_saveBtn"), Qt::LeftButton);
    EXPECT_EQ(saves.count(), 0); // no card on show

    MUICardInfoData a = Card(QStringLiteral("va"), {{"name", QStringLiteral("甲")}, {"mobile", QStringLiteral("139")}});
    MUICardInfoData b = Card(QStringLiteral("vb"), {{"name", QStringLiteral("乙")}});
    m_panel->UpdateObject(QStringLiteral("SHOW_CARDINFO"), &a);
    m_panel->GetRow(QStringLiteral("mobile"))->SetValue(QStringLiteral("138"));
    // The message name in lower case must work like SHOW_CARDINFO above.
    m_panel->UpdateObject(QStringLiteral("show_cardinfo"), &b);
    // One signal and not two: showing A came first, when there was no card to leave.
    ASSERT_EQ(cached.count(), 1);
    const MUICardInfoData leaving = cached.first().at(1).value<MUICardInfoData>();
    // The cached card is the one being left, with the edit in it: the mobile is the 138 typed over
    // the loaded 139.
    EXPECT_EQ(leaving.GetStaticId(), QStringLiteral("s-va"));
    EXPECT_EQ(leaving.GetInfoByKey(QStringLiteral("mobile")), QStringLiteral("138"));
    // B's card has no mobile. A field missing from the new card has to be emptied, or A's 138
    // would appear as B's number and be saved with B's card.
    EXPECT_EQ(m_panel->GetRow(QStringLiteral("mobile"))->GetValue(), QString());

    // An update of B that empties its name shows the name empty.
    MUICardInfoData emptied = Card(QStringLiteral("vb"), {});
    m_panel->UpdateObject(QStringLiteral("UPDATE_CARDINFO"), &a); // another visitor: ignored
    EXPECT_EQ(m_panel->GetRow(QStringLiteral("name"))->GetValue(), QStringLiteral("乙"));
    // The same visitor with no values at all: for an update too, a missing name means empty, not
    // unchanged.
    m_panel->UpdateObject(QStringLiteral("UPDATE_CARDINFO"), &emptied);
    EXPECT_EQ(m_panel->GetRow(QStringLiteral("name"))->GetValue(), QString());

    m_panel->UpdateObject(QStringLiteral("CLEAR_CARDINFO"), nullptr);
    // Clearing the panel leaves B's card just as a switch does, so B is handed out for caching as
    // well.
    EXPECT_EQ(cached.count(), 2);
    EXPECT_TRUE(m_panel->GetStaticId().isEmpty());
    QTest::mouseClick(Button("m_saveBtn"), Qt::LeftButton);
    EXPECT_EQ(saves.count(), 0);
}

TEST_F(CardsPanelTest, NewCardButtonFollowsTheSetting)
{
    SetOtherSettings({{QStringLiteral("newcard"), QStringLiteral("0")}});
    m_panel->UpdateNewCardBtn();
    // isHidden is used because the panel itself is never shown here: isVisible would be false in
    // both states, while isHidden reports what was set on the button.
    EXPECT_TRUE(Button("m_newCardSaveBtn")->isHidden());
    SetOtherSettings({{QStringLiteral("newcard"), QStringLiteral("1")}});
    m_panel->UpdateNewCardBtn();
    EXPECT_FALSE(Button("m_newCardSaveBtn")->isHidden());
    AddColumns({{QStringLiteral("name"), QStringLiteral("0"), 0}});
    MUICardInfoData a = Card(QStringLiteral("va"), {{"name", QStringLiteral("甲")}});
    m_panel->UpdateObject(QStringLiteral("SHOW_CARDINFO"), &a);
    QSignalSpy saves(m_panel.get(), &UICardDataWidgetPanel::S_OnSaveVisitorCardBtnClick);
    m_panel->R_OnNewCardSaveVisitorCardBtnClick();
    ASSERT_EQ(saves.count(), 1);
    // The flag at index 1 sets a new-card save apart from an ordinary one.
    EXPECT_TRUE(saves.first().at(1).toBool());
    EXPECT_EQ(saves.first().at(0).value<E_TABTYPE>(), E_TAB_CHATLIST);
}

// The company's card-order extension: a date, a text and a choice field.
class CardsExtendPanelTest : public CardsPanelTest
{
protected:
    void SetUp() override
    {
        // Set up before the base fixture creates the panel, so the panel finds the extension from
        // the start. The type numbers are not those of the card columns: here 3 is a date, 1 a
        // text line and 2 a choice. The field "x" is marked hidden.
        m_extend = std::make_unique<ScopedCardOrderExtension>(
            R"([{"key": "when", "name": "回访时间", "type": "3", "hide": "0"},
            {"key": "city", "name": "城市", "type": "1", "hide": "0"}, {"key": "x", "type": "1", "hide": "1"},
            {"key": "channel", "name": "渠道", "type": "2", "hide": "0",
             "items": [{"id": "1", "name": "官网"}, {"id": "2", "name": "天猫"}]}])");
        // Returns before the panel exists. GoogleTest does not run the test body after a fatal
        // failure in SetUp, so no test uses the missing panel.
        ASSERT_TRUE(m_extend->IsValid());
        CardsPanelTest::SetUp();
    }
    void TearDown() override
    {
        m_extend.reset();
        CardsPanelTest::TearDown();
    }
    // The addresses the form has posted to since the commands were last cleared. The form's values
    // travel in the address, so this is all the tests need to check a post.
    static QStringList Posts()
    {
        QStringList urls;
        for (const TvprotoTesting::Command& c : CommandsNamed(QStringLiteral("PostHttpCardOrderExtendData")))
            urls.append(c.Arg(QStringLiteral("url")));
        return urls;
    }

    // The visitor's chat with the attributes the service gives it.
    static ChatSeed ChatWith(const QString& vid, const QMap<QString, QString>& attributes)
    {
        ChatSeed seed;
        // The same "c-" prefix that Card uses, so a seed for "va" is found as the chat "c-va".
        seed.chatId = QStringLiteral("c-") + vid;
        seed.vid = vid;
        seed.otherInfos = attributes;
        return seed;
    }

    std::unique_ptr<ScopedCardOrderExtension> m_extend;
};

TEST_F(CardsExtendPanelTest, TheFormPostsWhatItShowsAndNothingOnceTheCardLeft)
{
    // The casts check the kind of editor as well: a date field must give a QDateTimeEdit and a
    // text field a QLineEdit, otherwise the pointer is null.
    auto* when = qobject_cast<QDateTimeEdit*>(m_panel->GetExtendEditor(QStringLiteral("when")));
    auto* city = qobject_cast<QLineEdit*>(m_panel->GetExtendEditor(QStringLiteral("city")));
    ASSERT_TRUE(when && city);
    // A field marked hidden gets no editor.
    EXPECT_FALSE(m_panel->GetExtendEditor(QStringLiteral("x")));

    MUICardInfoData a = Card(QStringLiteral("va"), {});
    m_panel->UpdateObject(QStringLiteral("SHOW_CARDINFO"), &a);
    when->setDateTime(QDateTime(QDate(2022, 3, 4), QTime(5, 6, 7)));
    city->setText(QStringLiteral("上海 & 杭州"));
    QTest::mouseClick(Button("m_searchBtn"), Qt::LeftButton);
    ASSERT_EQ(Posts().size(), 1);
    const QString url = Posts().first();
    // The space is sent as %20 and the colons as %3A, so 05:06:07 becomes 05%3A06%3A07.
    EXPECT_TRUE(url.contains(QStringLiteral("w=2022-03-04%2005%3A06%3A07"))) << url.toStdString();
    // The ampersand inside the city has to be encoded. Sent as it is, it would end the parameter
    // after "上海 ".
    EXPECT_TRUE(url.contains(QStringLiteral("c=") + Enc(QStringLiteral("上海 & 杭州")))) << url.toStdString();
    EXPECT_TRUE(url.contains(QStringLiteral("s=s-va")));

    m_panel->UpdateObject(QStringLiteral("CLEAR_CARDINFO"), nullptr);
    QTest::mouseClick(Button("m_searchBtn"), Qt::LeftButton);
    // With no card on show the button must send nothing, so the count stays at the one post made
    // before.
    EXPECT_EQ(Posts().size(), 1);
}

// The agent types into the form of two chats and goes back and forth: each
// chat's form shows what he typed into it, the rest as the service's data of
// the chat fills it, and never what he typed into the other chat.
TEST_F(CardsExtendPanelTest, WhatTheAgentTypedStaysWithItsChat)
{
    // Chats are kept in a store shared between tests, so entries with these ids are removed before
    // the test puts in its own.
    ForgetChats({QStringLiteral("c-va"), QStringLiteral("c-vb")});
    StoreChat(ChatWith(QStringLiteral("va"), {{QStringLiteral("city"), QStringLiteral("杭州")}}));
    // A chat the service tells nothing of: its form starts empty.
    StoreChat(ChatWith(QStringLiteral("vb"), {}));
    auto* city = qobject_cast<QLineEdit*>(m_panel->GetExtendEditor(QStringLiteral("city")));
    auto* when = qobject_cast<QDateTimeEdit*>(m_panel->GetExtendEditor(QStringLiteral("when")));
    ASSERT_TRUE(city && when);
    std::unique_ptr<MChatItemData> a(NewVisitorItem(QStringLiteral("va")));
    std::unique_ptr<MChatItemData> b(NewVisitorItem(QStringLiteral("vb")));
    // The second argument makes this a colleague's row and not a visitor's.
    std::unique_ptr<MChatItemData> colleague(NewVisitorItem(QStringLiteral("k1"), 1));
    const auto show = [&](MChatItemData* item) {
        m_panel->UpdateObject(QStringLiteral("SHOW_EXTENDCARDINFO"), item);
    };

    auto* channel = qobject_cast<QComboBox*>(m_panel->GetExtendEditor(QStringLiteral("channel")));
    ASSERT_TRUE(channel);
    show(b.get());
    city->setFocus();
    TypeInto(city, QStringLiteral("南京"));
    const QDateTime picked(QDate(2026, 12, 20), QTime(9, 30, 0));
    // Set through the editor's own interface and not typed, yet the form must keep it for the chat
    // like the typed fields.
    when->setDateTime(picked);
    channel->setFocus();
    // Moves the choice one entry down, from "官网" to "天猫". The assertion after it makes sure the
    // key was taken; otherwise the later checks would compare the default with itself.
    QTest::keyClick(channel, Qt::Key_Down);
    ASSERT_EQ(channel->currentText(), QStringLiteral("天猫"));
    show(a.get());
    // The city comes from A's stored attributes. Nothing is stored for the channel, so it must
    // return to the first entry and not stay at B's "天猫".
    EXPECT_EQ(city->text(), QStringLiteral("杭州"));
    EXPECT_EQ(channel->currentText(), QStringLiteral("官网"));
    // Back at B: the text, the date and the choice must each return, though the form showed A's
    // data in between.
    show(b.get());
    EXPECT_EQ(city->text(), QStringLiteral("南京"));
    EXPECT_EQ(when->dateTime(), picked);
    EXPECT_EQ(channel->currentText(), QStringLiteral("天猫"));
    // The same chat shown again keeps it too, as does a pass over a colleague's row.
    show(b.get());
    EXPECT_EQ(city->text(), QStringLiteral("南京"));
    // Clearing empties the form on screen without forgetting what was typed for the chat, as the
    // return to B below shows.
    m_panel->UpdateObject(QStringLiteral("CLEAR_EXTENDCARDINFO"), nullptr);
    EXPECT_EQ(city->text(), QString());
    show(colleague.get());
    show(b.get());
    EXPECT_EQ(city->text(), QStringLiteral("南京"));

    // A's own field retyped and typed back to the service's value is the service's again.
    show(a.get());
    // Selects the old text so that the typing replaces it instead of adding to it.
    city->selectAll();
    TypeInto(city, QStringLiteral("苏州"));
    show(b.get());
    show(a.get());
    // A's typed city wins over the "杭州" that is still stored for the chat.
    EXPECT_EQ(city->text(), QStringLiteral("苏州"));
    city->selectAll();
    // The field now equals the service's value again, so it must no longer count as the agent's
    // own text. Whether it does shows only when the service's value changes, which the next steps
    // bring about.
    TypeInto(city, QStringLiteral("杭州"));
    // A has to be left before its stored attributes change, so that the form settles what was
    // typed while the stored city is still "杭州".
    show(b.get());
    ForgetChats({QStringLiteral("c-va"), QStringLiteral("c-vb")});
    StoreChat(ChatWith(QStringLiteral("va"), {{QStringLiteral("city"), QStringLiteral("宁波")}}));
    show(a.get());
    // Were "杭州" still held as typed text, it would hide the service's new "宁波".
    EXPECT_EQ(city->text(), QStringLiteral("宁波"));
    // Removes the remaining entry from the shared store; B's went with the earlier call.
    ForgetChats({QStringLiteral("c-va")});
}

// The agent logged in, the card model on the bus with the card controller
// behind it, and the service's card columns.
class CardsPanelEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        qRegisterMetaType<MUICardInfoData>();
        LogInAgent();
        // Cleared after the login, so that commands sent while logging in are not counted by the
        // tests.
        TvprotoTesting::ClearCommands();
    }
    void TearDown() override { TvprotoTesting::ClearCommands(); }

    // Called by each test and not by SetUp, because the tests need different columns. The columns
    // are stored before Init, so they are in place when the model starts.
    void StartModel(const QList<ColSeed>& columns)
    {
        StoreColumns(columns);
        m_model.Init();
    }

    // A chat list's card panel on the model, told the columns are in.
    std::unique_ptr<UICardDataWidgetPanel> AttachedPanel()
    {
        auto panel = std::make_unique<UICardDataWidgetPanel>();
        panel->SetTabType(E_TAB_CHATLIST);
        // Attached before the signal is raised, so the panel is there to be told about the
        // columns. The model does not own the panel, and the panel dies before the fixture's
        // model, so each test that uses it calls Detach at its end.
        m_model.Attach(panel.get());
        CommonSignalController::GetInstance()->S_GetVisitorColsEnd();
        return panel;
    }

    TestSupport::ScopedHome m_home;
    ScopedCardSaver m_saver;
    // Declared last and so destroyed first, while the saver and the home directory still exist.
    UICardDataModel m_model;
};

// The choice field's drop-down list shows its current entry: the pane's
// white background would otherwise draw it white on white.
TEST_F(CardsExtendPanelTest, TheChoiceListShowsItsCurrentEntry)
{
    auto* channel = qobject_cast<QComboBox*>(m_panel->GetExtendEditor(QStringLiteral("channel")));
    ASSERT_TRUE(channel);
    // The panel needs a real size and has to be shown, or the drop-down list would have no
    // geometry to picture.
    m_panel->resize(300, 600);
    m_panel->show();
    channel->showPopup();
    QAbstractItemView* list = channel->view();
    TV_TRY_ASSERT_TRUE(list->isVisible(), TvTestTime::Scaled(5000));
    const QRect row = list->visualRect(list->currentIndex());
    // An empty rectangle would mean that the list has no current entry or has not laid it out, and
    // the picture would prove nothing.
    ASSERT_FALSE(row.isEmpty());
    const QImage picture = list->viewport()->grab(row).toImage();
    // Collects the distinct colours of the row's pixels. Text drawn in the colour of its
    // background adds none, so it cannot pass unseen.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    channel->hidePopup();
    // A blank row is one colour; a row with its text has the text's.
    EXPECT_GT(colours.size(), 2) << channel->currentText().toStdString();
}

// Saved, the card on show names the agent as its last editor and the time of
// the save, in the panel itself, and still does after the agent went to
// another chat and came back.
TEST_F(CardsPanelEndToEndTest, TheCardOnShowIsTheCardAsSaved)
{
    StartModel({{QStringLiteral("name"), QStringLiteral("0"), 0}, {QStringLiteral("note"), QStringLiteral("2"), 1}});
    auto panel = AttachedPanel();
    CommonSignalController* bus = CommonSignalController::GetInstance();
    // The test seeds no editTime column, so this row comes from the model itself. Its presence
    // shows that the columns have reached the panel.
    TV_TRY_ASSERT_TRUE(panel->GetRow(QStringLiteral("editTime")), TvTestTime::Scaled(5000));

    UICardInfo loaded;
    loaded.Id(QStringLiteral("card-8"));
    loaded.VisitorStaticId(QStringLiteral("s-v8"));
    loaded.Name(QStringLiteral("王先生"));
    loaded.EditUserId(QStringLiteral("8004"));
    loaded.EditTime(QStringLiteral("2026-12-05 16:45:00"));
    // The card arrives before the chat is selected. The model has to hold it until the selection
    // asks for it.
    bus->S_GetVisitorInfoResult(QStringLiteral("v8"), &loaded);
    std::unique_ptr<MChatItemData> a(NewVisitorItem(QStringLiteral("v8")));
    std::unique_ptr<MChatItemData> b(NewVisitorItem(QStringLiteral("v9")));
    bus->S_OnChatItemSelectChanged(nullptr, a.get());
    UICardItemData* editor = panel->GetRow(QStringLiteral("editUserId"));
    UICardItemData* edited = panel->GetRow(QStringLiteral("editTime"));
    // The starting point: the last editor is someone else, so the agent's name further down can
    // come only from the save.
    ASSERT_EQ(editor->GetValue(), QStringLiteral("8004"));

    auto* note = panel->GetRow(QStringLiteral("note"))->findChild<QTextEdit*>(QStringLiteral("m_textEdit"));
    note->setFocus();
    TypeInto(note, QStringLiteral("回访"));
    // The panel shows whole seconds. A save at 10:00:00.400 reads back as 10:00:00, which would
    // lie before an unpadded start time, hence a second of slack here and at the other end.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("m_saveBtn")), Qt::LeftButton);
    // Reads the rows afresh at each try. The editor, the time and the note must all be right at
    // the same moment, so a panel that is updated only in part does not pass.
    const auto shownAsSaved = [&] {
        const QDateTime when = QDateTime::fromString(edited->GetValue(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return editor->GetValue() == kAgent && when >= before && when <= QDateTime::currentDateTime().addSecs(1)
               && panel->GetRow(QStringLiteral("note"))->GetValue() == QStringLiteral("回访");
    };
    TV_TRY_ASSERT_TRUE(shownAsSaved(), TvTestTime::Scaled(5000))
        << editor->GetValue().toStdString() << " " << edited->GetValue().toStdString();
    // Kept to show that the time on return is that of the save and not a new one made when the
    // card is shown again.
    const QString savedTime = edited->GetValue();

    bus->S_OnChatItemSelectChanged(a.get(), b.get());
    // The other visitor has no card loaded, so the agent's name must not linger in the row.
    EXPECT_EQ(editor->GetValue(), QString());
    bus->S_OnChatItemSelectChanged(b.get(), a.get());
    EXPECT_EQ(editor->GetValue(), kAgent);
    EXPECT_EQ(edited->GetValue(), savedTime);
    EXPECT_EQ(panel->GetRow(QStringLiteral("note"))->GetValue(), QStringLiteral("回访"));
    // The local panel is destroyed at the end of this scope while the model lives on in the
    // fixture, so it has to be detached first.
    m_model.Detach(panel.get());
}

// An answer about the card on show (the service's card, the card-order data)
// may come while the agent types into it: the fields the answer leaves as they
// were keep what the agent typed, the others show the answer; a save then
// sends both.
TEST_F(CardsPanelEndToEndTest, ALateAnswerAboutTheCardOnShowKeepsWhatTheAgentTyped)
{
    StartModel({{QStringLiteral("name"), QStringLiteral("0"), 0},
                {QStringLiteral("mobile"), QStringLiteral("0"), 1},
                {QStringLiteral("qq"), QStringLiteral("0"), 2},
                {QStringLiteral("note"), QStringLiteral("2"), 3}});
    auto panel = AttachedPanel();
    CommonSignalController* bus = CommonSignalController::GetInstance();
    TV_TRY_ASSERT_TRUE(panel->GetRow(QStringLiteral("editTime")), TvTestTime::Scaled(5000));

    UICardInfo loaded;
    loaded.Id(QStringLiteral("card-6"));
    loaded.VisitorStaticId(QStringLiteral("s-v6"));
    loaded.Name(QStringLiteral("王先生"));
    loaded.Mobile(QStringLiteral("13800000000"));
    loaded.Qq(QStringLiteral("10001"));
    bus->S_GetVisitorInfoResult(QStringLiteral("v6"), &loaded);
    std::unique_ptr<MChatItemData> chat(NewVisitorItem(QStringLiteral("v6")));
    bus->S_OnChatItemSelectChanged(nullptr, chat.get());
    ASSERT_EQ(panel->GetRow(QStringLiteral("name"))->GetValue(), QStringLiteral("王先生"));

    // Three fields are typed into: the name, which the answer will leave alone, the note, which is
    // empty in both answers, and the qq, which the answer will change. The mobile is left
    // untouched.
    auto* name = panel->GetRow(QStringLiteral("name"))->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
    name->setFocus();
    name->selectAll();
    TypeInto(name, QStringLiteral("王总"));
    auto* note = panel->GetRow(QStringLiteral("note"))->findChild<QTextEdit*>(QStringLiteral("m_textEdit"));
    note->setFocus();
    TypeInto(note, QStringLiteral("回访"));
    auto* qq = panel->GetRow(QStringLiteral("qq"))->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
    qq->setFocus();
    qq->selectAll();
    TypeInto(qq, QStringLiteral("20002"));

    // The answer changes the mobile, which the agent left, and the qq, which
    // he typed over: the service's newer value shows there.
    UICardInfo late = loaded;
    // The late card is a copy of the loaded one with two fields changed. What counts is the
    // difference from the earlier answer, not from the text on screen: the name is "王先生" both
    // times, so the typed "王总" stays.
    late.Mobile(QStringLiteral("13900000000"));
    late.Qq(QStringLiteral("30003"));
    bus->S_GetVisitorInfoResult(QStringLiteral("v6"), &late);
    // The mobile is the field to wait for, because the agent did not touch it: once it shows the
    // new number, the answer has been applied and the other fields can be judged.
    TV_TRY_ASSERT_EQ(panel->GetRow(QStringLiteral("mobile"))->GetValue(), QStringLiteral("13900000000"),
                     TvTestTime::Scaled(5000));
    struct Field
    {
        const char* key;
        const char* shown;
    };
    // The name and the note keep the typed text. The qq went from 10001 to 30003 in the answers,
    // so the service's value replaces the typed 20002.
    for (const Field& field : {Field{"name", "王总"}, Field{"note", "回访"}, Field{"qq", "30003"}})
        EXPECT_EQ(panel->GetRow(QLatin1String(field.key))->GetValue(), QString::fromUtf8(field.shown)) << field.key;

    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("m_saveBtn")), Qt::LeftButton);
    // Reads the card from the store and not from the panel, so this checks what the save wrote:
    // the typed name and note together with the mobile from the answer.
    std::unique_ptr<UICardInfo> stored(StoredCard(QStringLiteral("s-v6")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name(), QStringLiteral("王总"));
    EXPECT_EQ(stored->Note(), QStringLiteral("回访"));
    EXPECT_EQ(stored->Mobile(), QStringLiteral("13900000000"));

    // Another visitor's card is filled whole.
    std::unique_ptr<MChatItemData> other(NewVisitorItem(QStringLiteral("v7")));
    // Typed text is kept only for answers about the same card. After a switch, the note and the qq
    // must not carry over to the next visitor.
    bus->S_OnChatItemSelectChanged(chat.get(), other.get());
    EXPECT_EQ(panel->GetRow(QStringLiteral("note"))->GetValue(), QString());
    EXPECT_EQ(panel->GetRow(QStringLiteral("qq"))->GetValue(), QString());
    m_model.Detach(panel.get());
}

// A card loaded from the service, two fields edited with the keyboard, saved:
// the service gets one save request with the values encoded and the store
// holds the new card.
TEST_F(CardsPanelEndToEndTest, LoadEditAndSaveACard)
{
    StartModel({{QStringLiteral("name"), QStringLiteral("0"), 0},
                {QStringLiteral("mobile"), QStringLiteral("0"), 1},
                {QStringLiteral("sex"), QStringLiteral("0"), 2},
                {QStringLiteral("note"), QStringLiteral("2"), 3}});
    // The card panel beside the transcript, as a chat page places them.
    QWidget page;
    // The page owns the layout and both panels and deletes them when it goes out of scope, which
    // is why the card panel is a plain pointer here.
    auto* row = new QHBoxLayout(&page);
    // The stretch of 1 gives the spare width to the transcript, so the card panel stands at its
    // own width, as beside a real chat.
    row->addWidget(new UIChatRecordWidgetPanel, 1);
    auto* panel = new UICardDataWidgetPanel;
    panel->SetTabType(E_TAB_CHATLIST);
    row->addWidget(panel);
    m_model.Attach(panel);
    page.resize(900, 560);
    page.show();

    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_GetVisitorColsEnd();
    TV_TRY_ASSERT_TRUE(panel->GetRow(QStringLiteral("editTime")), TvTestTime::Scaled(5000));

    const QString staticId = QStringLiteral("s-e2e");
    UICardInfo loaded;
    loaded.Id(QStringLiteral("card-7"));
    loaded.VisitorStaticId(staticId);
    loaded.Name(QStringLiteral("老王"));
    loaded.Sex(QStringLiteral("0"));
    loaded.Mobile(QStringLiteral("13800000000"));
    bus->S_GetVisitorInfoResult(QStringLiteral("e2e"), &loaded);
    MChatItemData item;
    // Built by hand so that the item's static id is the one the loaded card carries; that is how
    // the selection finds the card.
    item.SetBaseInfo(QStringLiteral("e2e"), staticId, QStringLiteral("c-e2e"), QStringLiteral("访客"), 2,
                     E_CHATITEM_CHAT);
    bus->S_OnChatItemSelectChanged(nullptr, &item);
    // Fatal, because the rows checked next mean nothing unless this visitor's card is on show.
    ASSERT_EQ(panel->GetStaticId(), staticId);
    EXPECT_EQ(panel->GetRow(QStringLiteral("name"))->GetValue(), QStringLiteral("老王"));
    EXPECT_EQ(panel->GetRow(QStringLiteral("sex"))->GetValue(), QStringLiteral("0"));

    auto* name = panel->GetRow(QStringLiteral("name"))->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
    name->selectAll();
    // A space and an ampersand in one value, both of which must be encoded in the form.
    TypeInto(name, QStringLiteral("王 & 儿"));
    auto* note = panel->GetRow(QStringLiteral("note"))->findChild<QTextEdit*>(QStringLiteral("m_textEdit"));
    note->setFocus();
    TypeInto(note, QStringLiteral("a=b&c"));
    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("m_saveBtn")), Qt::LeftButton);

    const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
    // One press of the button must give exactly one request; commands from before the test were
    // cleared in SetUp.
    ASSERT_EQ(saves.size(), 1);
    const QString form = saves.first().Arg(QStringLiteral("form"));
    // The ampersand after the value belongs to the check: it shows that the encoded name ends
    // there and that the next field follows.
    EXPECT_TRUE(form.contains(QStringLiteral("&name=") + Enc(QStringLiteral("王 & 儿")) + QLatin1Char('&')))
        << form.toStdString();
    // Left unencoded, "a=b&c" would be read as a note of "a=b" and a separate field "c".
    EXPECT_TRUE(form.contains(QStringLiteral("&note=a%3Db%26c"))) << form.toStdString();
    // The form carries the untouched fields too, not just the two that were edited.
    EXPECT_TRUE(form.contains(QStringLiteral("&mobile=13800000000")));
    // The closing fields come in a fixed order, and newcard is 0 because the ordinary save button
    // was pressed.
    EXPECT_TRUE(form.endsWith(QStringLiteral("&visitorId=e2e&newcard=0&robotcard=0")));
    EXPECT_EQ(saves.first().Arg(QStringLiteral("staticId")), staticId);

    std::unique_ptr<UICardInfo> stored(StoredCard(staticId));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name(), QStringLiteral("王 & 儿"));
    EXPECT_EQ(stored->Note(), QStringLiteral("a=b&c"));
    // The loaded card had no chat id. The stored one takes it from the chat item that was
    // selected.
    EXPECT_EQ(stored->ChatId(), QStringLiteral("c-e2e"));
    // Must come before the page goes out of scope and deletes the panel, as the model would
    // otherwise keep a panel that no longer exists.
    m_model.Detach(panel);
}

} // namespace
