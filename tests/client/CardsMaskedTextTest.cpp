// Hidden mobile numbers in the texts the agent edits (the card's fields, its
// note, the work order): a masked number his edit leaves alone is saved with
// its digits whole, one whose stars he retypes is saved as he typed it, and
// an edit that would leave some of its stars is refused with a tip naming
// the field, so no star ever stands for a digit in what is saved. The
// examples, and the rule as a property: seeded random edits made with the
// keyboard in the card's line and text fields and the work order's, checked
// against a model of the text in which a masked number is one piece.

#include "CardsTestSupport.h"

#include "MaskedText.h"
#include "MobileNumberMask.h"
#include "UICardItemData.h"
#include "UIMaskedEditText.h"
#include "UIOrderInfoWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>

#include <memory>

namespace {

// Mobile numbers hidden from the agent for the test's length.
class HiddenNumbers
{
public:
    explicit HiddenNumbers(bool hidden = true)
    {
        DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
        config->MobileHiddenTime(QStringLiteral("0"));
        config->MobileHidden(hidden ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ~HiddenNumbers() { DbUiService::GetInstance()->PersonalConfigService()->MobileHidden(QStringLiteral("0")); }
};

// One thing the agent does in a box, in the box's own terms.
struct KeyEdit
{
    enum Kind
    {
        Type,            // types text at the cursor
        Backspace,       // one Backspace at the cursor
        Delete,          // one Delete at the cursor
        SelectAndDelete, // selects from..to and presses Delete
        SelectAndType,   // selects from..to and types text over it
        SelectAndPaste,  // selects from..to and pastes text over it
    };
    Kind kind;
    int from;
    int to;
    QString text;
};

QString DescribeKeys(const KeyEdit& edit)
{
    static const char* const names[] = {"type", "backspace", "delete", "select-delete", "select-type", "select-paste"};
    return QStringLiteral("%1 %2..%3 '%4'").arg(QLatin1String(names[edit.kind])).arg(edit.from).arg(edit.to).arg(edit.text);
}

// The boxes that show a stored text with its numbers masked: the card's
// line and text fields and the work order's.
enum class BoxKind
{
    CardLine,
    CardText,
    OrderLine,
    OrderText,
};

const char* BoxName(BoxKind kind)
{
    static const char* const names[] = {"CardLine", "CardText", "OrderLine", "OrderText"};
    return names[int(kind)];
}

// The work order's columns: a line and a text, both filled from the card.
const char kMaskedOrderColumns[] = R"([
  {"key": "phone", "name": "联系电话", "type": "1", "hide": "0", "card_key": "mobile"},
  {"key": "content", "name": "问题描述", "type": "4", "hide": "0", "card_key": "note"}
])";

// A field driven by keys as the agent drives it.
class Box
{
public:
    explicit Box(BoxKind kind)
    {
        if (kind == BoxKind::CardLine || kind == BoxKind::CardText) {
            const bool text = kind == BoxKind::CardText;
            const Cards::ColSeed seed(text ? QStringLiteral("note") : QStringLiteral("mobile"),
                                      text ? QStringLiteral("2") : QStringLiteral("0"), 0, {},
                                      text ? QStringLiteral("备注") : QStringLiteral("手机"));
            std::unique_ptr<MCardColData> column(Cards::MakeCol(seed));
            m_row = std::make_unique<UICardItemData>();
            m_row->SetColData(column.get());
            m_caption = seed.caption;
            m_line = m_row->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
            m_text = m_row->findChild<QTextEdit*>(QStringLiteral("m_textEdit"));
            return;
        }
        m_order = std::make_unique<UIOrderInfoWnd>();
        m_order->InitOrderInfo(QStringLiteral("v-order"), QStringLiteral("s-order"), QStringLiteral("c-order"));
        m_key = kind == BoxKind::OrderText ? QStringLiteral("content") : QStringLiteral("phone");
        m_caption = kind == BoxKind::OrderText ? QStringLiteral("问题描述") : QStringLiteral("联系电话");
        const OrderColumnEditor editor = m_order->ColumnEditors().value(m_key);
        m_line = qobject_cast<QLineEdit*>(editor.Editor.data());
        m_text = qobject_cast<QTextEdit*>(editor.Editor.data());
        m_orderText = editor.Text;
    }

    bool IsValid() const { return (m_line || m_text) && (m_row || m_orderText); }
    QString Caption() const { return m_caption; }
    void SetValue(const QString& stored)
    {
        if (m_row)
            m_row->SetValue(stored);
        else
            m_orderText->SetText(stored);
    }
    // What a save reads from the field.
    QString Value() const { return m_row ? m_row->GetValue() : m_order->CollectValues().value(m_key); }
    QString Shown() const { return m_line ? m_line->text() : m_text->toPlainText(); }
    QWidget* Widget() const { return m_line ? static_cast<QWidget*>(m_line) : m_text; }

    void Do(const KeyEdit& edit)
    {
        switch (edit.kind) {
        case KeyEdit::Type:
            Select(edit.from, edit.from);
            Keys(edit.text);
            break;
        case KeyEdit::Backspace:
            Select(edit.from, edit.from);
            QTest::keyClick(Widget(), Qt::Key_Backspace);
            break;
        case KeyEdit::Delete:
            Select(edit.from, edit.from);
            QTest::keyClick(Widget(), Qt::Key_Delete);
            break;
        case KeyEdit::SelectAndDelete:
            Select(edit.from, edit.to);
            QTest::keyClick(Widget(), Qt::Key_Delete);
            break;
        case KeyEdit::SelectAndType:
            Select(edit.from, edit.to);
            Keys(edit.text);
            break;
        case KeyEdit::SelectAndPaste:
            Select(edit.from, edit.to);
            if (m_line) {
                m_line->insert(edit.text);
            } else {
                QTextCursor cursor = m_text->textCursor();
                cursor.insertText(edit.text);
                m_text->setTextCursor(cursor);
            }
            break;
        }
    }

private:
    void Select(int from, int to)
    {
        if (m_line) {
            m_line->setCursorPosition(from);
            if (to > from)
                m_line->setSelection(from, to - from);
            return;
        }
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
    }

    // Key events carrying the text: QTest's key clicks know ASCII only.
    void Keys(const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(Widget(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(Widget(), &release);
        }
    }

    std::unique_ptr<UICardItemData> m_row;
    std::unique_ptr<UIOrderInfoWnd> m_order;
    QPointer<UIMaskedEditText> m_orderText;
    QString m_key;
    QString m_caption;
    QLineEdit* m_line = nullptr;
    QTextEdit* m_text = nullptr;
};

// Mobile numbers hidden from the agent and the work order's columns, for the
// test's length; fresh stores, as the extension store adds what it reads to
// what it read before.
class MaskedTextBoxes
{
public:
    MaskedTextBoxes()
        : m_fresh((DbUiService::Release(), true))
        , m_order(kMaskedOrderColumns)
        , m_hidden(true)
    {
    }
    ~MaskedTextBoxes() { TestSupport::RunDeferredDeletes(); }
    bool IsValid() const { return m_order.IsValid(); }

private:
    bool m_fresh;
    Cards::ScopedWorkOrderExtension m_order;
    HiddenNumbers m_hidden;
};

// The text as pieces: a character of its own, or a masked number, which is
// shown as its mask and stands for its digits. An edit that reaches into a
// number and takes all of its stars makes its other characters characters of
// their own; one that would leave some of its stars is refused and changes
// nothing. A text shown earlier that comes back (an undo) stands for what it
// stood for then.
class PieceModel
{
public:
    void AddText(const QString& text)
    {
        for (const QChar ch : text)
            m_pieces.append(Piece{QString(ch), QString(ch)});
    }
    void AddNumber(const QString& number)
    {
        m_pieces.append(Piece{number.left(3) + QStringLiteral("****") + number.right(4), number});
    }

    QString Shown() const { return Join(m_pieces, &Piece::shown); }
    QString Whole() const { return Join(m_pieces, &Piece::whole); }
    // Whether an edit was refused since the model was made.
    bool Refused() const { return m_refused; }

    // The agent's keys as changes of the shown text. A refused key leaves the
    // cursor and the selection where they were, so the next key meets the same.
    void Do(const KeyEdit& edit)
    {
        switch (edit.kind) {
        case KeyEdit::Type: {
            int typed = 0;
            for (int i = 0; i < edit.text.size(); ++i)
                typed += Change(edit.from + typed, 0, edit.text.mid(i, 1)) ? 1 : 0;
            break;
        }
        case KeyEdit::Backspace:
            if (edit.from > 0)
                Change(edit.from - 1, 1, QString());
            break;
        case KeyEdit::Delete:
            if (edit.from < Shown().size())
                Change(edit.from, 1, QString());
            break;
        case KeyEdit::SelectAndDelete:
            // Delete with nothing selected takes the character after the cursor.
            if (edit.from == edit.to)
                Do(KeyEdit{KeyEdit::Delete, edit.from, edit.to, QString()});
            else
                Change(edit.from, edit.to - edit.from, QString());
            break;
        case KeyEdit::SelectAndType: {
            int typed = 0;
            for (int i = 0; i < edit.text.size(); ++i) {
                if (typed == 0)
                    typed += Change(edit.from, edit.to - edit.from, edit.text.mid(i, 1)) ? 1 : 0;
                else
                    typed += Change(edit.from + typed, 0, edit.text.mid(i, 1)) ? 1 : 0;
            }
            break;
        }
        case KeyEdit::SelectAndPaste:
            Change(edit.from, edit.to - edit.from, edit.text);
            break;
        }
    }

private:
    struct Piece
    {
        QString shown;
        QString whole;
    };

    static bool IsNumber(const Piece& piece) { return piece.shown.size() > 1; }

    static QString Join(const QList<Piece>& pieces, QString Piece::*part)
    {
        QString text;
        for (const Piece& piece : pieces)
            text += piece.*part;
        return text;
    }

    // What a change changes: the characters it puts back as they were, at
    // its start first, then at its end, are no change. False when refused.
    bool Change(int position, int removed, QString added)
    {
        const QString gone = Shown().mid(position, removed);
        int same = 0;
        while (same < gone.size() && same < added.size() && gone.at(same) == added.at(same))
            ++same;
        position += same;
        removed -= same;
        added = added.mid(same);
        int tail = 0;
        while (tail < removed && tail < added.size()
               && gone.at(gone.size() - 1 - tail) == added.at(added.size() - 1 - tail))
            ++tail;
        removed -= tail;
        added.chop(tail);
        if (removed == 0 && added.isEmpty())
            return true;
        const QString after = Shown().left(position) + added + Shown().mid(position + removed);
        const QList<Piece>* earlier = nullptr;
        for (int i = m_earlier.size() - 1; i >= 0 && !earlier; --i) {
            if (Join(m_earlier.at(i), &Piece::shown) == after)
                earlier = &m_earlier.at(i);
        }
        if (!earlier && !MayChange(position, removed)) {
            m_refused = true;
            return false;
        }
        const QList<Piece> before = m_pieces;
        if (earlier) {
            m_pieces = *earlier;
        } else {
            BreakNumbersReachedBy(position, removed);
            QList<Piece> inserted;
            for (const QChar ch : added)
                inserted.append(Piece{QString(ch), QString(ch)});
            int at = 0;
            int index = 0;
            while (at < position) {
                at += m_pieces.at(index).shown.size();
                ++index;
            }
            for (int gone = 0; gone < removed; ++gone)
                m_pieces.removeAt(index);
            for (int i = 0; i < inserted.size(); ++i)
                m_pieces.insert(index + i, inserted.at(i));
        }
        if (std::any_of(before.cbegin(), before.cend(), IsNumber))
            m_earlier.append(before);
        return true;
    }

    // Whether each number the change reaches into (its characters removed,
    // or an insertion between them) gives all of its stars to the change.
    bool MayChange(int position, int removed) const
    {
        int at = 0;
        for (const Piece& piece : m_pieces) {
            const int start = at;
            const int end = at + piece.shown.size();
            at = end;
            const bool reached = removed > 0 ? position < end && position + removed > start
                                             : position > start && position < end;
            if (IsNumber(piece) && reached && (position > start + 3 || position + removed < start + 7))
                return false;
        }
        return true;
    }

    // A number the change reaches into becomes characters of their own.
    void BreakNumbersReachedBy(int position, int removed)
    {
        int at = 0;
        for (int i = 0; i < m_pieces.size(); ++i) {
            const Piece piece = m_pieces.at(i);
            const int start = at;
            const int end = at + piece.shown.size();
            at = end;
            if (!IsNumber(piece))
                continue;
            const bool reached = removed > 0 ? position < end && position + removed > start
                                             : position > start && position < end;
            if (!reached)
                continue;
            m_pieces.removeAt(i);
            for (int c = 0; c < piece.shown.size(); ++c)
                m_pieces.insert(i + c, Piece{piece.shown.mid(c, 1), piece.shown.mid(c, 1)});
            i += piece.shown.size() - 1;
        }
    }

    QList<Piece> m_pieces;
    // The texts that held numbers before each change, the latest last.
    QList<QList<Piece>> m_earlier;
    bool m_refused = false;
};

// ---- examples -----------------------------------------------------------------------------------

const BoxKind kBoxKinds[] = {BoxKind::CardLine, BoxKind::CardText, BoxKind::OrderLine, BoxKind::OrderText};

struct Example
{
    const char* name;
    const char* stored;
    QList<KeyEdit> edits;
    const char* shown; // after the edits
    const char* saved;
    bool refused = false; // an edit was refused: a tip names the field
};

class MaskedTextExamples : public ::testing::TestWithParam<Example>
{
};

// The agent's note from the report, and edits around, before, after and inside
// its masked number, in each box.
TEST_P(MaskedTextExamples, WhatTheAgentLeftAloneIsSavedWhole)
{
    const MaskedTextBoxes boxes;
    ASSERT_TRUE(boxes.IsValid());
    const Example& example = GetParam();
    for (const BoxKind kind : kBoxKinds) {
        SCOPED_TRACE(BoxName(kind));
        Box box(kind);
        ASSERT_TRUE(box.IsValid());
        box.SetValue(QString::fromUtf8(example.stored));
        QToolTip::hideText();
        for (const KeyEdit& edit : example.edits)
            box.Do(edit);
        EXPECT_EQ(box.Shown().toStdString(), example.shown);
        EXPECT_EQ(box.Value().toStdString(), example.saved);
        // The agent is told at the box which field kept its number.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                  example.refused ? UIMaskedEditText::RefusalTip(box.Caption()) : QString());
        QToolTip::hideText();
    }
}

const QString kNote = QStringLiteral("13912345678,上周咨询过退货政策");
const Example kExamples[] = {
    {"untouched", "13912345678,上周咨询过退货政策", {}, "139****5678,上周咨询过退货政策", "13912345678,上周咨询过退货政策"},
    {"after_the_text",
     "13912345678,上周咨询过退货政策",
     {{KeyEdit::Type, 21, 21, " ok"}},
     "139****5678,上周咨询过退货政策 ok",
     "13912345678,上周咨询过退货政策 ok"},
    {"before_the_number",
     "13912345678,上周咨询过退货政策",
     {{KeyEdit::Type, 0, 0, "客户"}},
     "客户139****5678,上周咨询过退货政策",
     "客户13912345678,上周咨询过退货政策"},
    // A "1" typed before a number that starts with 1 is not in it.
    {"a_one_before_it", "13912345678", {{KeyEdit::Type, 0, 0, "1"}}, "1139****5678", "113912345678"},
    {"right_after_it", "13912345678,x", {{KeyEdit::Type, 11, 11, "8"}}, "139****56788,x", "139123456788,x"},
    {"around_it",
     "13912345678,上周",
     {{KeyEdit::Type, 0, 0, "("}, {KeyEdit::Type, 12, 12, ")"}},
     "(139****5678),上周",
     "(13912345678),上周"},
    {"the_text_after_it_retyped",
     "13912345678,上周咨询过退货政策",
     {{KeyEdit::SelectAndType, 12, 14, "昨天"}},
     "139****5678,昨天咨询过退货政策",
     "13912345678,昨天咨询过退货政策"},
    {"its_stars_retyped", "13912345678,上周", {{KeyEdit::SelectAndType, 3, 7, "0000"}}, "13900005678,上周", "13900005678,上周"},
    {"its_stars_removed", "13912345678,上周", {{KeyEdit::SelectAndDelete, 3, 7, {}}}, "1395678,上周", "1395678,上周"},
    {"its_stars_and_the_text_after_retyped",
     "13912345678,上周",
     {{KeyEdit::SelectAndType, 2, 12, "x"}},
     "13x上周",
     "13x上周"},
    // The reported keys: Backspace among the stars of 手机, one star of 备注 deleted.
    {"backspace_among_its_stars",
     "13600006666",
     {{KeyEdit::Backspace, 5, 5, {}}},
     "136****6666",
     "13600006666",
     true},
    {"one_star_deleted",
     "孙女士 13912345678 ok",
     {{KeyEdit::Delete, 8, 8, {}}},
     "孙女士 139****5678 ok",
     "孙女士 13912345678 ok",
     true},
    {"a_digit_of_it_removed", "13912345678,上周", {{KeyEdit::Backspace, 11, 11, {}}}, "139****5678,上周", "13912345678,上周", true},
    {"typed_among_its_stars", "13912345678,上周", {{KeyEdit::Type, 5, 5, "12"}}, "139****5678,上周", "13912345678,上周", true},
    {"typed_over_some_of_its_stars",
     "13912345678,上周",
     {{KeyEdit::SelectAndType, 0, 5, "x1"}},
     "139****5678,上周",
     "13912345678,上周",
     true},
    {"pasted_over_it_and_beyond_some_stars",
     "ok 13912345678",
     {{KeyEdit::SelectAndPaste, 1, 6, "x"}},
     "ok 139****5678",
     "ok 13912345678",
     true},
    // A refused key changes nothing: the next one does what it does.
    {"refused_then_typed_after_it",
     "13912345678",
     {{KeyEdit::Backspace, 6, 6, {}}, {KeyEdit::Type, 11, 11, " ok"}},
     "139****5678 ok",
     "13912345678 ok",
     true},
    {"all_of_it_retyped",
     "13912345678,上周",
     {{KeyEdit::SelectAndPaste, 0, 11, "15800001111"}},
     "15800001111,上周",
     "15800001111,上周"},
    {"all_of_it_removed", "a13912345678b", {{KeyEdit::SelectAndDelete, 1, 12, {}}}, "ab", "ab"},
    // The mask typed again over itself is no change.
    {"the_mask_typed_over_it", "13912345678", {{KeyEdit::SelectAndPaste, 0, 11, "139****5678"}}, "139****5678", "13912345678"},
    // The stars typed back where they were: the text shown before stands for the digits.
    {"its_stars_removed_and_typed_again",
     "13912345678",
     {{KeyEdit::SelectAndDelete, 3, 7, {}}, {KeyEdit::Type, 3, 3, "****"}},
     "139****5678",
     "13912345678"},
    {"one_of_two_retyped",
     "13912345678 或 15800001111",
     {{KeyEdit::SelectAndDelete, 14, 25, {}}, {KeyEdit::Type, 14, 14, "15800002222"}},
     "139****5678 或 15800002222",
     "13912345678 或 15800002222"},
    {"written_with_blanks", "139 1234 5678 ok", {{KeyEdit::Type, 14, 14, "!"}}, "139****5678 ok!", "139 1234 5678 ok!"},
    {"the_box_emptied_and_written_again", "13912345678", {{KeyEdit::SelectAndDelete, 0, 11, {}}, {KeyEdit::Type, 0, 0, "无"}}, "无", "无"},
};

INSTANTIATE_TEST_SUITE_P(Edits, MaskedTextExamples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

// The agent removed the number and takes it back with the undo key: the
// number stands for its digits again, never for its stars.
TEST(MaskedText, AnUndoBringsTheNumberBackWithItsDigits)
{
    const MaskedTextBoxes boxes;
    ASSERT_TRUE(boxes.IsValid());
    for (const BoxKind kind : kBoxKinds) {
        SCOPED_TRACE(BoxName(kind));
        Box box(kind);
        ASSERT_TRUE(box.IsValid());
        box.SetValue(kNote);
        box.Do(KeyEdit{KeyEdit::SelectAndDelete, 0, 11, {}});
        ASSERT_EQ(box.Value(), QStringLiteral(",上周咨询过退货政策"));
        QTest::keyClick(box.Widget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Shown(), QStringLiteral("139****5678,上周咨询过退货政策"));
        EXPECT_EQ(box.Value(), kNote);
    }
}

TEST(MaskedText, ShownAsItIsWhileNumbersAreNotHidden)
{
    const HiddenNumbers shown(false);
    const MaskedText text(kNote);
    EXPECT_EQ(text.Shown(), kNote);
    EXPECT_FALSE(text.HasMask());
    EXPECT_EQ(MaskMobileNumbers(kNote), kNote);
}

TEST(MaskedText, EveryNumberIsMaskedAndMaskMobileNumbersShowsTheSame)
{
    const HiddenNumbers hidden;
    const QString stored = QStringLiteral("13912345678,15800001111;13912345678 139-1234-5678");
    const QString shown = QStringLiteral("139****5678,158****1111;139****5678 139****5678");
    EXPECT_EQ(MaskedText(stored).Shown(), shown);
    EXPECT_EQ(MaskedText(stored).Whole(), stored);
    EXPECT_EQ(MaskMobileNumbers(stored), shown);
}

// An editor changed without its record seeing it still reads back what it
// stands for, as far as the change tells, and never a star for a digit.
TEST(MaskedText, AChangeNotFollowedIsWorkedOutFromTheText)
{
    const HiddenNumbers hidden;
    const MaskedText text(kNote);
    EXPECT_EQ(text.WholeOf(QStringLiteral("139****5678,上周咨询过退货政策 ok")), kNote + QStringLiteral(" ok"));
    // A change that leaves some of the stars is not taken: the number keeps its digits.
    EXPECT_EQ(text.WholeOf(QStringLiteral("139**5678,上周咨询过退货政策")), kNote);
    EXPECT_EQ(text.WholeOf(QStringLiteral("139****567,上周咨询过退货政策")), kNote);
}

// ---- the rule as a property ---------------------------------------------------------------------

// A stored text of plain words and numbers; the words hold no digits, so the
// numbers are all the mask finds.
QString RandomStored(QRandomGenerator& random, PieceModel* model)
{
    static const QStringList words = {QStringLiteral(","), QStringLiteral("上周咨询过退货政策"), QStringLiteral(" "),
                                      QStringLiteral("客户"), QStringLiteral("ok"), QStringLiteral("-"),
                                      QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("或")};
    QString stored;
    const int numbers = 1 + random.bounded(3);
    for (int i = 0; i < numbers; ++i) {
        if (i > 0 || random.bounded(2) == 0) {
            const QString word = words.at(random.bounded(words.size()));
            model->AddText(word);
            stored += word;
        }
        QString number = QStringLiteral("1") + QString::number(3 + random.bounded(7));
        for (int d = 0; d < 9; ++d)
            number += QString::number(random.bounded(10));
        model->AddNumber(number);
        stored += number;
    }
    if (random.bounded(2) == 0) {
        const QString word = words.at(random.bounded(words.size()));
        model->AddText(word);
        stored += word;
    }
    return stored;
}

// A place in the text, most often at or beside the edge of a masked number.
int RandomPlace(QRandomGenerator& random, const QString& shown)
{
    QList<int> edges;
    for (int i = 0; i <= shown.size(); ++i) {
        const bool digitOrStar = i < shown.size() && (shown.at(i).isDigit() || shown.at(i) == QLatin1Char('*'));
        const bool before = i > 0 && (shown.at(i - 1).isDigit() || shown.at(i - 1) == QLatin1Char('*'));
        if (digitOrStar != before)
            edges << i;
    }
    if (!edges.isEmpty() && random.bounded(3) > 0)
        return qBound(0, edges.at(random.bounded(edges.size())) + int(random.bounded(3)) - 1, int(shown.size()));
    return random.bounded(shown.size() + 1);
}

// Text an agent types into a note: digits, stars and the characters beside
// the numbers among them.
QString RandomTyped(QRandomGenerator& random)
{
    static const QString alphabet = QStringLiteral("0123456789***13588,,ok 客户");
    QString typed;
    const int length = 1 + random.bounded(4);
    for (int i = 0; i < length; ++i)
        typed += alphabet.at(random.bounded(alphabet.size()));
    return typed;
}

KeyEdit RandomEdit(QRandomGenerator& random, const QString& shown)
{
    const auto kind = static_cast<KeyEdit::Kind>(random.bounded(6));
    int from = RandomPlace(random, shown);
    int to = RandomPlace(random, shown);
    if (to < from)
        std::swap(from, to);
    if (kind == KeyEdit::Type || kind == KeyEdit::Backspace || kind == KeyEdit::Delete)
        to = from;
    const QString typed = kind == KeyEdit::Type || kind == KeyEdit::SelectAndType || kind == KeyEdit::SelectAndPaste
                              ? RandomTyped(random)
                              : QString();
    return KeyEdit{kind, from, to, typed};
}

class MaskedTextProperty : public ::testing::TestWithParam<BoxKind>
{
};

// Whatever the agent does with the keys, the box reads back what his edits
// mean applied to the whole text: the numbers he left alone whole, those
// whose stars he retyped as typed; an edit that would leave some stars of a
// number changes nothing. No star reaches the store for a digit.
TEST_P(MaskedTextProperty, TheSavedTextIsTheEditAppliedToTheWholeText)
{
    const MaskedTextBoxes boxes;
    ASSERT_TRUE(boxes.IsValid());
    Box box(GetParam());
    ASSERT_TRUE(box.IsValid());
    // TV_TEST_SEED repeats the runs of a failure.
    const quint32 firstSeed = qEnvironmentVariableIsSet("TV_TEST_SEED")
                                  ? quint32(qEnvironmentVariable("TV_TEST_SEED").toUInt())
                                  : quint32(QDateTime::currentMSecsSinceEpoch());
    const int runs = 400;
    int refusedRuns = 0;
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = firstSeed + quint32(run);
        QRandomGenerator random(seed);
        PieceModel model;
        const QString stored = RandomStored(random, &model);
        box.SetValue(stored);
        ASSERT_EQ(box.Shown(), model.Shown()) << "seed " << seed;
        QStringList done;
        bool typedStars = false;
        const int edits = 1 + random.bounded(6);
        for (int i = 0; i < edits; ++i) {
            const KeyEdit edit = RandomEdit(random, box.Shown());
            done << DescribeKeys(edit);
            typedStars = typedStars || edit.text.contains(QLatin1Char('*'));
            box.Do(edit);
            model.Do(edit);
            const QString trace = QStringLiteral("seed %1, stored '%2', edits: %3")
                                      .arg(seed)
                                      .arg(stored, done.join(QStringLiteral("; ")));
            ASSERT_EQ(box.Shown().toStdString(), model.Shown().toStdString()) << trace.toStdString();
        }
        const QString trace =
            QStringLiteral("seed %1, stored '%2', edits: %3").arg(seed).arg(stored, done.join(QStringLiteral("; ")));
        // A save reads the field trimmed.
        ASSERT_EQ(box.Value().toStdString(), model.Whole().trimmed().toStdString()) << trace.toStdString();
        if (!typedStars) {
            ASSERT_FALSE(box.Value().contains(QLatin1Char('*'))) << trace.toStdString();
        }
        refusedRuns += model.Refused() ? 1 : 0;
    }
    // The edits reached into the numbers often enough to be refused.
    EXPECT_GT(refusedRuns, runs / 10);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MaskedTextProperty, ::testing::ValuesIn(kBoxKinds),
                         [](const ::testing::TestParamInfo<BoxKind>& info) { return std::string(BoxName(info.param)); });

} // namespace
