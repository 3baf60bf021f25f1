// Hidden mobile numbers in the texts the agent edits (the card's fields, its
// note, the work order): a masked number his edit leaves alone is saved with
// its digits whole, one he retypes is saved as he typed it. The examples, and
// the rule as a property: seeded random edits made with the keyboard in the
// card's line and text fields, checked against a model of the text in which
// a masked number is one piece until an edit reaches into it.

#include "CardsTestSupport.h"

#include "MaskedText.h"
#include "MobileNumberMask.h"
#include "UICardItemData.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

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

// A field of the card, its line box or its text box driven by keys as the
// agent drives it.
class Box
{
public:
    explicit Box(bool multiLine)
    {
        const Cards::ColSeed seed = multiLine ? Cards::ColSeed(QStringLiteral("note"), QStringLiteral("2"))
                                              : Cards::ColSeed(QStringLiteral("mobile"), QStringLiteral("0"));
        std::unique_ptr<MCardColData> column(Cards::MakeCol(seed));
        m_row.SetColData(column.get());
        m_line = m_row.findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
        m_text = m_row.findChild<QTextEdit*>(QStringLiteral("m_textEdit"));
    }

    bool IsValid() const { return m_line || m_text; }
    void SetValue(const QString& stored) { m_row.SetValue(stored); }
    // What a save reads from the field.
    QString Value() const { return m_row.GetValue(); }
    QString Shown() const { return m_line ? m_line->text() : m_text->toPlainText(); }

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
    QWidget* Widget() const { return m_line ? static_cast<QWidget*>(m_line) : m_text; }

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

    UICardItemData m_row;
    QLineEdit* m_line = nullptr;
    QTextEdit* m_text = nullptr;
};

// The text as pieces: a character of its own, or a masked number, which is
// shown as its mask and stands for its digits until an edit reaches into it;
// then its shown characters are characters of their own.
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

    QString Shown() const { return Join(&Piece::shown); }
    QString Whole() const { return Join(&Piece::whole); }

    // The agent's keys as changes of the shown text.
    void Do(const KeyEdit& edit)
    {
        switch (edit.kind) {
        case KeyEdit::Type:
            for (int i = 0; i < edit.text.size(); ++i)
                Change(edit.from + i, 0, edit.text.mid(i, 1));
            break;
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
        case KeyEdit::SelectAndType:
            Change(edit.from, edit.to - edit.from, edit.text.left(1));
            for (int i = 1; i < edit.text.size(); ++i)
                Change(edit.from + i, 0, edit.text.mid(i, 1));
            break;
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

    QString Join(QString Piece::*part) const
    {
        QString text;
        for (const Piece& piece : m_pieces)
            text += piece.*part;
        return text;
    }

    // What a change changes: the characters it puts back as they were, at
    // its start first, then at its end, are no change.
    void Change(int position, int removed, QString added)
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
            return;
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

    // A number the change reaches into (its characters removed, or an
    // insertion between them) becomes characters of their own.
    void BreakNumbersReachedBy(int position, int removed)
    {
        int at = 0;
        for (int i = 0; i < m_pieces.size(); ++i) {
            const Piece piece = m_pieces.at(i);
            const int start = at;
            const int end = at + piece.shown.size();
            at = end;
            if (piece.shown.size() == 1)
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
};

// ---- examples -----------------------------------------------------------------------------------

struct Example
{
    const char* name;
    const char* stored;
    QList<KeyEdit> edits;
    const char* shown; // after the edits
    const char* saved;
};

class MaskedTextExamples : public ::testing::TestWithParam<Example>
{
};

// The note of the report, and edits around, before, after and inside
// its masked number, in a line box and a text box.
TEST_P(MaskedTextExamples, WhatTheAgentLeftAloneIsSavedWhole)
{
    const HiddenNumbers hidden;
    const Example& example = GetParam();
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "text box" : "line box");
        Box box(multiLine);
        ASSERT_TRUE(box.IsValid());
        box.SetValue(QString::fromUtf8(example.stored));
        for (const KeyEdit& edit : example.edits)
            box.Do(edit);
        EXPECT_EQ(box.Shown().toStdString(), example.shown);
        EXPECT_EQ(box.Value().toStdString(), example.saved);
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
    {"inside_it", "13912345678,上周", {{KeyEdit::SelectAndType, 3, 7, "0000"}}, "13900005678,上周", "13900005678,上周"},
    {"a_digit_of_it_removed", "13912345678,上周", {{KeyEdit::Backspace, 11, 11, {}}}, "139****567,上周", "139****567,上周"},
    {"all_of_it_retyped",
     "13912345678,上周",
     {{KeyEdit::SelectAndPaste, 0, 11, "15800001111"}},
     "15800001111,上周",
     "15800001111,上周"},
    {"all_of_it_removed", "a13912345678b", {{KeyEdit::SelectAndDelete, 1, 12, {}}}, "ab", "ab"},
    // The mask typed again over itself is no change.
    {"the_mask_typed_over_it", "13912345678", {{KeyEdit::SelectAndPaste, 0, 11, "139****5678"}}, "139****5678", "13912345678"},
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
// stands for, as far as the change tells.
TEST(MaskedText, AChangeNotFollowedIsWorkedOutFromTheText)
{
    const HiddenNumbers hidden;
    const MaskedText text(kNote);
    EXPECT_EQ(text.WholeOf(QStringLiteral("139****5678,上周咨询过退货政策 ok")), kNote + QStringLiteral(" ok"));
    EXPECT_EQ(text.WholeOf(QStringLiteral("139**5678,上周咨询过退货政策")), QStringLiteral("139**5678,上周咨询过退货政策"));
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

class MaskedTextProperty : public ::testing::TestWithParam<bool>
{
};

// Whatever the agent does with the keys, the box reads back what his edits
// mean applied to the whole text: the numbers he left alone whole, what he
// retyped as typed.
TEST_P(MaskedTextProperty, TheSavedTextIsTheEditAppliedToTheWholeText)
{
    const HiddenNumbers hidden;
    // TV_TEST_SEED repeats the runs of a failure.
    const quint32 firstSeed = qEnvironmentVariableIsSet("TV_TEST_SEED")
                                  ? quint32(qEnvironmentVariable("TV_TEST_SEED").toUInt())
                                  : quint32(QDateTime::currentMSecsSinceEpoch());
    const int runs = 400;
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = firstSeed + quint32(run);
        QRandomGenerator random(seed);
        PieceModel model;
        const QString stored = RandomStored(random, &model);
        Box box(GetParam());
        box.SetValue(stored);
        ASSERT_EQ(box.Shown(), model.Shown()) << "seed " << seed;
        QStringList done;
        const int edits = 1 + random.bounded(6);
        for (int i = 0; i < edits; ++i) {
            const KeyEdit edit = RandomEdit(random, box.Shown());
            done << DescribeKeys(edit);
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
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, MaskedTextProperty, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TextBox" : "LineBox");
                         });

} // namespace
