// A clean-up screen loaded by its type name into a real offscreen window
// over a real model, and a few ways to find what it shows.
#pragma once

#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "model/background.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/qt_support/screenshot_folder.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>
#include "tests/qt_support/cut_texts.h"

namespace corvalinth::testing {

class ScreenTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = model::AppModel::make();
    }
    void TearDown() override
    {
        // A removal started by a test ends before its temporary home goes.
        for (int i = 0; i < 2000 && model::backgroundJobsRunning() > 0; ++i)
            QTest::qWait(5);
        delete screen;
        screen = nullptr;
        window.reset();
        model.reset();
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        kit::Theme::instance()->appearance().forceReduceMotion(std::nullopt);
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    // Loads `Corvalinth.Cleanup/<type>` with no inputs, as the window does.
    void load(const char* type, QSize size = {1160, 720})
    {
        loadDocument(QByteArray("import Corvalinth.Cleanup\n") + type + " {}", size);
    }
    // Loads a QML document (its imports included) as the screen.
    void loadDocument(const QByteArray& qml, QSize size = {1160, 720})
    {
        window = std::make_unique<QQuickWindow>();
        addProgramImportPath(engine);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl("qrc:/cleanup_tests/Screen.qml"));
        screen = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        window->resize(size);
        screen->setParentItem(window->contentItem());
        screen->setSize(QSizeF(size));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    QImage shot(const QString& name)
    {
        settle();
        QImage image = window->grabWindow();
        EXPECT_EQ(testing::textsCutByRounding(window->contentItem()), QStringList()) << name.toStdString();
        image.save(screenshotPath(name));
        return image;
    }

    // What a picture of the screen must show, whatever else it holds: the
    // whole window, its background in the look's own window colour (left
    // edge, below the header), and the item `barName` inside the picture with
    // its button filled in the look's accent.
    void expectPictureShows(const QImage& image, const char* barName) const
    {
        const auto* theme = kit::Theme::instance();
        const qreal scale = window->devicePixelRatio();
        ASSERT_EQ(image.size(), window->size() * scale);
        const QRgb background = theme->windowBackground().rgb() & 0xffffff;
        for (int y = image.height() / 8; y < image.height(); y += image.height() / 8)
            EXPECT_EQ(image.pixel(1, y) & 0xffffff, background) << "left edge at " << y;
        const auto bars = showing([barName](QQuickItem* i) { return i->objectName() == QLatin1String(barName); });
        ASSERT_EQ(bars.size(), 1u) << barName;
        const QRectF bar = bars.front()->mapRectToScene(QRectF(0, 0, bars.front()->width(), bars.front()->height()));
        const QRect pixels(int(bar.x() * scale), int(bar.y() * scale), int(bar.width() * scale),
                           int(bar.height() * scale));
        ASSERT_TRUE(image.rect().contains(pixels)) << barName << " lies outside the picture";
        const QRgb accent = theme->accent().rgb() & 0xffffff;
        int accentPixels = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                accentPixels += (image.pixel(x, y) & 0xffffff) == accent;
        EXPECT_GT(accentPixels, 200) << barName << " shows no button in the accent colour";
    }

    // Every item below `from` (visual tree) that passes the test.
    static void collect(QQuickItem* from, const std::function<bool(QQuickItem*)>& test, std::vector<QQuickItem*>& out)
    {
        if (!from)
            return;
        if (test(from))
            out.push_back(from);
        for (QQuickItem* child : from->childItems())
            collect(child, test, out);
    }
    // Items that are showing: visible all the way up.
    std::vector<QQuickItem*> showing(const std::function<bool(QQuickItem*)>& test) const
    {
        std::vector<QQuickItem*> out;
        collect(
            screen, [&](QQuickItem* i) { return i->isVisible() && test(i); }, out);
        return out;
    }
    // A showing button anywhere in the window, dialogs included.
    QQuickItem* windowButton(const QString& text, int which = 0) const
    {
        std::vector<QQuickItem*> out;
        collect(
            window->contentItem(),
            [&](QQuickItem* i) {
                return i->isVisible() && i->inherits("QQuickAbstractButton") && i->property("text").toString() == text;
            },
            out);
        return which < static_cast<int>(out.size()) ? out[static_cast<std::size_t>(which)] : nullptr;
    }
    QQuickItem* named(const QString& objectName) const
    {
        auto found = showing([&](QQuickItem* i) { return i->objectName() == objectName; });
        return found.empty() ? nullptr : found.front();
    }
    // Showing texts (Text items) as plain strings.
    QStringList texts() const
    {
        QStringList out;
        for (QQuickItem* i : showing([](QQuickItem* i) { return i->inherits("QQuickText"); }))
            out << i->property("text").toString();
        return out;
    }
    bool showsText(const QString& text) const { return texts().contains(text); }
    QQuickItem* textItem(const QString& text) const
    {
        auto found =
            showing([&](QQuickItem* i) { return i->inherits("QQuickText") && i->property("text").toString() == text; });
        return found.empty() ? nullptr : found.front();
    }
    // The checkboxes that show, by their accessible names.
    QQuickItem* checkBox(const QString& name) const
    {
        auto found = showing(
            [&](QQuickItem* i) { return i->inherits("QQuickCheckBox") && i->property("name").toString() == name; });
        return found.empty() ? nullptr : found.front();
    }
    QStringList checkBoxNames() const
    {
        QStringList out;
        for (QQuickItem* i : showing([](QQuickItem* i) { return i->inherits("QQuickCheckBox"); }))
            out << i->property("name").toString();
        return out;
    }
    // A button (or any control with a text) that shows.
    QQuickItem* button(const QString& text) const
    {
        auto found = showing([&](QQuickItem* i) {
            return i->inherits("QQuickAbstractButton") && !i->inherits("QQuickCheckBox")
                   && i->property("text").toString() == text;
        });
        return found.empty() ? nullptr : found.front();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }

    // A person's turn of the mouse wheel over `item`, `notches` down (up
    // when negative).
    void wheel(QQuickItem* item, int notches)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent turn(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window.get(), &turn);
        for (int i = 0; i < 40; ++i) // the list glides to a stop
            settle();
    }

    std::unique_ptr<model::AppModel> model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* screen = nullptr;
};

} // namespace corvalinth::testing
