// Search results whose names are as long as a file name can be stay inside
// their card: the name is shortened in the middle, and the size and the
// buttons after it keep their place.

#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "screens/understand/search/search_screen_state.h"
#include "tests/model/model_test_support.h"
#include "tests/qt_support/cut_texts.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/tree_builder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::search {
namespace {

using testing::waitUntil;

// Walks the visual tree depth first and appends the text items it meets. A hidden item is skipped
// together with everything below it. inherits() compares class names, so Qt's private text class
// needs no header here.
void collectTexts(QQuickItem* from, std::vector<QQuickItem*>& out)
{
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText"))
            out.push_back(child);
        collectTexts(child, out);
    }
}

// The item's bounds in scene coordinates, so that items with different parents can be compared
// with each other and with the window.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Holds the model and the loaded screen as members, so that TearDown can destroy them in a fixed
// order even when an ASSERT ends the test early.
class SearchLongNamesTest : public testing::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = model::AppModel::make();
    }
    void TearDown() override
    {
        // The screen goes before the model it shows. The forced look is lifted because
        // Theme::instance() outlives the test and would carry it into the next one.
        screen.reset();
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        model.reset();
        TempHomeTest::TearDown();
    }
    std::unique_ptr<model::AppModel> model;
    std::unique_ptr<QObject> screen;
};

TEST_F(SearchLongNamesTest, AFileAndAFolderOf240BytesElideInsideTheCard)
{
    // 240 bytes each and one short folder, found by one query.
    const std::string stem = "holiday-" + std::string(200, 'x') + "-";
    // The stem has 8 + 200 + 1 = 209 bytes and "final-cut.mp4" has 13, so 18 fill characters bring
    // the name to 240. For the folder below it is 209 + 11 + 20.
    const std::string file = stem + "final-cut.mp4" + std::string(240 - stem.size() - 13, 'v');
    const std::string folderName = stem + "raw-footage" + std::string(240 - stem.size() - 11, 'f');
    ASSERT_EQ(file.size(), 240u);
    ASSERT_EQ(folderName.size(), 240u);
    testing::TreeBuilder b("/home/u");
    b.file("Videos/" + file, 4'000'000'000);
    b.file("Videos/" + folderName + "/clip.mov", 3'000'000'000);
    b.file("Pictures/holiday/beach.jpg", 1'000'000'000);
    b.file("Documents/notes.txt", 1'000);
    auto tree = b.finish();
    model->setRoot(model::NodeRef(tree, b.root()));

    QQmlEngine engine;
    // The import path has to be known before setData() compiles the text, or the import of
    // Corvalinth.Understand cannot be resolved.
    testing::addProgramImportPath(engine);
    QQmlComponent component(&engine);
    component.setData("import Corvalinth.Understand\nSearchScreen {}", QUrl(QStringLiteral("qrc:/t/Search.qml")));
    screen.reset(component.create());
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(screen.get());
    QQuickWindow window;
    window.resize(900, 640);
    // The screen is a bare item: it needs a visual parent to be drawn in the window and an
    // explicit size to lay itself out. setParentItem() does not take ownership, which stays with
    // the fixture.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(900, 640));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* state = item->findChild<SearchScreenState*>();
    ASSERT_NE(state, nullptr);
    state->setQueryText(QStringLiteral("holiday"));
    // Three hits: the long file and the two folders, matched by their own names. beach.jpg and
    // clip.mov lie inside matching folders but are not hits themselves.
    ASSERT_TRUE(waitUntil([&] { return state->contentKind() == QLatin1String("results") && state->hits().size() == 3; }));
    // The state has its hits now, but the rows are still to be created and laid out, which takes
    // further turns of the event loop.
    testing::spinFor(std::chrono::milliseconds(100));

    // The card's right edge: the list is the window less 20 on each side.
    const qreal cardRight = window.width() - 20;
    std::vector<QQuickItem*> texts;
    collectTexts(window.contentItem(), texts);
    int names = 0;
    for (QQuickItem* text : texts) {
        const QString shown = text->property("text").toString();
        const QRectF where = sceneRect(text);
        // Texts that reach above or below the window are not judged, since a list may hold rows
        // outside its visible part.
        if (where.top() < 0 || where.bottom() > window.height())
            continue;
        EXPECT_LE(where.right(), cardRight) << shown.left(40).toStdString() << " runs past the card";
        // A text with a slash is taken for a path and not for a name, so it is not counted here.
        if (shown.startsWith(QLatin1String("holiday-")) && !shown.contains(QLatin1Char('/'))) {
            ++names;
            EXPECT_TRUE(text->property("truncated").toBool()) << "a 240-byte name is shortened";
            EXPECT_EQ(text->property("elide").toInt(), int(Qt::ElideMiddle));
            // Being shortened is not enough: a name squeezed to a few letters would also count as
            // truncated.
            EXPECT_GT(text->width(), 200) << "the name keeps the room there is";
        }
    }
    // Guards the loop above, which would pass without checking a single name if none were shown.
    EXPECT_EQ(names, 2) << "both names show";
    // A short folder name is shown whole, with "folder" right beside it.
    QQuickItem* shortName = nullptr;
    std::vector<QQuickItem*> folderLabels;
    for (QQuickItem* text : texts) {
        if (text->property("text").toString() == QLatin1String("holiday"))
            shortName = text;
        if (text->property("text").toString() == QLatin1String("folder"))
            folderLabels.push_back(text);
    }
    ASSERT_NE(shortName, nullptr);
    EXPECT_FALSE(shortName->property("truncated").toBool());
    const QRectF nameRect = sceneRect(shortName);
    EXPECT_TRUE(std::any_of(folderLabels.begin(), folderLabels.end(), [&](QQuickItem* label) {
        const QRectF r = sceneRect(label);
        // Beside means on the same line, with centres less than 4 apart, and starting 0 to 12
        // after the name's right edge.
        return std::abs(r.center().y() - nameRect.center().y()) < 4 && r.left() >= nameRect.right()
               && r.left() <= nameRect.right() + 12;
    })) << "\"folder\" beside the short name";
    // Every size shows in full beside its name.
    EXPECT_EQ(testing::textsCutByRounding(window.contentItem()), QStringList());

    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The same window is repainted in each look, so the short spin lets the new colours arrive
    // before the picture is taken.
    for (const auto& [look, name] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
        kit::Theme::instance()->appearance().forceLook(look);
        testing::spinFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(window.grabWindow().save(folder + QStringLiteral("/search-long-names-%1.png").arg(name)));
    }
}

} // namespace
} // namespace corvalinth::screens::understand::search
