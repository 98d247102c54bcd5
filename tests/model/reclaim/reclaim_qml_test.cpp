// QML reads the summary, the bands and the clean-up figures as values that
// follow the model's changes.
#include "tests/model/model_test_support.h"
#include "tests/qt_support/qml_engine.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

class CleanupFiguresQmlTest : public ModelTest {};

// One object binds to AppModel before any figure is set. Each later step changes the C++ model and
// reads the same object's properties again without re-creating it, so a new value can only arrive
// through the binding's change signal. A property that lacked one would still show its old value
// here.
TEST_F(CleanupFiguresQmlTest, SummaryBandsAndSelectionsFollowTheModel)
{
    QQmlEngine engine;
    addProgramImportPath(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import Corvalinth.Model
QtObject {
    readonly property real total: AppModel.reclaimable.total
    readonly property int sources: AppModel.reclaimable.sources.length
    readonly property string firstName: AppModel.reclaimable.sources[0].name
    readonly property int pending: AppModel.reclaimable.pending.length
    readonly property real safeBand: AppModel.diskBands.safe
    readonly property bool measuring: AppModel.isMeasuringAnything
    readonly property bool busy: AppModel.isRemoving
}
)",
                      QUrl(QStringLiteral("qrc:/cleanup_figures_test.qml")));
    // Declared after the engine and the component, so it is destroyed before both.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("sources").toInt(), 6);
    EXPECT_EQ(object->property("firstName").toString(), "Caches & builds");
    EXPECT_EQ(object->property("pending").toInt(), 3);

    // Both carry device 7, and the volume has 1'000'000 - 997'000 = 3000 bytes in use. The total
    // keeps the Trash's whole 5000, while the safe band can't exceed the 3000.
    model->disk().setTrash(Trash::Contents{2, 5000, false, 7});
    model->disk().setVolume(DiskInfo(1'000'000, 997'000, "Data", "/", 7));
    EXPECT_EQ(object->property("total").toDouble(), 5000);
    EXPECT_EQ(object->property("safeBand").toDouble(), 3000); // clamped to the used space

    DevJunkScanner::Results junk;
    JunkFinding f;
    f.id = "pip-cache";
    f.path = "/h/.cache/pip";
    f.size = 700;
    f.removable = true;
    f.identity = FileIdentity{1, 2};
    junk.findings = {f};
    model->junk().setResults(junk);
    // Selection goes by the finding's id, not its path; the selected bytes are then looked up in
    // the results set just before.
    model->junk().setSelected({"pip-cache"});
    EXPECT_EQ(model->junk().selectedBytes(), 700);

    model->junk().setState(ScanState::scanning());
    EXPECT_TRUE(object->property("measuring").toBool());
    model->removals().setIsPreparing(true);
    EXPECT_TRUE(object->property("busy").toBool());
    // Cleared again to show that the binding follows the flag in both directions.
    model->removals().setIsPreparing(false);
    EXPECT_FALSE(object->property("busy").toBool());
}

} // namespace
