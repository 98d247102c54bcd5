// The screens' actions on names a path text cannot hold: bytes that are not
// UTF-8, a line break, a leading dash. Each action must reach the very file.
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "model/search/search_records.h"
#include "screens/understand/search/search_screen_state.h"
#include "tests/model/model_test_support.h"
#include "tests/qt_support/file_manager_stub.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace corvalinth::screens::understand {
namespace {

// The name is held as raw bytes in a std::string, since a QString could not carry the lone 0xE9
// byte through unchanged.
struct AwkwardName {
    const char* label;
    std::string name;
    QByteArray encoded; // as it stands in a file:// link
};

// A lone 0xE9 is a letter in Latin-1 but an incomplete sequence in UTF-8. The hyphen right after
// \xe9 also ends the hex escape; a hex digit there would be read as part of it. In the links only
// the awkward bytes are escaped: %E9, %0A and %20.
const AwkwardName kNames[] = {
    {"latin-1", "caf\xe9-quokka-menu.pdf", "caf%E9-quokka-menu.pdf"},
    {"newline", "two\nlines.txt", "two%0Alines.txt"},
    {"dash", "-rf notes.txt", "-rf%20notes.txt"},
};

// The names side by side in one folder, each the size of a large file so
// the search screen lists them among the largest.
std::shared_ptr<FileTree> treeWithNames(testing::TreeBuilder& b)
{
    // Each pass subtracts before the size is used, so the files get 8, 7 and 6 GB. Distinct sizes
    // keep their order by size fixed.
    std::int64_t size = 9'000'000'000LL;
    for (const AwkwardName& n : kNames)
        b.file("Downloads/" + n.name, size -= 1'000'000'000LL);
    b.file("Documents/plain.txt", 1'000);
    auto tree = b.finish();
    b.root()->sortChildrenBySize();
    return tree;
}

// Built from bytes throughout, so comparing with it fails if an action has passed the name through
// text on the way.
QByteArray pathOf(const AwkwardName& n)
{
    return QByteArray("/home/u/Downloads/") + QByteArray::fromStdString(n.name);
}

// Four rounds, at least 20 ms in all, so that events posted while handling earlier ones run too.
// It waits for no condition; where a result can be tested, the tests use waitUntil.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

// Follows childItems(), the visual tree, because delegates made by a view need not be QObject
// children of the screen. A parent is visited before its children, the starting item is not
// visited, and the visitor cannot stop the walk.
void walk(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    for (QQuickItem* child : item->childItems()) {
        visit(child);
        walk(child, visit);
    }
}

class FileNameActions : public testing::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = model::AppModel::make();
        tree = treeWithNames(builder);
        model->setScanRootPath("/home/u");
        // The scan root and the builder's root are both /home/u, which is what lets full paths
        // from pathOf() be found in the tree.
        model->setRoot(model::NodeRef(tree, builder.root()));
        testing::addProgramImportPath(engine);
    }
    void TearDown() override
    {
        // The screen goes before the model, so no QML item outlives the model it shows. Events
        // queued by both are then run before the base class tears down.
        screen.reset();
        model.reset();
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }
    void show(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        // The URL names no existing file; it gives the inline QML a base address and a name for
        // error messages.
        component.setData(qml, QUrl("qrc:/names_tests/Screen.qml"));
        screen.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        window.resize(900, 640);
        // This sets only the visual parent, without which the item would not be drawn or clicked.
        // Ownership stays with the unique_ptr.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(900, 640));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Looks the file up by its bytes and wraps the result in a reference into the model's own
    // tree. The caller checks it for null.
    model::NodeRef node(const AwkwardName& n) const
    {
        return model->root().sibling(model->root()->find(pathOf(n).toStdString()));
    }

    testing::TreeBuilder builder{"/home/u"};
    std::shared_ptr<FileTree> tree;
    std::unique_ptr<model::AppModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    // Declared after the engine and the window, so it is destroyed before them even if TearDown
    // has not reset it.
    std::unique_ptr<QQuickItem> screen;
};

} // namespace

TEST_F(FileNameActions, ASearchRowOpensTheMapPinnedOnItsOwnFile)
{
    show("import Corvalinth.Understand\nSearchScreen {}");
    auto* state = screen->findChild<search::SearchScreenState*>();
    ASSERT_NE(state, nullptr);
    // Nothing is typed into the search, so the screen lists the largest files, and the three names
    // are among them.
    ASSERT_TRUE(testing::waitUntil([&] { return state->contentKind() == QLatin1String("largest"); }));
    settle();
    for (const AwkwardName& n : kNames) {
        SCOPED_TRACE(n.label);
        // Put back for each name, so the pane and selection left by the previous click cannot
        // satisfy the checks below.
        model->setPane(model::Pane::Search);
        model->setSelectedNode(model::NodeRef());
        QQuickItem* cell = nullptr;
        walk(screen.get(), [&](QQuickItem* item) {
            // QML adds a generated suffix to the class name of a type, hence the prefix match. The
            // first match is kept because the walk goes on after it.
            if (!cell && QByteArray(item->metaObject()->className()).startsWith("SearchHitCell")
                && item->property("modelData").value<model::SearchHitRecord>().path() == pathOf(n))
                cell = item;
        });
        ASSERT_NE(cell, nullptr) << "the hit is listed";
        // The click goes through the window at the cell's centre, in scene coordinates, so it
        // lands on whatever item really receives the mouse there.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint());
        settle();
        EXPECT_EQ(model->pane(), model::Pane::Treemap);
        ASSERT_FALSE(model->selectedNode().isNull()) << "the map is pinned";
        EXPECT_EQ(model->selectedNode().path(), pathOf(n));
    }
}

TEST_F(FileNameActions, TheMapMenuShowsAndCopiesTheVeryFile)
{
    // The Desktop bridge the screens use talks to the session bus, where
    // the stand-in file manager answers.
    if (!testing::onPrivateSessionBus())
        GTEST_SKIP() << "needs the private session bus of the understand_file_name_actions test";
    testing::FileManagerStub fileManager;
    ASSERT_TRUE(fileManager.ok());

    // act() opens the menu for the node's path, triggers the entry with the given text and returns
    // false if there is none. Items without that text, such as separators, are passed over.
    show(R"(
        import QtQuick
        import Corvalinth.Kit
        import Corvalinth.Understand
        Item {
            property var node
            MapActionsMenu { id: menu }
            PreviewHost { objectName: "host" }
            function act(action) {
                menu.popupFor(node.path)
                for (let i = 0; i < menu.count; ++i) {
                    const entry = menu.itemAt(i)
                    if (entry && entry.text === action) {
                        entry.triggered()
                        menu.close()
                        return true
                    }
                }
                return false
            }
        }
    )");
    for (const AwkwardName& n : kNames) {
        SCOPED_TRACE(n.label);
        const model::NodeRef target = node(n);
        ASSERT_FALSE(target.isNull());
        screen->setProperty("node", QVariant::fromValue(target));
        const QByteArray link = "file:///home/u/Downloads/" + n.encoded;

        // The stub serves all three names, so its count is compared with the value just before.
        // The call comes over the bus and has to be waited for.
        const int before = fileManager.calls;
        QVariant acted;
        QMetaObject::invokeMethod(screen.get(), "act", Q_RETURN_ARG(QVariant, acted),
                                  Q_ARG(QVariant, QStringLiteral("Show in Folder")));
        ASSERT_TRUE(acted.toBool());
        ASSERT_TRUE(testing::waitUntil([&] { return fileManager.calls == before + 1; }));
        EXPECT_EQ(fileManager.shownItems, QStringList{QString::fromLatin1(link)});

        QMetaObject::invokeMethod(screen.get(), "act", Q_RETURN_ARG(QVariant, acted),
                                  Q_ARG(QVariant, QStringLiteral("Copy Path")));
        ASSERT_TRUE(acted.toBool());
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        const QByteArray list = copied->data(QStringLiteral("text/uri-list")).trimmed();
        ASSERT_TRUE(list.startsWith("file://"));
        EXPECT_EQ(QByteArray::fromPercentEncoding(list.mid(7)), pathOf(n));

        // The window's preview is asked for the very bytes.
        QMetaObject::invokeMethod(screen.get(), "act", Q_RETURN_ARG(QVariant, acted),
                                  Q_ARG(QVariant, QStringLiteral("Preview")));
        ASSERT_TRUE(acted.toBool());
        QObject* host = screen->findChild<QObject*>("host");
        ASSERT_NE(host, nullptr);
        QObject* dialog = nullptr;
        // The dialog is read again on each try, since it may not exist until the preview has been
        // asked for.
        ASSERT_TRUE(testing::waitUntil([&] {
            dialog = host->property("dialog").value<QObject*>();
            return dialog && dialog->property("opened").toBool();
        }));
        QObject* loader = nullptr;
        // The loader is recognised by having an imageSource property, not by an object name.
        for (QObject* child : dialog->findChildren<QObject*>())
            if (child->metaObject()->indexOfProperty("imageSource") >= 0)
                loader = child;
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->property("path").toByteArray(), pathOf(n));
        // Closed so that the next name has to open the preview itself instead of finding it
        // already open.
        QMetaObject::invokeMethod(dialog, "close");
        settle();
    }
}

} // namespace corvalinth::screens::understand
