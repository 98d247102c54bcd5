/*
 * Builds a QML document, hangs its root item in a shown window and lets tests find items and take
 * pictures of the result. A document that fails to load records a test failure and leaves the root
 * null, so a test checks loaded() before it uses the scene. Taking a picture settles the event
 * queue first and also fails the test if a text is cut by rounding.
 */
#include "tests/kit/kit_scene.h"

#include "tests/qt_support/qml_engine.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/qt_support/cut_texts.h"

namespace corvalinth::testing {

KitScene::KitScene(const QByteArray& qml, QSize size)
{
    addProgramImportPath(engine_);
    QQmlComponent component(&engine_);
    component.setData(qml, QUrl(QStringLiteral("qrc:/kit_tests/Scene.qml")));
    QObject* created = component.create();
    if (!created) {
        ADD_FAILURE() << "QML did not load: " << component.errorString().toStdString();
        return;
    }
    root_ = qobject_cast<QQuickItem*>(created);
    if (!root_) {
        delete created;
        ADD_FAILURE() << "the scene's root is not an Item";
        return;
    }
    window_.resize(size);
    root_->setParentItem(window_.contentItem());
    window_.setColor(Qt::transparent);
    window_.show();
    settle();
}

KitScene::~KitScene()
{
    // The visual parent does not own the root, so it is deleted here, while the window and engine
    // members are still alive.
    delete root_;
}

QQuickItem* KitScene::item(const char* objectName) const
{
    if (!root_)
        return nullptr;
    if (root_->objectName() == QLatin1String(objectName))
        return root_;
    return root_->findChild<QQuickItem*>(QLatin1String(objectName));
}

void KitScene::settle()
{
    // Handling one event can post another, hence several rounds. processEvents leaves deferred
    // deletes pending, so they are sent by hand.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(5);
    }
}

QImage KitScene::grab()
{
    settle();
    EXPECT_EQ(testing::textsCutByRounding(window_.contentItem()), QStringList());
    return window_.grabWindow();
}

QColor pixelAt(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

} // namespace corvalinth::testing
