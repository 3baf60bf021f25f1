// The edition-4 open-chat row draws its parts itself: it looks pixel for
// pixel as the form of labels it replaces (kept here as the reference), in
// every state, with and without the application's font sheet.
#include "UIWSChatTreeItemData.h"
#include "UIWSRowPicture.h"
#include "ui_WsOpenRowForm.h"

#include "MChatItemData.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The reference look of the no-reply mark. Shown and cleared differ only in the border-image; both
// leave the background fully transparent, so the backdrop's colour must come through around or
// instead of the picture.
const QString kNoReplyShownSheet = QStringLiteral(
    "image: none;border-image: url(:/Resources/Ws/noreply_over.png);background-color: rgba(255, 255, 255,0);");
const QString kNoReplyClearedSheet =
    QStringLiteral("image: none;border-image: none;background-color: rgba(255, 255, 255,0);");
const QString kNoDeviceSheet =
    QStringLiteral("image: none;border-image: none;background-color: rgba(255, 255, 255,255);");
const QString kBadgeSheet =
    QStringLiteral("border-image: url(:/Resources/Ws/noread.png);image: none;color: rgb(255, 255, 255);");

// One case of the comparison, filled by position in the states table, so a new field belongs at
// the end with a default, or every entry has to change.
struct RowState
{
    const char* label;
    QString name;
    const char* visitorCount;
    const char* device;
    ECHATITEMSTATE state;
    // Counted back from now: 3 * 3600 makes a chat that began three hours ago.
    qint64 ageSeconds;
    // How many times the message is added to the row; with 0 the message is never handed over at
    // all.
    int unread;
    QString message;
    bool noReply;
    bool closeShown;
    bool colleague = false;
};

// Given to the drawn row and to the form alike, so both sides take the colleague's picture from
// the same rule.
const QString kColleagueSheet = QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)");

// A backdrop as the list's marked row: the row's clear parts show it.
std::unique_ptr<QWidget> Backdrop(const QSize& size)
{
    auto backdrop = std::make_unique<QWidget>();
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    // Both backdrops get this colour, so a part that is clear on one side and painted on the other
    // shows up as differing pixels.
    palette.setColor(QPalette::Window, QColor(0xd9, 0xec, 0xfb));
    backdrop->setPalette(palette);
    backdrop->resize(size);
    return backdrop;
}

// The form as the row filled it, showing what the drawn row shows.
void FillForm(Ui::WsOpenRowForm* form, const UIWSChatTreeItemData& row)
{
    // The form takes its values from the row's own accessors, so the test compares how they are
    // painted, not whether the row chose the right text. The row must therefore have its final
    // state before this runs.
    form->m_bgBigIconWdiget->SetPicture(row.ShownPicture());
    // A colleague's state was a sheet on the picture.
    if (row.ShownPicture().isEmpty())
        form->m_bgBigIconWdiget->setStyleSheet(kColleagueSheet);
    form->m_noreplayBk->setStyleSheet(row.ShowsNoReply() ? kNoReplyShownSheet : kNoReplyClearedSheet);
    const QString device = row.ShownDevicePicture();
    form->m_deviceIcon->setStyleSheet(
        device.isEmpty() ? kNoDeviceSheet
                         : QStringLiteral("image: url(%1);border-image: none;background-color: rgba(255, 255, 255,255);")
                               .arg(device));
    form->m_deviceIcon->setVisible(!device.isEmpty());
    // A QLabel guesses the format by default and would render a name or message that looks like
    // HTML as rich text; plain text keeps the characters as they are.
    for (QLabel* label : {form->m_lName, form->m_lTime, form->m_noreadMessageLabel})
        label->setTextFormat(Qt::PlainText);
    form->m_lName->setText(row.ShownName());
    form->m_lTime->setText(row.ShownTime());
    form->m_noreadMessageLabel->setText(row.ShownMessage());
    form->m_noreadMessageNumberLabel->setStyleSheet(kBadgeSheet);
    form->m_noreadMessageNumberLabel->setText(row.ShownUnread());
    form->m_noreadMessageNumberLabel->setVisible(!row.ShownUnread().isEmpty());
    // The row is not on screen yet, so isVisible() would be false for its button; isVisibleTo()
    // tells whether it would show once the row does.
    form->m_closeBtn->setVisible(row.CloseButton()->isVisibleTo(&const_cast<UIWSChatTreeItemData&>(row)));
}

// Shows the widget and delivers the waiting events first, so that polishing and layout have
// settled before the pixels are taken.
QImage OpenRowShot(QWidget* backdrop)
{
    backdrop->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return backdrop->grab().toImage();
}

// The parameter is the application-wide style sheet. It is set before the test body creates a
// widget and taken off afterwards, so that it does not reach other tests.
class WsOpenRowLook : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override { qApp->setStyleSheet(GetParam()); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // The fixture keeps the item and returns a plain pointer. The item outlives the row using it,
    // since rows go at the end of each loop pass, and growth of the vector moves only the owning
    // pointers.
    MChatItemData* Item(const RowState& state)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(QStringLiteral("v"), QStringLiteral("v"), QStringLiteral("c-v"), state.name, 2, state.state);
        item->SetValueByKey(QStringLiteral("visitorCount"), QString::fromLatin1(state.visitorCount));
        item->SetValueByKey(QStringLiteral("Device"), QString::fromLatin1(state.device));
        // Stored as decimal milliseconds since the epoch: an age of 60 gives a value 60000 below
        // the current time.
        const QDateTime created = QDateTime::currentDateTime().addSecs(-state.ageSeconds);
        item->SetValueByKey(QStringLiteral("CreateTime"), QString::number(created.toMSecsSinceEpoch()));
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    TestSupport::ScopedHome m_home;
    std::vector<std::unique_ptr<MChatItemData>> m_items;
};

TEST_P(WsOpenRowLook, DrawnAsItsFormOfLabels)
{
    const RowState states[] = {
        {"plain", QStringLiteral("访客"), "0", "", E_CHATITEM_CHAT, 60, 0, QString(), false, true},
        {"unread, phone, no reply", QStringLiteral("访客1234"), "0", "phone", E_CHATITEM_CHAT, 120, 3,
         QStringLiteral("你好啊"), true, true},
        {"many unread, wx, ended, returning, long line, no close", QStringLiteral("老客户"), "2", "wx",
         E_CHATITEM_CLOSED, 3 * 3600, 12, QStringLiteral("这是一条很长很长的消息内容超过十个字"), false, false},
        {"long name", QString(40, QChar(0x540d)), "0", "pc", E_CHATITEM_CHAT, 5 * 86400, 1, QStringLiteral("ok"), true,
         true},
        {"long latin name and line", QStringLiteral("averyveryverylongvisitornamewithoutanyspaces"), "1", "", E_CHATITEM_INVITE,
         30, 7, QStringLiteral("hello world, a long line"), false, true},
        {"right to left", QStringLiteral("שלום עולם"), "0", "phone", E_CHATITEM_CHAT, 10, 2,
         QStringLiteral("مرحبا بالعالم"), false, true},
        {"colleague", QStringLiteral("同事"), "0", "wx", E_CHATITEM_CHAT, 10, 1, QStringLiteral("在吗"), true, true, true},
    };
    // Every state is drawn at each size: two widths at one height, then a taller row. Seven states
    // make 21 comparisons for each style sheet.
    const QSize sizes[] = {{240, 60}, {200, 60}, {240, 71}};
    for (const RowState& state : states) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::string(state.label) + " " + std::to_string(size.width()) + "x"
                         + std::to_string(size.height()));
            std::unique_ptr<QWidget> drawnBackdrop = Backdrop(size);
            // As in the list, whose rows' parent holds the rules for their close buttons.
            auto* list = new QWidget(drawnBackdrop.get());
            list->setStyleSheet(UIWSChatTreeItemData::ListStyle());
            list->setGeometry(QRect(QPoint(), size));
            // Owned by the list, which the backdrop owns, so the whole tree goes with
            // drawnBackdrop at the end of the pass.
            auto* row = new UIWSChatTreeItemData(list);
            row->SetChatItemData(Item(state));
            for (int i = 0; i < state.unread; ++i)
                row->AddUnreadMessage(state.message);
            row->SetNoReplyState(state.noReply);
            row->SetCloseButtonVisible(state.closeShown);
            if (state.colleague)
                row->SetStateIconStyle(kColleagueSheet);
            row->setGeometry(QRect(QPoint(), size));

            std::unique_ptr<QWidget> formBackdrop = Backdrop(size);
            auto* formRow = new QWidget(formBackdrop.get());
            Ui::WsOpenRowForm form;
            form.setupUi(formRow);
            // As the row did: a sheet set before the first polish is lost.
            formRow->ensurePolished();
            // Comes after all the setters on the row, because the form copies what the row shows
            // at this moment and does not follow later changes.
            FillForm(&form, *row);
            formRow->setGeometry(QRect(QPoint(), size));

            // The button must carry no sheet of its own; its rules come from the one set on the
            // list.
            EXPECT_TRUE(row->CloseButton()->styleSheet().isEmpty());
            const QImage drawn = OpenRowShot(drawnBackdrop.get());
            const QImage formed = OpenRowShot(formBackdrop.get());
            EXPECT_EQ(drawn, formed);
            // Pictures are written only on a mismatch and only when the variable names a folder,
            // which must already exist because QImage::save() does not create it.
            if (drawn != formed && !qEnvironmentVariableIsEmpty("TV_ROW_SHOTS")) {
                // The label is cut to 12 characters, giving for example "unread,
                // phon24060-drawn.png"; labels need to differ within that length or their pictures
                // overwrite each other.
                const QString base = qEnvironmentVariable("TV_ROW_SHOTS") + QLatin1Char('/') + QString::fromLatin1(state.label).left(12)
                                     + QString::number(size.width()) + QString::number(size.height());
                drawn.save(base + QStringLiteral("-drawn.png"));
                formed.save(base + QStringLiteral("-form.png"));
            }
        }
    }
}

// Each value runs the whole table again, so two sheets make 42 comparisons.
INSTANTIATE_TEST_SUITE_P(Sheets, WsOpenRowLook,
                         ::testing::Values(QString(), QStringLiteral("QWidget { font-size: 12px; }")));

} // namespace
