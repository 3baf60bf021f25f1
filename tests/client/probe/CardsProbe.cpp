// The client program with a hand that keeps visitor cards as an agent does,
// in the window of the edition its folder names, while the company hides
// mobile numbers from him. Each step is told on standard error ("cards probe:
// <what> ...") for the test to follow:
//
//   order      (standard window) opens 创建工单 for 王先生's chat once per
//              edit, edits 问题描述 (his card's note, shown masked) around,
//              before, after or inside the masked number, or presses
//              Backspace among its stars, saves and tells the tip the box
//              showed ("order <edit> tip '<text>'") and the posted 问题描述
//              and 手机 ("order <edit> posted '<text>' mobile '<m>'");
//   card       edits the card's 备注 and 手机 the same ways, presses 保存 and
//              tells the tip, what the service was sent ("card <field> <edit>
//              saved '<text>'") and what the field shows afterwards ("...
//              then shows '<text>'");
//   editor     tells the 修改者 and 修改时间 the card shows after the first
//              save ("editor after save '<id>' '<time>'") and again after the
//              agent went to 周经理's chat and back ("editor after return ...");
//   orderno    types 订单号 and picks 下单渠道 on 周经理's card, presses 查询,
//              goes to 王先生's chat and back, and tells what each form shows
//              ("orderno <where> '<number>' '<channel>' crm '<grade>'");
//   line       王先生 writes lines with mobile numbers (the scenario's events
//              "wang-gives-numbers", "wang-repeats-numbers", "wang-gives-another"):
//              for each it tells the card saves the line brought, their
//              visitor ids and notes, and the note his card shows then
//              ("line <event> saves N visitor '<ids>' note '<notes>' shows '<note>'").
#include "BaseWnd.h"
#include "ProbeStepHand.h"

#include "ClientStartup.h"
#include "ExtendToolBtn.h"
#include "GToviraFramework.h"
#include "MobileNumberMask.h"
#include "OrderColumnEditor.h"
#include "TvprotoTesting.h"
#include "UICardDataWidgetPanel.h"
#include "UICardItemData.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIOrderInfoWnd.h"
#include "UISingleton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace {

const QString kWang = QStringLiteral("v9001");
const QString kZhou = QStringLiteral("v9002");
const QString kWangCard = QStringLiteral("st9001");
const QString kZhouCard = QStringLiteral("st9002");

QWidget* Frame()
{
    return UIMainController::GetInstance()->GetMainFrame();
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

int Count(const QString& command)
{
    int count = 0;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands())
        count += one.name == command ? 1 : 0;
    return count;
}

// The last command of that name, or an empty one.
TvprotoTesting::Command Last(const QString& command)
{
    TvprotoTesting::Command last;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
        if (one.name == command)
            last = one;
    }
    return last;
}

// The decoded value of a field of a form ("a=1&b=2", values percent-encoded).
QString FormValue(const QString& form, const QString& key)
{
    const QString query = form.contains(QLatin1Char('?')) ? form.section(QLatin1Char('?'), 1) : form;
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        if (pair.section(QLatin1Char('='), 0, 0) == key)
            return QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
    }
    return QStringLiteral("<none>");
}

// Where the agent puts the cursor or what he selects, worked out from the
// text the box shows: at its start or end, or around or inside its first
// masked number.
struct Edit
{
    QString name;
    // (shown text, first mask's start) -> the keys on the box
    std::function<void(QWidget* box, const QString& shown, int mask)> keys;
};

void Select(QWidget* box, int from, int to)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setCursorPosition(from);
        if (to > from)
            line->setSelection(from, to - from);
        return;
    }
    auto* text = qobject_cast<QTextEdit*>(box);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
}

void TypeAt(QWidget* box, int at, const QString& text)
{
    box->setFocus();
    Select(box, at, at);
    TypeText(box, text);
}

QList<Edit> Edits()
{
    const int maskLength = 11;
    return {
        {QStringLiteral("after"), [](QWidget* box, const QString& shown, int) { TypeAt(box, shown.size(), QStringLiteral(" ok")); }},
        {QStringLiteral("before"), [](QWidget* box, const QString&, int) { TypeAt(box, 0, QStringLiteral("客户")); }},
        {QStringLiteral("around"),
         [](QWidget* box, const QString&, int mask) {
             TypeAt(box, mask, QStringLiteral("（"));
             TypeAt(box, mask + 1 + maskLength, QStringLiteral("）"));
         }},
        {QStringLiteral("inside"),
         [](QWidget* box, const QString&, int mask) {
             box->setFocus();
             Select(box, mask + 3, mask + 7);
             TypeText(box, QStringLiteral("0000"));
         }},
        // The cursor among the stars, one Backspace.
        {QStringLiteral("star"),
         [](QWidget* box, const QString&, int mask) {
             box->setFocus();
             Select(box, mask + 5, mask + 5);
             QTest::keyClick(box, Qt::Key_Backspace);
         }},
    };
}

int FirstMask(const QString& shown)
{
    static const QRegularExpression mask(QStringLiteral("1\\d\\d\\*{4}\\d{4}"));
    return mask.match(shown).capturedStart();
}

QString BoxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    auto* text = qobject_cast<QTextEdit*>(box);
    return text ? text->toPlainText() : QString();
}

class CardsHand : public ProbeStepHand
{
public:
    CardsHand()
        : ProbeStepHand("cards")
    {
    }

private:
    static bool Edition4() { return UISingleton<GToviraFramework>::GetInstance()->GetEdition() == 4; }

    // The card the agent sees, opening its tab or page first when it is hidden.
    static UICardDataWidgetPanel* Card()
    {
        QWidget* frame = Frame();
        if (!frame)
            return nullptr;
        for (UICardDataWidgetPanel* panel : frame->findChildren<UICardDataWidgetPanel*>()) {
            if (panel->isVisible())
                return panel;
        }
        if (Edition4()) {
            if (auto* button = frame->findChild<QAbstractButton*>(QStringLiteral("m_my_chat_visitorCardBtn")))
                Click(button);
            return nullptr;
        }
        for (QTabBar* bar : frame->findChildren<QTabBar*>()) {
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
                if (bar->tabText(i) == QStringLiteral("名片") && bar->currentIndex() != i)
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
            }
        }
        return nullptr;
    }

    // The card of that visitor on show, his chat clicked as long as it is not.
    bool ShowCardOf(const QString& vid, const QString& staticId)
    {
        UICardDataWidgetPanel* card = Card();
        if (card && card->GetStaticId() == staticId)
            return true;
        if (m_tries++ % 20 == 0)
            ProbeClickChat(Frame(), vid);
        m_seen = QStringLiteral("card of %1 not on show (%2)").arg(staticId, card ? card->GetStaticId() : QStringLiteral("no card"));
        return false;
    }

    static QWidget* FieldBox(UICardDataWidgetPanel* card, const QString& field)
    {
        UICardItemData* row = card ? card->GetRow(field) : nullptr;
        if (!row)
            return nullptr;
        if (auto* text = row->findChild<QTextEdit*>(QStringLiteral("m_textEdit")))
            return text;
        return row->findChild<QLineEdit*>(QStringLiteral("m_lineEdit"));
    }

    QList<Step> Steps() override
    {
        QList<Step> steps;
        steps << Step{QStringLiteral("chats"),
                      [this] {
                          return ProbeChatRow(Frame(), kWang) && ProbeChatRow(Frame(), kZhou)
                                 && ShowCardOf(kWang, kWangCard);
                      },
                      60000};
        if (!Edition4()) {
            for (const Edit& edit : Edits())
                steps << Step{QStringLiteral("order ") + edit.name, [this, edit] { return WorkOrder(edit); }};
        }
        bool first = true;
        for (const Edit& edit : Edits()) {
            steps << Step{QStringLiteral("card note ") + edit.name, [this, edit] { return CardEdit(QStringLiteral("note"), edit); }};
            if (first)
                steps << Step{QStringLiteral("editor"), [this] { return Editor(); }};
            first = false;
        }
        steps << Step{QStringLiteral("card mobile after"), [this] { return CardEdit(QStringLiteral("mobile"), Edits().first()); }};
        steps << Step{QStringLiteral("card mobile star"), [this] { return CardEdit(QStringLiteral("mobile"), Edits().last()); }};
        steps << Step{QStringLiteral("orderno"), [this] { return OrderNumber(); }};
        // The second line repeats the numbers of the first: it is told
        // with the third, whose save comes after whatever it brought.
        steps << Step{QStringLiteral("line first"), [this] { return Line({QStringLiteral("wang-gives-numbers")}); }};
        steps << Step{QStringLiteral("line again"),
                      [this] { return Line({QStringLiteral("wang-repeats-numbers"), QStringLiteral("wang-gives-another")}); }};
        return steps;
    }

    // Tells what the box shows, makes the edit and presses the button that
    // sends the command; the step goes on to wait for it.
    void EditAndSend(QWidget* box, const QString& what, const Edit& edit, const QString& command, QAbstractButton* button)
    {
        const QString shown = BoxText(box);
        Tell(QStringLiteral("%1 shows '%2'").arg(what, shown));
        QToolTip::hideText();
        edit.keys(box, shown, FirstMask(shown));
        Tell(QStringLiteral("%1 tip '%2'").arg(what, QToolTip::isVisible() ? QToolTip::text() : QString()));
        m_sentBefore = Count(command);
        Click(button);
        ++m_phase;
    }

    // 创建工单 for 王先生's chat: its 问题描述 is his card's note.
    bool WorkOrder(const Edit& edit)
    {
        switch (m_phase) {
        case 0: {
            if (!ShowCardOf(kWang, kWangCard))
                return false;
            ExtendToolBtn* button = nullptr;
            for (ExtendToolBtn* one : Frame()->findChildren<ExtendToolBtn*>()) {
                if (one->isVisible() && one->GetKey() == QLatin1String("order_item"))
                    button = one;
            }
            m_seen = QStringLiteral("no work-order button");
            if (!button)
                return false;
            Click(button);
            ++m_phase;
            return false;
        }
        case 1: {
            auto* order = FindShown<UIOrderInfoWnd>();
            m_seen = QStringLiteral("no work-order form");
            QWidget* content = order ? order->ColumnEditors().value(QStringLiteral("content")).Editor.data() : nullptr;
            if (!content)
                return false;
            EditAndSend(content, QStringLiteral("order ") + edit.name, edit, QStringLiteral("PostHttpOrderExtendData"),
                        order->findChild<QAbstractButton*>(QStringLiteral("m_saveBtn")));
            return false;
        }
        case 2: {
            auto* box = FindShown<UIMessageBox>();
            m_seen = QStringLiteral("no answer to the work order");
            if (!box || Count(QStringLiteral("PostHttpOrderExtendData")) <= m_sentBefore)
                return false;
            const QString url = Last(QStringLiteral("PostHttpOrderExtendData")).Arg(QStringLiteral("url"));
            Tell(QStringLiteral("order %1 posted '%2' mobile '%3'")
                     .arg(edit.name, FormValue(url, QStringLiteral("content")), FormValue(url, QStringLiteral("mobile"))));
            box->R_OKClicked();
            ++m_phase;
            return false;
        }
        default:
            m_seen = QStringLiteral("the work order stays open");
            return !FindShown<UIOrderInfoWnd>();
        }
    }

    // A field of 王先生's card edited and saved with 保存.
    bool CardEdit(const QString& field, const Edit& edit)
    {
        switch (m_phase) {
        case 0: {
            if (!ShowCardOf(kWang, kWangCard))
                return false;
            UICardDataWidgetPanel* card = Card();
            QWidget* box = FieldBox(card, field);
            m_seen = QStringLiteral("no %1 field").arg(field);
            if (!box)
                return false;
            EditAndSend(box, QStringLiteral("card %1 %2").arg(field, edit.name), edit, QStringLiteral("SaveVisitorInfo"),
                        card->findChild<QToolButton*>(QStringLiteral("m_saveBtn")));
            return false;
        }
        case 1: {
            m_seen = QStringLiteral("no card saved");
            if (Count(QStringLiteral("SaveVisitorInfo")) <= m_sentBefore)
                return false;
            m_saved = FormValue(Last(QStringLiteral("SaveVisitorInfo")).Arg(QStringLiteral("form")), field);
            Tell(QStringLiteral("card %1 %2 saved '%3'").arg(field, edit.name, m_saved));
            ++m_phase;
            return false;
        }
        default: {
            // The card on show takes what was saved, masked again.
            const QString shown = BoxText(FieldBox(Card(), field));
            m_seen = QStringLiteral("the card shows '%1' after saving '%2'").arg(shown, m_saved);
            if (shown != MaskMobileNumbers(m_saved))
                return false;
            Tell(QStringLiteral("card %1 %2 then shows '%3'").arg(field, edit.name, shown));
            return true;
        }
        }
    }

    // 修改者 and 修改时间 after the save, and after the agent went to another
    // chat and came back.
    bool Editor()
    {
        switch (m_phase) {
        case 0:
        case 2: {
            UICardDataWidgetPanel* card = Card();
            UICardItemData* editor = card ? card->GetRow(QStringLiteral("editUserId")) : nullptr;
            UICardItemData* edited = card ? card->GetRow(QStringLiteral("editTime")) : nullptr;
            if (!editor || !edited || !ShowCardOf(kWang, kWangCard))
                return false;
            Tell(QStringLiteral("editor %1 '%2' '%3'")
                     .arg(m_phase == 0 ? QStringLiteral("after save") : QStringLiteral("after return"),
                          BoxText(FieldBox(card, QStringLiteral("editUserId"))),
                          BoxText(FieldBox(card, QStringLiteral("editTime")))));
            if (m_phase == 2)
                return true;
            m_tries = 0;
            ++m_phase;
            return false;
        }
        default:
            if (!ShowCardOf(kZhou, kZhouCard))
                return false;
            m_tries = 0;
            ++m_phase;
            return false;
        }
    }

    static QLineEdit* OrderNumberBox(UICardDataWidgetPanel* card)
    {
        return card ? qobject_cast<QLineEdit*>(card->GetExtendEditor(QStringLiteral("orderNo"))) : nullptr;
    }

    static QString FormShown(UICardDataWidgetPanel* card)
    {
        auto* channel = qobject_cast<QComboBox*>(card->GetExtendEditor(QStringLiteral("channel")));
        return QStringLiteral("'%1' '%2' crm '%3'")
            .arg(OrderNumberBox(card)->text(), channel ? channel->currentText() : QStringLiteral("<none>"),
                 BoxText(FieldBox(card, QStringLiteral("extColumn2"))));
    }

    // 周经理's 订单号 and 下单渠道 typed and queried, then a visit to 王先生's chat.
    bool OrderNumber()
    {
        switch (m_phase) {
        case 0: {
            if (!ShowCardOf(kZhou, kZhouCard))
                return false;
            UICardDataWidgetPanel* card = Card();
            QLineEdit* number = OrderNumberBox(card);
            auto* channel = qobject_cast<QComboBox*>(card->GetExtendEditor(QStringLiteral("channel")));
            m_seen = QStringLiteral("no order fields");
            if (!number || !channel)
                return false;
            Click(number);
            TypeText(number, QStringLiteral("DD20261212001"));
            // 官网, 天猫, 京东: one down is 天猫.
            channel->setFocus();
            QTest::keyClick(channel, Qt::Key_Down);
            m_sentBefore = Count(QStringLiteral("PostHttpCardOrderExtendData"));
            Click(card->findChild<QToolButton*>(QStringLiteral("m_searchBtn")));
            ++m_phase;
            return false;
        }
        case 1: {
            UICardDataWidgetPanel* card = Card();
            m_seen = QStringLiteral("no query answered: %1").arg(card ? FormShown(card) : QString());
            if (!card || Count(QStringLiteral("PostHttpCardOrderExtendData")) <= m_sentBefore
                || BoxText(FieldBox(card, QStringLiteral("extColumn2"))).isEmpty())
                return false;
            Tell(QStringLiteral("orderno queried ") + FormShown(card));
            m_tries = 0;
            ++m_phase;
            return false;
        }
        case 2:
            if (!ShowCardOf(kWang, kWangCard))
                return false;
            Tell(QStringLiteral("orderno other chat ") + FormShown(Card()));
            m_tries = 0;
            ++m_phase;
            return false;
        default:
            if (!ShowCardOf(kZhou, kZhouCard))
                return false;
            Tell(QStringLiteral("orderno back ") + FormShown(Card()));
            return true;
        }
    }

    // 王先生's lines written one after the other; once his card shows what
    // the last brought, the saves they brought.
    bool Line(const QStringList& events)
    {
        switch (m_phase) {
        case 0: {
            if (!ShowCardOf(kWang, kWangCard))
                return false;
            m_sentBefore = Count(QStringLiteral("SaveVisitorInfo"));
            m_noteBefore = BoxText(FieldBox(Card(), QStringLiteral("note")));
            for (const QString& event : events)
                TvprotoTesting::FireEvent(event);
            ++m_phase;
            return false;
        }
        default: {
            const QString shown = BoxText(FieldBox(Card(), QStringLiteral("note")));
            m_seen = QStringLiteral("the note still shows '%1'").arg(shown);
            if (shown == m_noteBefore || Count(QStringLiteral("SaveVisitorInfo")) == m_sentBefore)
                return false;
            QStringList visitors;
            QStringList notes;
            int seen = 0;
            for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
                if (one.name != QLatin1String("SaveVisitorInfo") || seen++ < m_sentBefore)
                    continue;
                const QString form = one.Arg(QStringLiteral("form"));
                visitors << FormValue(form, QStringLiteral("visitorId"));
                notes << FormValue(form, QStringLiteral("note"));
            }
            Tell(QStringLiteral("line %1 saves %2 visitor '%3' note '%4' shows '%5'")
                     .arg(events.last())
                     .arg(notes.size())
                     .arg(visitors.join(QLatin1Char('|')), notes.join(QLatin1Char('|')), shown));
            return true;
        }
        }
    }

    int m_sentBefore = 0;
    QString m_saved;
    QString m_noteBefore;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CardsHand hand;
    return ClientStartup::Run(&app);
}
