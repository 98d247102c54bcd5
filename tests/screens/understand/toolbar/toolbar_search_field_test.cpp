// The toolbar search field's real QML, offscreen, on a model holding a small
// scanned tree: when the popover shows and closes, what it lists, where a
// hit leads, and how it looks in both looks.
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "model/background.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvalinth::screens::understand::toolbar {
namespace {

// Puts the field in a window over a model with a small scanned tree and lets the tests act as a
// user would: type, erase and click send real events through the window. These helpers let the
// interface settle but do not wait for a search; that is what waitForResults() is for. Tests pick
// a pane first, because the popover depends on it.
class ToolbarSearchField : public testing::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = model::AppModel::make();
        // Eight reports, one more than the popover lists. Report i has i million bytes, so a
        // minimum of 2'000'000 leaves exactly seven.
        for (int i = 1; i <= 8; ++i)
            builder.file("Documents/report " + std::to_string(i) + ".pdf", 1'000'000LL * i);
        // "trip" finds this file and the next, both in Holiday, while "trip notes" finds just the
        // second. The tests count on these numbers.
        builder.file("Videos/Holiday/trip.mkv", 4'000'000'000LL);
        builder.file("Videos/Holiday/trip notes.txt", 20'000);
        builder.file("Videos/poster.jpg", 3'000'000);
        tree = builder.finish();
        builder.root()->sortChildrenBySize();
        model->setScanRootPath("/home/u");
        model->setRoot(model::NodeRef(tree, builder.root()));

        // Must come before setData(), which resolves the import while compiling.
        testing::addProgramImportPath(engine);
        QQmlComponent component(&engine);
        component.setData("import Corvalinth.Understand\nToolbarSearchField {}", QUrl("qrc:/toolbar_tests/Field.qml"));
        // create() passes ownership to the caller. The item is held as a plain pointer and deleted
        // in TearDown().
        field = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(field, nullptr) << component.errorString().toStdString();
        window.resize(560, 520);
        field->setParentItem(window.contentItem());
        // The field covers x from 130 to 430 near the top, which leaves the lower left corner free
        // for the click outside at (8, 500).
        field->setPosition(QPointF(130, 12));
        field->setSize(QSizeF(300, field->implicitHeight()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The popover is held as a plain QObject, so it is looked up through findChild() and read
        // through its properties, not through items().
        popover = field->findChild<QObject*>("toolbarSearchPopover");
        ASSERT_NE(popover, nullptr);
        input = itemNamed("toolbarSearchInput");
        ASSERT_NE(input, nullptr);
        // Key events go to the item with the focus, so without this type() would reach nothing.
        input->forceActiveFocus();
        settle();
    }
    void TearDown() override
    {
        // The field goes first, while the model, engine and window it uses still exist. If SetUp()
        // stopped before creating it the pointer is null, and deleting null does nothing.
        delete field;
        // Jobs still at work could touch the model or the temporary home, so they get up to 5
        // seconds to end before both are taken down.
        EXPECT_TRUE(QTest::qWaitFor([] { return model::backgroundJobsRunning() == 0; }, 5000));
        model.reset();
        TempHomeTest::TearDown();
    }

    // Several short rounds, because handling one event may queue the next: a key changes the text,
    // the text a binding, the binding the popover. It is no wait for a search; one test even
    // relies on a search still running afterwards.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    // Every item in the window, the popover's included.
    QList<QQuickItem*> items() const
    {
        QList<QQuickItem*> all;
        QList<QQuickItem*> pending{window.contentItem()};
        while (!pending.isEmpty()) {
            // Takes from the end of the list, so the order is neither top to bottom nor that of
            // the rows. Callers should use it to find and count, not to judge order.
            QQuickItem* item = pending.takeLast();
            all.append(item);
            pending.append(item->childItems());
        }
        return all;
    }
    // Skips hidden items, so null means "not shown" as well as "not there". Several tests use it
    // that way to check that something has gone.
    QQuickItem* itemNamed(const QString& name) const
    {
        for (QQuickItem* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // The rows showing now, in the order of items(). Tests use the count, or the first row when
    // there is exactly one.
    QList<QQuickItem*> shownHits() const
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* item : items())
            if (item->objectName() == "toolbarSearchHit" && item->isVisible())
                rows.append(item);
        return rows;
    }
    bool popoverShown() const { return popover->property("visible").toBool(); }
    // No footer title in sight gives an empty string, which fails a comparison instead of reading
    // through null.
    QString footer() const
    {
        QQuickItem* title = itemNamed("toolbarSearchFooterTitle");
        return title ? title->property("text").toString() : QString();
    }
    // Types at the caret of the focused item and settles once, after the last key. It adds to the
    // text already there unless that is selected.
    void type(const char* keys)
    {
        for (const char* c = keys; *c; ++c)
            QTest::keyClick(&window, *c);
        settle();
    }
    // Removes characters before the caret, so the caller has to count them, blanks included.
    void erase(int count)
    {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(&window, Qt::Key_Backspace);
        settle();
    }
    // Call it after the change that starts a search; with none running it returns almost at once.
    // A timeout fails the test but ends just this helper, as an ASSERT leaves only the function it
    // stands in.
    void waitForResults()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->search().isSearching(); }, 5000));
        settle();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // The click goes to the scene position of the item's centre, not to the item itself, so
        // anything lying on top would receive it, as with a real mouse.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    // Saves a picture for a person to look at, in a folder below the working directory. Nothing is
    // compared with it.
    void shot(const QString& name)
    {
        settle();
        QDir().mkpath("screenshots");
        window.grabWindow().save("screenshots/" + name + ".png");
    }

    std::unique_ptr<model::AppModel> model;
    testing::TreeBuilder builder{"/home/u"};
    std::shared_ptr<FileTree> tree;
    QQmlEngine engine;
    QQuickWindow window;
    // The field is owned by the fixture. The input and the popover are parts of it, so all three
    // pointers are invalid once TearDown() has deleted it.
    QQuickItem* field = nullptr;
    QQuickItem* input = nullptr;
    QObject* popover = nullptr;
};

TEST_F(ToolbarSearchField, OpensOnTheFirstKeystrokeAndFollowsTheText)
{
    model->setPane(model::Pane::Overview);
    type("r");
    EXPECT_TRUE(popoverShown()) << "the first keystroke presents the popover";
    EXPECT_TRUE(input->hasActiveFocus()) << "the field keeps the focus";
    // Checked without waiting for results: the spinner belongs to the time when a search runs and
    // there is nothing older to show.
    EXPECT_NE(itemNamed("toolbarSearchSearching"), nullptr) << "the spinner while nothing is held";
    waitForResults();
    EXPECT_EQ(itemNamed("toolbarSearchSearching"), nullptr);
    type("eport 3");
    // No wait here either. The new search must still be running after settle(), so a longer
    // settle() could let it finish and break this check.
    EXPECT_TRUE(model->search().isSearching());
    EXPECT_EQ(itemNamed("toolbarSearchSearching"), nullptr) << "held results stay while a search runs";
    EXPECT_FALSE(shownHits().isEmpty());
    EXPECT_EQ(model->search().query().text, "report 3");
    // "report 3" has 8 characters, so this empties the field exactly.
    erase(8);
    EXPECT_FALSE(popoverShown()) << "an empty field closes it";

    // A dismissal closes it; the next keystroke presents it again.
    type("trip");
    ASSERT_TRUE(popoverShown());
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popoverShown()) << "Escape dismisses";
    // The text becomes "trip " with a trailing blank. Any change of the text presents the popover
    // again, even one that adds no word.
    type(" ");
    EXPECT_TRUE(popoverShown()) << "a blank counts as a keystroke";
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(8, 500));
    settle();
    EXPECT_FALSE(popoverShown()) << "a click outside dismisses";
    // Takes the blank away again: a deletion that leaves text counts like a keystroke that adds
    // some.
    erase(1);
    EXPECT_TRUE(popoverShown());
}

TEST_F(ToolbarSearchField, FindSelectsTheQuerySoTypingReplacesIt)
{
    model->setPane(model::Pane::Overview);
    type("trip");
    waitForResults();
    // Focus elsewhere, the caret at the end of the old query; Find comes back.
    input->setFocus(false);
    settle();
    // Find is played through the model, whose request the field answers by taking the focus and
    // selecting its text.
    model->search().requestFocus();
    settle();
    EXPECT_TRUE(input->hasActiveFocus());
    EXPECT_EQ(input->property("selectedText").toString(), "trip");
    // With "trip" selected the first key replaces it all; had the caret stayed at the end, the
    // text would read "tripnotes".
    type("notes");
    EXPECT_EQ(input->property("text").toString(), "notes") << "the old query is replaced, not added to";
}

// The popover needs a pane other than Search, some text, and a keystroke or a Find request; a
// change of pane alone does not bring it up. The steps share one model and field, and each starts
// from what the one before left, so they cannot be reordered or run singly.
TEST_F(ToolbarSearchField, NeverShowsOverTheSearchPane)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shows;
        bool focused;
    };
    const Step steps[] = {
        {"typing on the Search pane",
         [&] {
             model->setPane(model::Pane::Search);
             type("trip");
         },
         false, true},
        {"Find on the Search pane",
         [&] {
             input->setFocus(false);
             model->search().requestFocus();
             settle();
         },
         false, true},
        {"another pane changes nothing by itself",
         [&] {
             // The text typed in the first step is still there, so this shows that leaving the
             // Search pane does not present the popover by itself.
             model->setPane(model::Pane::Treemap);
             settle();
         },
         false, true},
        {"Find elsewhere with text",
         [&] {
             input->setFocus(false);
             model->search().requestFocus();
             settle();
         },
         true, true},
        {"switching to Search closes it",
         [&] {
             model->setPane(model::Pane::Search);
             settle();
         },
         false, true},
        {"Return elsewhere opens the Search pane",
         [&] {
             // Back on another pane, the typed key presents the popover; Return then has to close
             // it.
             model->setPane(model::Pane::Monitor);
             type("s");
             QTest::keyClick(&window, Qt::Key_Return);
             settle();
         },
         false, true},
        {"the clear button empties the text",
         [&] {
             model->setPane(model::Pane::Apps);
             type("x");
             click(itemNamed("toolbarSearchClear"));
         },
         false, true},
        {"Find elsewhere with no text only focuses",
         [&] {
             input->setFocus(false);
             model->search().requestFocus();
             settle();
         },
         false, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(popoverShown(), step.shows) << step.what;
        EXPECT_EQ(input->hasActiveFocus(), step.focused) << step.what;
    }
    // Still the pane set by the clear button's step: neither clearing the text nor Find on an
    // empty field moves to another one.
    EXPECT_EQ(model->pane(), model::Pane::Apps);
    EXPECT_EQ(model->search().query().text, "");
}

TEST_F(ToolbarSearchField, ListsSevenHitsAndOffersTheRest)
{
    model->setPane(model::Pane::Overview);
    struct Case {
        const char* typed;
        int results;
        QString footer;
    };
    // The second text is typed after the first, giving "report 1". That matches one file, as the
    // reports end at 8 and there is no "report 10".
    const Case cases[] = {
        {"report", 8, "Show all 8 results"},
        {" 1", 1, "Open in Search"},
    };
    for (const Case& c : cases) {
        type(c.typed);
        waitForResults();
        ASSERT_EQ(static_cast<int>(model->search().results().size()), c.results) << c.typed;
        // For 8 results the list stops at 7 and the footer gives the full count; for 1 result
        // there is no rest to offer.
        EXPECT_EQ(shownHits().size(), std::min(c.results, 7)) << c.typed;
        EXPECT_EQ(footer(), c.footer) << c.typed;
    }
    // Seven results: all listed, and the footer only leads to Search.
    erase(2);
    // The field reads "report" again. The minimum drops report 1, with its 1'000'000 bytes, and
    // leaves 7, just the number that fits.
    auto query = model->search().query();
    query.minimumSize = 2'000'000;
    // The query is copied, changed in one field and written back whole, which keeps the text typed
    // in the field.
    model->search().setQuery(query);
    waitForResults();
    ASSERT_EQ(model->search().results().size(), 7u);
    EXPECT_EQ(shownHits().size(), 7);
    EXPECT_EQ(footer(), "Open in Search");
    EXPECT_TRUE(popoverShown()) << "a filter change keeps the popover as it is";
    shot("toolbar-search-popover-light");
    kit::Theme::instance()->appearance().forceLook(kit::Look::dark);
    shot("toolbar-search-popover-dark");
    kit::Theme::instance()->appearance().forceLook(kit::Look::light);

    click(itemNamed("toolbarSearchFooter"));
    EXPECT_EQ(model->pane(), model::Pane::Search);
    EXPECT_FALSE(popoverShown());
}

TEST_F(ToolbarSearchField, AHitOpensOnTheMapPinned)
{
    model->setPane(model::Pane::Overview);
    // Both words are needed: "trip" alone would also find trip.mkv, and the test wants a single
    // row to click.
    type("trip notes");
    waitForResults();
    const QList<QQuickItem*> hits = shownHits();
    ASSERT_EQ(hits.size(), 1);
    click(hits.first());
    EXPECT_EQ(model->pane(), model::Pane::Treemap);
    ASSERT_TRUE(model->selectedNode());
    EXPECT_EQ(model->selectedNode().path(), "/home/u/Videos/Holiday/trip notes.txt");
    // An ASSERT, since back() on an empty path is undefined.
    ASSERT_FALSE(model->drillPath().empty());
    // The map is drilled to the folder that holds the file, and the file itself is the selection
    // inside it.
    EXPECT_EQ(model->drillPath().back().name(), "Holiday");
    EXPECT_FALSE(popoverShown());
}

TEST_F(ToolbarSearchField, NoteClearLiftsTheFiltersAndTheFolderScope)
{
    model->setPane(model::Pane::Overview);
    // Going to the file drills the map into Holiday, which gives the folder scope a folder to
    // apply to. Overview is set again below, so the typing happens there whatever this did to the
    // pane.
    ASSERT_TRUE(model->showOnMap("/home/u/Videos/Holiday/trip.mkv"));
    model->search().setInCurrentFolder(true);
    model->setPane(model::Pane::Overview);
    type("trip");
    waitForResults();
    QQuickItem* note = itemNamed("toolbarSearchFilterNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->property("note").toString(), "Filtered: in Holiday");
    // Both files named "trip" lie in Holiday, so the scope hides neither.
    EXPECT_EQ(model->search().results().size(), 2u);
    auto filtered = model->search().query();
    // Kinds and a minimum size join the folder scope, so one click has three things to lift.
    filtered.kinds = {FileKind::video, FileKind::document};
    filtered.minimumSize = 1;
    model->search().setQuery(filtered);
    waitForResults();

    // Made after the filters are written, so it counts the writes of the clear click alone.
    QSignalSpy queryWrites(&model->search(), &model::SearchState::queryChanged);
    click(itemNamed("toolbarSearchClearFilters"));
    EXPECT_EQ(queryWrites.count(), 1) << "the filters are lifted in one write";
    // Compared as a whole with a query that holds nothing but the text, so a filter left behind in
    // any field would fail.
    EXPECT_EQ(model->search().query(), SearchQuery{.text = "trip"});
    waitForResults();
    // The scope is not part of the query, so the comparison above cannot cover it.
    EXPECT_FALSE(model->search().inCurrentFolder());
    EXPECT_EQ(model->search().query().text, "trip") << "the text stays";
    EXPECT_EQ(itemNamed("toolbarSearchFilterNote"), nullptr);
    EXPECT_TRUE(popoverShown());
}

TEST_F(ToolbarSearchField, WithoutAScanTheTextsNameTheHomeFolderSearch)
{
    // Takes the tree away that SetUp() loaded, so the search falls back to the home folder, which
    // for these tests is a temporary one.
    model->setRoot(model::NodeRef());
    model->setPane(model::Pane::Overview);
    type("no-such-file-anywhere");
    waitForResults();
    QQuickItem* none = itemNamed("toolbarSearchNoMatch");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->property("text").toString(),
              QString::fromUtf8("Nothing scanned yet — the home folder search found nothing either."));
    shot("toolbar-search-popover-no-match");
}

} // namespace
} // namespace corvalinth::screens::understand::toolbar
