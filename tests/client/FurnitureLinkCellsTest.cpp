/*
 * Checks the delegate that puts clickable link labels into a chat table. A small model names the
 * link columns and supplies a record for one of its two rows; the view is shown, and the labels
 * are read back as index widgets. Further tests make sure that an unchanged table stops painting
 * and that only web addresses reach QDesktopServices.
 */
#include "ChatTableViewItemDelegate.h"
#include "ClickedLabel.h"

#include "MMonitorChatData.h"
#include "TvTestTime.h"

#include <QDesktopServices>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A monitored-chat table stand-in: column 2 carries the row key under UserRole.
class FakeChatTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // Row 0 has a key with a record behind it and row 1 has a key without one, so the two cases
    // can be compared within the same column.
    FakeChatTableModel()
        : QStandardItemModel(2, 6)
    {
        m_record.SetInfoMap({{"urlRefer", "https://example.com/from"}, {"chatUrl", "https://example.com/chat"}});
        setData(index(0, 2), QStringLiteral("known"), Qt::UserRole);
        setData(index(1, 2), QStringLiteral("unknown"), Qt::UserRole);
    }
    // Q_INVOKABLE makes the method callable by name through the meta-object, even for code that
    // holds only a base model pointer. Name and signature are therefore part of the contract.
    Q_INVOKABLE MMonitorChatData* GetDataById(QString key)
    {
        return key == QLatin1String("known") ? &m_record : nullptr;
    }
    // Columns 3 and 4 are link columns, and their key selects the value in the record. An empty
    // key marks a column without a link.
    Q_INVOKABLE QString GetColumnKey(int column)
    {
        return column == 3 ? QStringLiteral("urlRefer") : column == 4 ? QStringLiteral("chatUrl") : QString();
    }

private:
    MMonitorChatData m_record;
};

// The table shown with the delegate, once its first link cell has its label.
bool ShowWithLinks(QTableView* view, FakeChatTableModel* model)
{
    view->setModel(model);
    // setItemDelegate does not take ownership, so the view is made the delegate's parent and
    // deletes it.
    view->setItemDelegate(new ChatTableViewItemDelegate(view));
    view->resize(800, 200);
    view->show();
    // The labels appear only after the view is on screen, so this waits for the window first and
    // then for the cell. It returns false if either wait runs out.
    return QTest::qWaitForWindowExposed(view, TvTestTime::Scaled(5000))
        && TvTestTime::WaitFor([&] { return view->indexWidget(model->index(0, 3)) != nullptr; });
}

TEST(FurnitureLinkCells, OnlyLinkColumnsOfKnownRowsGetLabels)
{
    FakeChatTableModel model;
    QTableView view;
    ASSERT_TRUE(ShowWithLinks(&view, &model));

    auto* refer = qobject_cast<ClickedLabel*>(view.indexWidget(model.index(0, 3)));
    auto* chat = qobject_cast<ClickedLabel*>(view.indexWidget(model.index(0, 4)));
    ASSERT_TRUE(refer && chat);
    EXPECT_EQ(refer->Link(), QStringLiteral("https://example.com/from"));
    EXPECT_EQ(chat->toolTip(), QStringLiteral("https://example.com/chat"));
    EXPECT_FALSE(view.indexWidget(model.index(0, 1)));
    // Column 3 is a link column, but the key "unknown" has no record, so the cell stays without a
    // label. The check above covers the opposite case, a known row in a plain column.
    EXPECT_FALSE(view.indexWidget(model.index(1, 3)));
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts the paint events and returns false, so the widget still gets them and paints as
        // usual.
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The link cells' labels are restyled as their rows paint: a restyle that
// changes nothing must not ask for another paint, or a shown table repaints
// itself for ever and keeps the GUI thread busy with nothing changing.
TEST(FurnitureLinkCells, AShownTableWithNothingChangingStopsPainting)
{
    FakeChatTableModel model;
    QTableView view;
    ASSERT_TRUE(ShowWithLinks(&view, &model));
    // Selecting a row causes painting of its own. The turns of the event loop that follow let it
    // finish before counting starts.
    view.selectRow(0);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();

    PaintCounter counter;
    // An item view paints its cells on the viewport, so the filter has to sit there and not on the
    // view.
    view.viewport()->installEventFilter(&counter);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
}

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // setUrlHandler calls this slot by the name "Open", so the two must stay in step.
    void Open(const QUrl& url) { opened << url.toString(); }
};

TEST(FurnitureLinkCells, ClickOpensWebAddressesOnly)
{
    UrlRecorder recorder;
    // The refused schemes get the recorder too. An address let through by mistake then shows up in
    // the list instead of starting a desktop program.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "Open");
    ChatTableViewItemDelegate delegate;
    delegate.R_OnLinkClicked(QString());
    delegate.R_OnLinkClicked(QStringLiteral("file:///etc/passwd"));
    delegate.R_OnLinkClicked(QStringLiteral("ftp://example.com/x"));
    delegate.R_OnLinkClicked(QStringLiteral("https://example.com/chat"));
    // The handlers point to a local object and must be removed before it goes out of scope.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    EXPECT_EQ(recorder.opened, QStringList{"https://example.com/chat"});
}

} // namespace

#include "FurnitureLinkCellsTest.moc"
