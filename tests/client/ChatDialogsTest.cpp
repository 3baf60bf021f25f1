// The work-order dialog, the emoticon picker and the robot question dialog,
// driven offscreen; and pictures of the tag picker and the emoticon picker
// when a picture folder is named (run on Xvfb).

#include "TagsTestSupport.h"

#include "ChatModelsFixture.h"
#include "FaceLabel.h"
#include "UICommitQuestionWnd.h"
#include "UIEmotionWnd.h"
#include "UIMessageBox.h"
#include "UIOrderInfoWnd.h"
#include "UISearchBox.h"
#include "UI_SummaryTag_AddTag_Widget.h"
#include "UI_SummaryTag_ComboBox.h"
#include "UI_SummaryTag_LineEdit.h"
#include "UI_SummaryTag_PushButton.h"
#include "UI_SummaryTag_ListView.h"

#include "CommInfo.h"
#include "DbUiEmotionService.h"
#include "DbUiEmotionServiceImpl.h"
#include "DbUiExtendConfigService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiVisitorService.h"
#include "IProtocolAgent.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "UICardInfo.h"
#include "UtilsHelper.h"
#include "WindowAnswerer.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- work order ----

const char kOrderColumns[] = R"([
  {"key": "title", "name": "标题", "type": "1", "hide": "0", "card_key": "name"},
  {"key": "sex", "name": "性别", "type": "2", "hide": "0", "card_key": "sex",
   "items": [{"id": "m", "name": "男"}, {"id": "f", "name": "女"}, {"id": "u", "name": "未知"}]},
  {"key": "level", "name": "级别", "type": "2", "hide": "0", "card_key": "note",
   "items": [{"id": "l1", "name": "普通"}, {"id": "l2", "name": "紧急"}]},
  {"key": "when", "name": "时间", "type": "3", "hide": "0"},
  {"key": "detail", "name": "描述", "type": "4", "hide": "0", "card_key": "note"},
  {"key": "owner", "name": "负责人", "type": "5", "hide": "0"},
  {"key": "helper", "name": "协助", "type": "6", "hide": "0", "card_key": "mobile"},
  {"key": "hidden", "name": "隐藏", "type": "1", "hide": "1"},
  {"key": "blank", "name": "空", "type": "1", "hide": ""},
  {"key": "odd", "name": "其他", "type": "9", "hide": "0"},
  {"key": "title", "name": "标题2", "type": "1", "hide": "0"}
])";

// Each test has its own configuration folder holding a post template and a column table, from
// which the forms are built. The test itself plays the answering service through Answer(), while
// every message box is confirmed automatically and its text kept in m_shown.
class ChatDialogsOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        ASSERT_TRUE(m_extend.isValid());
        // Fresh stores: reading the folder again adds its columns to those read before.
        DbUiService::Release();
        TvprotoTesting::Reset();
        // The service answers the posts only as the test does: the message
        // boxes' modal loops turn while the test waits for nothing.
        ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answerDelayMs": 600000})"));
        // "ext" ties column keys to placeholders of the template: the value of column "title"
        // replaces $TITLE, so a posted form carries it after "t=". "tpl" and "def" name the two
        // files written next.
        Write("order.conf", R"({"enable": "1", "tpl": "order.tpl", "submit_url": "https://crm.example/order",
            "def": "order_def.json", "ext": {"title": "$TITLE", "detail": "$DETAIL"}})");
        Write("order.tpl", "t=$TITLE&d=$DETAIL&c=$CHATID");
        Write("order_def.json", kOrderColumns);
        DbUiExtendConfigService* extend = DbUiService::GetInstance()->ExtendConfigService();
        // The files must be in the folder before this call reads it.
        extend->Init(m_extend.path());
        extend->ProtocolAgent(IProtocolAgent::GetInstance());
        // A message box runs its own modal loop; with nobody to press OK the test would never get
        // past it.
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            // Read before the click, which may close the box.
            m_shown.append(box->Content());
            box->R_OKClicked();
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        AnswerWindows<UIMessageBox>(nullptr);
        DbUiExtendConfigService* extend = DbUiService::GetInstance()->ExtendConfigService();
        // Called without the test's path, because the temporary folder is deleted together with
        // the fixture.
        extend->Init();
        TvprotoTesting::Reset();
        // Windows waiting for deleteLater are destroyed now instead of in the middle of the next
        // test.
        TestSupport::RunDeferredDeletes();
    }
    void Write(const char* name, const QByteArray& text)
    {
        TestSupport::WriteAll(m_extend.path() + QLatin1Char('/') + QLatin1String(name), text);
    }
    // The note serves two columns, since "level" and "detail" both have card_key "note". Its text
    // is also the name of the level item "l2", so it can preselect that item as well as fill the
    // text field.
    static void StoreCard(const QString& staticId, const QString& sex)
    {
        UICardInfo card;
        card.VisitorStaticId(staticId);
        card.Name(QStringLiteral("王先生"));
        card.Sex(sex);
        card.Note(QStringLiteral("紧急"));
        card.Mobile(QStringLiteral("13800000000"));
        DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
        visitors->UpdateVisitorCard(visitors->CreateCardInfo(&card));
    }
    // Returns a QPointer because a form deletes itself after a successful post; the pointer then
    // turns null and the test can check for it.
    static QPointer<UIOrderInfoWnd> Open(const QString& staticId, const QString& chatId)
    {
        QPointer<UIOrderInfoWnd> wnd = new UIOrderInfoWnd();
        wnd->InitOrderInfo(QStringLiteral("v-") + staticId, staticId, chatId);
        wnd->show();
        return wnd;
    }
    // The signal comes from the one shared agent, so every open form receives it; only chatId
    // tells a form whether the answer is its own.
    static void Answer(const QString& code, const QString& body, const QString& chatId)
    {
        emit IProtocolAgent::GetInstance()->S_PostHttpOrderExtendDataFinished(code, QString(), body,
                                                                               QStringLiteral("v"), chatId);
    }

    TestSupport::ScopedHome m_home;
    QTemporaryDir m_extend;
    QStringList m_shown;
};

TEST_F(ChatDialogsOrderTest, EditorsFollowTheColumnTypesAndTheCard)
{
    // Sex "1" is meant to select the second item of the "sex" column.
    StoreCard(QStringLiteral("s-1"), QStringLiteral("1"));
    QPointer<UIOrderInfoWnd> wnd = Open(QStringLiteral("s-1"), QStringLiteral("c-1"));
    const QMap<QString, OrderColumnEditor> editors = wnd->ColumnEditors();
    const struct
    {
        QString key;
        const char* className;
        QSize size;
    } cases[] = {
        {"title", "QLineEdit", {215, 30}}, {"sex", "QComboBox", {215, 30}},     {"level", "QComboBox", {215, 30}},
        {"when", "QDateTimeEdit", {215, 30}}, {"detail", "QTextEdit", {215, 80}}, {"owner", "QComboBox", {215, 30}},
        {"helper", "UISearchBox", {215, 30}},
    };
    // QMap returns its keys sorted, so this checks which columns have an editor, not their order.
    // Missing are "hidden", "blank" (an empty hide value counts as hidden) and "odd" with its
    // unknown type 9.
    EXPECT_EQ(editors.keys(), QStringList({"detail", "helper", "level", "owner", "sex", "title", "when"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        QWidget* editor = editors.value(c.key).Editor;
        // Fatal, because the editor is dereferenced right below.
        ASSERT_TRUE(editor);
        EXPECT_STREQ(editor->metaObject()->className(), c.className);
        EXPECT_EQ(editor->size(), c.size);
    }
    // The rows stand in column order above the save bar; hidden columns are left out,
    // an unknown type shows its label only, and the later "title" is the one read.
    QStringList labels;
    // The labels are expected in the order the rows were added. Eleven columns less the two hidden
    // ones leave nine, with both "title" rows among them.
    for (QLabel* label : wnd->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_EQ(labels, QStringList({"标题", "性别", "级别", "时间", "描述", "负责人", "协助", "其他", "标题2"}));
    EXPECT_EQ(qobject_cast<QComboBox*>(editors.value("sex").Editor)->currentText(), QStringLiteral("女"));
    // The card holds no item id for this column; the item is found by its name, which equals the
    // note.
    EXPECT_EQ(qobject_cast<QComboBox*>(editors.value("level").Editor)->currentText(), QStringLiteral("紧急"));
    EXPECT_EQ(qobject_cast<QComboBox*>(editors.value("sex").Editor)->maxVisibleItems(), 20);
    EXPECT_EQ(qobject_cast<QTextEdit*>(editors.value("detail").Editor)->toPlainText(), QStringLiteral("紧急"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editors.value("helper").Editor)->text(), QStringLiteral("13800000000"));

    const QMap<QString, QString> values = wnd->CollectValues();
    // Two columns share the key "title". The first takes the card's name, but the later one has no
    // card_key and replaces it in the map, so the value read is empty.
    EXPECT_EQ(values.value("title"), QString());
    // A choice column yields the id of the item, not the name on display: "f" for the second item,
    // and likewise "l2" for the level.
    EXPECT_EQ(values.value("sex"), QStringLiteral("f"));
    EXPECT_EQ(values.value("level"), QStringLiteral("l2"));
    // The field was never touched, so this also shows that a date column always has a value, in
    // the form 2026-01-02 03:04:05.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(values.value("when")).hasMatch());
    EXPECT_EQ(values.value("helper"), QString()); // typed, not chosen from the pop-up
    // A row with a label but no editor has nothing to collect.
    EXPECT_FALSE(values.contains("odd"));
    wnd->close();
}

// While the service hides mobile numbers the form shows the card's numbers
// masked, and an untouched field posts the card's value, never the mask.
TEST_F(ChatDialogsOrderTest, HiddenNumbersShowMaskedAndPostWhole)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    config->MobileHiddenTime(QStringLiteral("0"));
    // The switch is set before the form opens, since the form fills its fields from the card at
    // that point.
    config->MobileHidden(QStringLiteral("1"));
    UICardInfo card;
    card.VisitorStaticId(QStringLiteral("s-m"));
    card.Name(QStringLiteral("王先生"));
    card.Note(QStringLiteral("回电 13912345678"));
    card.Mobile(QStringLiteral("13800000000"));
    DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
    visitors->UpdateVisitorCard(visitors->CreateCardInfo(&card));
    QPointer<UIOrderInfoWnd> wnd = Open(QStringLiteral("s-m"), QStringLiteral("c-m"));
    const QMap<QString, OrderColumnEditor> editors = wnd->ColumnEditors();
    // The number is found inside free text too: the first three and last four digits stay and the
    // middle four become asterisks.
    EXPECT_EQ(qobject_cast<QTextEdit*>(editors.value("detail").Editor)->toPlainText(), QStringLiteral("回电 139****5678"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editors.value("helper").Editor)->text(), QStringLiteral("138****0000"));
    QMap<QString, QString> values = wnd->CollectValues();
    EXPECT_EQ(values.value("detail"), QStringLiteral("回电 13912345678"));
    // What the agent writes beside the number is posted with the number
    // whole; a number he retypes is posted as he typed it.
    auto* detail = qobject_cast<QTextEdit*>(editors.value("detail").Editor);
    // The new text goes in behind the masked number and leaves the mask itself intact, which is
    // what lets the whole number be put back.
    detail->moveCursor(QTextCursor::End);
    detail->insertPlainText(QStringLiteral(" 下午"));
    values = wnd->CollectValues();
    EXPECT_EQ(values.value("detail"), QStringLiteral("回电 13912345678 下午"));
    QTextCursor inside = detail->textCursor();
    // The text begins with two characters and a space, so the number starts at position 3 and its
    // asterisks fill 6 to 9. Selecting from 6 to 10 covers exactly those four.
    inside.setPosition(6);
    inside.setPosition(10, QTextCursor::KeepAnchor);
    // With the asterisks overwritten the field reads 13900005678. It no longer matches the mask,
    // so the card's digits 1234 must not come back.
    inside.insertText(QStringLiteral("0000"));
    values = wnd->CollectValues();
    EXPECT_EQ(values.value("detail"), QStringLiteral("回电 13900005678 下午"));
    wnd->close();
    // The switch belongs to the shared config service and TearDown does not touch it.
    config->MobileHidden(QStringLiteral("0"));
}

// "0", "1" and "2" select the item at that position. An empty or unknown value falls back to index
// 2, the item for unknown, and not to the first one.
TEST_F(ChatDialogsOrderTest, SexIsPreselectedByTheCardValue)
{
    const struct
    {
        QString sex;
        int index;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"", 2}, {"x", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex.toStdString());
        // The same visitor is stored again on every pass, so each form must read the card as it is
        // now.
        StoreCard(QStringLiteral("s-sex"), c.sex);
        QPointer<UIOrderInfoWnd> wnd = Open(QStringLiteral("s-sex"), QStringLiteral("c-sex"));
        EXPECT_EQ(qobject_cast<QComboBox*>(wnd->ColumnEditors().value("sex").Editor)->currentIndex(), c.index);
        wnd->close();
    }
    // Without a card the first item is current.
    QPointer<UIOrderInfoWnd> wnd = Open(QStringLiteral("no-card"), QStringLiteral("c-none"));
    // This differs from a card with an empty sex, which gives index 2: with no card nothing is
    // preselected, and the combo box stays on its first item.
    EXPECT_EQ(qobject_cast<QComboBox*>(wnd->ColumnEditors().value("sex").Editor)->currentIndex(), 0);
    EXPECT_EQ(qobject_cast<QLineEdit*>(wnd->ColumnEditors().value("title").Editor)->text(), QString());
    wnd->close();
}

TEST_F(ChatDialogsOrderTest, TheFormIsPostedEncodedAndOnlyTheOwnChatsAnswerCounts)
{
    // Two forms are open at once, so each answer below reaches both and the wrong one would show
    // itself by reacting.
    QPointer<UIOrderInfoWnd> first = Open(QStringLiteral("s-a"), QStringLiteral("c-a"));
    QPointer<UIOrderInfoWnd> second = Open(QStringLiteral("s-b"), QStringLiteral("c-b"));
    // The input holds the separators & and =, a space inside, non-ASCII text, and spaces at both
    // ends that must be cut off.
    qobject_cast<QLineEdit*>(second->ColumnEditors().value("title").Editor)->setText(QStringLiteral(" a&b=c 工单 "));
    QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("m_saveBtn")), Qt::LeftButton);
    const QList<TvprotoTesting::Command> posts = ChatModels::CommandsNamed(QStringLiteral("PostHttpOrderExtendData"));
    ASSERT_EQ(posts.size(), 1);
    // Address and body are joined, so the check holds whichever of them carries the filled
    // template.
    const QString sent = posts.first().Arg(QStringLiteral("url")) + posts.first().Arg(QStringLiteral("body"));
    // The expected value is trimmed before encoding. An unencoded & would end the "t" field after
    // "a" and turn the rest into a field of its own.
    EXPECT_TRUE(sent.contains(QStringLiteral("t=") + UtilsHelper::UrlEncode(QStringLiteral("a&b=c 工单"))))
        << sent.toStdString();
    EXPECT_EQ(posts.first().Arg(QStringLiteral("chatId")), QStringLiteral("c-b"));

    // A refusal for the second chat: the server's text, plain, and the form stays as entered.
    Answer(QStringLiteral("500"), QStringLiteral(R"({"message": "<b>系统忙</b>"})"), QStringLiteral("c-b"));
    EXPECT_EQ(m_shown, QStringList({"<b>系统忙</b>"}));
    // A form that had closed itself on the refusal would be destroyed here, so the pointers
    // checked next would be null.
    TestSupport::RunDeferredDeletes();
    ASSERT_TRUE(first && second);
    // The spaces at both ends are still there: trimming applies to the posted value, not to what
    // the agent sees in the field.
    EXPECT_EQ(qobject_cast<QLineEdit*>(second->ColumnEditors().value("title").Editor)->text(),
              QStringLiteral(" a&b=c 工单 "));
    // A body that cannot be parsed has no message to show, so the form uses its own general text.
    Answer(QStringLiteral("500"), QStringLiteral("not json"), QStringLiteral("c-b"));
    EXPECT_EQ(m_shown.last(), QStringLiteral("创建工单失败！"));

    // The code alone decides on success; the body may be empty.
    Answer(QStringLiteral("200"), QString(), QStringLiteral("c-b"));
    EXPECT_EQ(m_shown.last(), QStringLiteral("创建工单成功！"));
    TestSupport::RunDeferredDeletes();
    // The form is gone only after the deferred deletes have run, so checking straight after the
    // answer would be too early.
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    // Three answers gave three boxes, so the first form stayed silent although it received every
    // signal.
    EXPECT_EQ(m_shown.size(), 3);
    first->close();
}

// ---- emoticon picker ----

// An emotion table of the given keys, with the client's fifteen pictures in turn.
void WriteAndLoadEmotions(const QString& folder, const QStringList& keys)
{
    QStringList entries;
    // Picture numbers run from 01 to 15 and start over: index 0 gives 01.png, 14 gives 15.png, 15
    // gives 01.png again. Keys go into the JSON as they are, so they must not contain quotes,
    // backslashes or a percent sign followed by a digit.
    for (int i = 0; i < keys.size(); ++i)
        entries.append(QStringLiteral(R"({"key": "%1", "iconName": "%2.png", "tip": "提示%1"})")
                           .arg(keys.at(i))
                           .arg(i % 15 + 1, 2, 10, QLatin1Char('0')));
    TestSupport::WriteAll(folder + QStringLiteral("/emotion.conf"),
                          (QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8());
    DbUiEmotionService* service = DbUiService::GetInstance()->EmotionService();
    service->LoadEmotionConfig(folder);
}

// Pickers are built from the emotion table of the shared service, so a test calls SetEmotions()
// first and creates its UIEmotionWnd afterwards.
class ChatDialogsEmotionTest : public ::testing::Test
{
protected:
    // The table only grows while a process runs: each test starts with a new one.
    void SetUp() override
    {
        ASSERT_TRUE(m_conf.isValid());
        DbUiService::Release();
    }
    // Released here as well, so these emotions do not reach tests of other fixtures.
    void TearDown() override { DbUiService::Release(); }
    void SetEmotions(const QStringList& keys) { WriteAndLoadEmotions(m_conf.path(), keys); }
    // Flattens the grid row by row into one list of keys; a position without a cell gives an empty
    // string, so the list always has rows times columns entries.
    static QStringList Grid(const UIEmotionWnd& picker)
    {
        QStringList keys;
        for (int row = 0; row < UIEmotionWnd::kRows; ++row) {
            for (int column = 0; column < UIEmotionWnd::kColumns; ++column) {
                FaceLabel* cell = picker.CellAt(row, column);
                keys.append(cell ? cell->TagName() : QString());
            }
        }
        return keys;
    }

    QTemporaryDir m_conf;
};

TEST_F(ChatDialogsEmotionTest, CellsFillTheGridInKeyOrder)
{
    // Listed out of order on purpose: the grid has to follow the sorted keys, not the order in the
    // file.
    SetEmotions({"[c]", "[a]", "[b]"});
    UIEmotionWnd few;
    QStringList expected = {"[a]", "[b]", "[c]"};
    // Three keys leave twelve positions of the fifteen empty, and Grid() reports those as empty
    // strings.
    while (expected.size() < 15)
        expected.append(QString());
    EXPECT_EQ(Grid(few), expected);
    EXPECT_EQ(few.CellAt(0, 0)->toolTip(), QStringLiteral("提示[a]"));
    // Fatal, because the next line dereferences the movie.
    ASSERT_TRUE(few.CellAt(0, 0)->movie());
    EXPECT_TRUE(few.CellAt(0, 0)->movie()->isValid());

    QStringList many;
    // Written from k17 down to k01, so the file order is the reverse of the expected one. The
    // leading zero matters, since sorted as text "k10" would come before "k2".
    for (int i = 17; i >= 1; --i)
        many.append(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
    // Without a release the seventeen keys would be added to the three loaded above.
    DbUiService::Release();
    SetEmotions(many);
    UIEmotionWnd full;
    QStringList shown;
    for (int i = 1; i <= 15; ++i)
        shown.append(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(Grid(full), shown); // the 16th and 17th are dropped
    // Fifteen keys use each of the fifteen pictures once, so this also proves that every picture
    // can be loaded.
    for (int row = 0; row < UIEmotionWnd::kRows; ++row) {
        for (int column = 0; column < UIEmotionWnd::kColumns; ++column)
            EXPECT_TRUE(full.CellAt(row, column)->movie()->isValid()) << row << "," << column;
    }
    // The picker opens above and to the left of the given point: 500 - 112 = 388 and 600 - 198 =
    // 402.
    EXPECT_EQ(UIEmotionWnd::PopupPosition(QPoint(500, 600)), QPoint(388, 402));
}

TEST_F(ChatDialogsEmotionTest, AClickedCellReportsOnceAndHidesThePicker)
{
    SetEmotions({"[a]", "[b]"});
    UIEmotionWnd picker;
    QSignalSpy chosen(&picker, &UIEmotionWnd::SelectFace);
    picker.show();
    FaceLabel* cell = picker.CellAt(0, 1);
    // No real pointer moves in the test, so entering and leaving are sent by hand. The cell
    // accepts a release only between the two.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(cell, &enter);
    EXPECT_TRUE(cell->styleSheet().contains(QStringLiteral("rgb(76, 160, 217)")));
    // A release is enough, with no press before it, and the right button chooses just as the left
    // one does.
    QTest::mouseRelease(cell, Qt::RightButton);
    // Fatal, since the spy's first entry is read next.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("[b]"));
    EXPECT_FALSE(picker.isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cell, &leave);
    // The whole style is compared, so nothing of the highlight may remain after the pointer has
    // left.
    EXPECT_EQ(cell->styleSheet(),
              QStringLiteral("border-width: 1px;   border-style: solid;   border-color: rgb(211, 228, 240);"));
    // Released without the mouse over it: nothing.
    QTest::mouseRelease(cell, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);

    // Shown again, the same cells; losing activation hides it silently.
    picker.show();
    // The same pointer as before: showing the picker again does not rebuild its cells.
    EXPECT_EQ(picker.CellAt(0, 1), cell);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&picker, &deactivate);
    EXPECT_FALSE(picker.isVisible());
    // Still one signal, so hiding by lost activation is not taken for a choice.
    EXPECT_EQ(chosen.count(), 1);
}

// ---- robot question ----

TEST(ChatDialogsQuestionTest, TextsAreTrimmedAndTheFrameCloses)
{
    // Covers blanks and line breaks cut off at both ends, two empty texts that are sent all the
    // same, and a line break inside the text that must survive.
    const struct
    {
        QString question;
        QString answer;
        QString sentQuestion;
        QString sentAnswer;
    } cases[] = {
        {"  退货？\n", "\t七天内 ", "退货？", "七天内"},
        {"", "", "", ""},
        {"第一行\n第二行", "答", "第一行\n第二行", "答"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        // Created with new because the frame destroys itself after the commit; on the stack it
        // would be deleted twice.
        auto* frame = new BaseWnd();
        auto* dialog = new UICommitQuestionWnd();
        QSignalSpy sent(dialog, &UICommitQuestionWnd::S_CommitQuestion);
        frame->SetContentWidget(dialog);
        frame->SetTitle(QStringLiteral("提交问题"));
        frame->CenterShow();
        QPointer<BaseWnd> alive(frame);
        dialog->findChild<QTextEdit*>(QStringLiteral("m_questionTextEdit"))->setPlainText(c.question);
        dialog->findChild<QTextEdit*>(QStringLiteral("m_answer_textEdit"))->setPlainText(c.answer);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("m_commitBtn")), Qt::LeftButton);
        // The signal is checked before the deferred deletes run, while the dialog that sent it
        // still exists.
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent.first().at(0).toString(), c.sentQuestion);
        EXPECT_EQ(sent.first().at(1).toString(), c.sentAnswer);
        TestSupport::RunDeferredDeletes();
        // Committing closes the surrounding frame too, not just the dialog inside it.
        EXPECT_FALSE(alive);
    }
}

// ---- pictures ----

// Writes pictures of the tag picker with its open list, the add dialog and
// the emoticon picker into the folder named by TV_DIALOG_SHOTS (look at them).
// Run by hand (--gtest_also_run_disabled_tests), never by ctest.
TEST(ChatDialogsPictures, DISABLED_TagPickerAndEmoticonPicker)
{
    const QString folder = qEnvironmentVariable("TV_DIALOG_SHOTS");
    // Without a folder there is nowhere to write, so the test counts as skipped and not as failed.
    if (folder.isEmpty())
        GTEST_SKIP() << "TV_DIALOG_SHOTS names no folder";
    TestSupport::ScopedHome home;
    // The third name is far longer than the others, so the pictures show how the list draws a text
    // that hardly fits.
    Tags::StoreTags({{"1", QStringLiteral("售后回访"), "1", "0", "#ff761f"},
                     {"2", QStringLiteral("投诉处理"), "2", "1", "#58befc"},
                     {"3", QStringLiteral("一个很长很长很长很长很长很长很长的总结标签名称"), "3", "0", "#5f27cd"},
                     {"4", QStringLiteral("VIP客户"), "4", "0", "#1bd1a1"}});
    QWidget page;
    page.setStyleSheet(QStringLiteral("background:#ffffff;"));
    auto* layout = new QVBoxLayout(&page);
    auto* picker = new UI_SummaryTag_ComboBox(&page);
    picker->setMinimumHeight(26);
    layout->addWidget(picker);
    layout->addStretch();
    page.resize(300, 60);
    page.show();
    // Waits until the window is really on screen; a picture taken earlier could be blank.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, TvTestTime::Scaled(5000)));
    picker->SetCurrentTagById(QStringLiteral("2"));
    ASSERT_TRUE(page.grab().save(folder + QStringLiteral("/tag_picker.png")));
    // The press lands 35 pixels from the right edge and 13 down, which is half the minimum height
    // of 26.
    QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker->width() - 35, 13));
    // The list view sits inside a separate popup window of the combo box; taking that window puts
    // its frame in the picture as well.
    QWidget* popup = picker->view()->window();
    TV_TRY_ASSERT_TRUE(popup->isVisible(), TvTestTime::Scaled(5000));
    Tags::PaintRows(picker->ListView());
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup->grab().save(folder + QStringLiteral("/tag_picker_list.png")));
    // The list is closed first, so that the add button is clicked with no popup open.
    picker->hidePopup();
    QTest::mouseClick(picker->AddButton(), Qt::LeftButton);
    UI_SummaryTag_AddTag_Widget* dialog = picker->AddTagWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, TvTestTime::Scaled(5000)));
    // Picks a colour, so the picture shows the dialog with a selection made.
    QTest::mouseClick(dialog->ColorButton(8), Qt::LeftButton);
    ASSERT_TRUE(dialog->grab().save(folder + QStringLiteral("/tag_add_dialog.png")));
    dialog->hide();

    QTemporaryDir conf;
    // Starts an empty emotion table; by now the tag pictures are already saved.
    DbUiService::Release();
    // Sixteen keys for fifteen cells: the grid is full, and the key that sorts last is dropped,
    // wherever it stands in this list.
    WriteAndLoadEmotions(conf.path(), {"[微笑]", "[大笑]", "[害羞]", "[惊讶]", "[流泪]", "[生气]", "[可爱]", "[得意]",
                                       "[疑问]", "[晕]", "[酷]", "[再见]", "[鼓掌]", "[握手]", "[爱心]", "[多余]"});
    UIEmotionWnd emotions;
    emotions.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&emotions, TvTestTime::Scaled(5000)));
    // Keeps the event loop turning for a moment, so the animated faces can paint before the
    // picture is taken.
    QTest::qWait(50);
    ASSERT_TRUE(emotions.grab().save(folder + QStringLiteral("/emoticon_picker.png")));
    DbUiService::Release();
}

} // namespace
