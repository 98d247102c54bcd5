// QML reads the model as the AppModel singleton (the very object C++ made),
// and its bindings follow changes made in C++.
#include "tests/model/model_test_support.h"
#include "tests/qt_support/qml_engine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Loads small QML documents against the fixture's model and compares the two sides after each
// change. One test calls C++ setters and reads the bound properties back from the QML object; the
// other runs a QML function and reads the C++ getters. The import macro pulls in the statically
// linked plugin, without which the documents could not import Corvalinth.Model.
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

class ModelQmlTest : public ModelTest {
protected:
    std::unique_ptr<QObject> load(const QByteArray& qml)
    {
        // The import path has to be known before setData, which compiles the text and resolves its
        // imports.
        addProgramImportPath(engine);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/model_qml_test.qml")));
        // A document that does not compile gives a null object. The error text is reported here
        // because the component ends with this function; callers then stop on the null themselves.
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }
    // A member, so that it outlives the loaded object, which is a local of the test body.
    QQmlEngine engine;
};

TEST_F(ModelQmlTest, BindingsFollowChangesMadeInCpp)
{
    auto object = load(R"(
import QtQml
import Corvalinth.Model
QtObject {
    readonly property bool sameObject: AppModel.scanGeneration >= 0
    readonly property int depth: AppModel.settings.mapDepth
    readonly property bool onMap: AppModel.pane === Pane.Treemap
    readonly property bool scanning: AppModel.scanState.kind === ScanState.Scanning
    readonly property string failure: AppModel.scanState.message
    readonly property real files: AppModel.progress.filesSeen
    readonly property string root: AppModel.root.isNull ? "none" : AppModel.root.name
    readonly property int stalled: AppModel.stalledPaths.length
    readonly property string window: AppModel.history.arrivalWindow
    readonly property string query: AppModel.search.query.text
    readonly property real total: AppModel.disk.volume.total
}
)");
    ASSERT_TRUE(object);
    // These first reads fix the starting values, so the later ones can only match if the bindings
    // ran again.
    EXPECT_EQ(object->property("depth").toInt(), 2);
    EXPECT_FALSE(object->property("onMap").toBool());
    EXPECT_FALSE(object->property("scanning").toBool());
    EXPECT_EQ(object->property("root").toString(), "none");

    model->settings().setMapDepth(3);
    model->setPane(Pane::Treemap);
    model->setScanState(ScanState::scanning());
    model->setProgress(ScanProgress{42, 0, {}, {}, 0, 0});
    model->setStalledPaths({"/a", "/b"});
    model->history().setArrivalWindow(ArrivalWindow::month);
    model->search().setQuery(SearchQuery{"notes", 0, {}, false, std::nullopt});
    model->disk().setVolume(DiskInfo(1000, 10, "Data", "/"));
    {
        auto tree = FileTree::create();
        NodeArena arena(tree);
        model->setRoot(NodeRef(tree, arena.makeRoot("/srv/photos")));
    }

    // No events are processed between the setters and these reads: the change signals must reach
    // the bindings directly.
    EXPECT_EQ(object->property("depth").toInt(), 3);
    EXPECT_TRUE(object->property("onMap").toBool());
    EXPECT_TRUE(object->property("scanning").toBool());
    EXPECT_EQ(object->property("files").toDouble(), 42);
    EXPECT_EQ(object->property("root").toString(), "photos");
    EXPECT_EQ(object->property("stalled").toInt(), 2);
    EXPECT_EQ(object->property("window").toString(), "month");
    EXPECT_EQ(object->property("query").toString(), "notes");
    EXPECT_EQ(object->property("total").toDouble(), 1000);

    model->setScanState(ScanState::failed("Can't read /srv/photos"));
    EXPECT_FALSE(object->property("scanning").toBool());
    EXPECT_EQ(object->property("failure").toString(), "Can't read /srv/photos");
}

TEST_F(ModelQmlTest, QmlWritesGoThroughTheModelsSetters)
{
    // Loading only defines the functions; nothing is written until invokeMethod calls them. The
    // arrival window and the map filter are given as strings and have to arrive as their C++ enum
    // values.
    auto object = load(R"(
import QtQml
import Corvalinth.Model
QtObject {
    function change() {
        AppModel.pane = Pane.Search
        AppModel.settings.mapDepth = 1
        AppModel.history.arrivalWindow = "week"
        AppModel.search.query.text = "invoice"
        AppModel.toggleMapFilter("media")
    }
    function strayPane() { AppModel.pane = 42 }
}
)");
    ASSERT_TRUE(object);
    QMetaObject::invokeMethod(object.get(), "change");
    EXPECT_EQ(model->pane(), Pane::Search);
    EXPECT_EQ(model->settings().mapDepth(), 1);
    EXPECT_EQ(model->history().arrivalWindow(), ArrivalWindow::week);
    EXPECT_EQ(model->search().query().text, "invoice");
    EXPECT_TRUE(model->mapFilters().contains(MapFilter::media));
    // 42 is not a pane, so the write must leave the Search pane set by change() in place.
    QMetaObject::invokeMethod(object.get(), "strayPane");
    EXPECT_EQ(model->pane(), Pane::Search);
}

} // namespace
