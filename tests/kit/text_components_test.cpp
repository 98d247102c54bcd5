// The text, figure and table components as they are drawn.
#include "kit/text/kit_format.h"
#include "tests/kit/kit_scene.h"

#include <QDir>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// The Text items below `item`, in tree order.
QList<QQuickItem*> texts(QQuickItem* item)
{
    // Walks the visual tree depth first. A Text is added before the Texts nested inside it, and
    // `item` itself is never part of the result, so tests can rely on at(0) being the first Text
    // declared below it.
    QList<QQuickItem*> found;
    for (QQuickItem* child : item->childItems()) {
        // QQuickText is not a public Qt class, so it is matched by its class name and its text is
        // read as a property. inherits() also accepts types derived from it.
        if (child->inherits("QQuickText"))
            found.append(child);
        found.append(texts(child));
    }
    return found;
}

QString textOf(QQuickItem* item)
{
    return item->property("text").toString();
}

TEST(TildePath, AbbreviatesOnlyTheHomeFolderItself)
{
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
    // A match has to end at a path separator: "/home/anna/x" begins with "/home/ann" but goes on
    // with a letter, so it stays as it is. A slash at the end of the home folder makes no
    // difference to the result, while a home of "/" or an empty one abbreviates nothing.
    const Case cases[] = {
        {"/home/ann/Movies/a.mkv", "/home/ann", "~/Movies/a.mkv"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/", "/home/ann", "~/"},
        {"/home/anna/x", "/home/ann", "/home/anna/x"},
        {"/usr/share/applications/x.desktop", "/home/ann", "/usr/share/applications/x.desktop"},
        {"/home/ann/x", "/home/ann/", "~/x"},
        {"/etc/passwd", "/", "/etc/passwd"},
        {"/home/ann/x", "", "/home/ann/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tildePath(QString::fromUtf8(c.path), QString::fromUtf8(c.home)), QString::fromUtf8(c.shown))
            << c.path;
}

TEST(PathText, ShowsTildeAndSuffixAndElidesLongPathsInTheMiddle)
{
    // PathText is given no home folder here, so the paths are built from the real one, and the
    // expected "~/" texts hold for whichever user runs the test.
    const QString home = QDir::homePath();
    const QString inside = home + QStringLiteral("/Projects/site/node_modules");
    // Forty times "deep/" is 200 characters, far more than fits in the 200 pixels given to the
    // "long" item, so it has to elide whatever the font.
    const QString longPath =
        home + QStringLiteral("/") + QString(QStringLiteral("deep/")).repeated(40) + QStringLiteral("end.txt");
    testing::KitScene scene(QStringLiteral(R"(
        import QtQuick
        import Corvalinth.Kit
        Column {
            width: 300
            PathText { objectName: "inside"; path: "%1" }
            PathText { objectName: "suffixed"; path: "%1"; suffix: "3 days old" }
            PathText { objectName: "outside"; path: "/usr/share/applications/x.desktop" }
            PathText { objectName: "long"; width: 200; path: "%2" }
            PathText { objectName: "markup"; path: "/tmp/<b>bold</b>" }
        }
    )")
                                .arg(inside, longPath)
                                .toUtf8());
    // Both paths go into the scene through a single arg() call, which replaces %1 and %2 in one
    // pass. With chained calls, a "%2" inside the first path would be replaced as well.
    ASSERT_TRUE(scene.loaded());
    EXPECT_EQ(textOf(scene.item("inside")), QStringLiteral("~/Projects/site/node_modules"));
    EXPECT_EQ(textOf(scene.item("suffixed")), QStringLiteral("~/Projects/site/node_modules \u00B7 3 days old"));
    EXPECT_EQ(scene.item("suffixed")->property("shownPath").toString(), QStringLiteral("~/Projects/site/node_modules"))
        << "the tooltip shows the path without the suffix";
    EXPECT_EQ(textOf(scene.item("outside")), QStringLiteral("/usr/share/applications/x.desktop"));

    QQuickItem* longText = scene.item("long");
    // Text sets `truncated` only when it really had to cut something. Together with a line count
    // of 1, this shows that the path was elided and not wrapped.
    EXPECT_TRUE(longText->property("truncated").toBool());
    EXPECT_EQ(longText->property("elide").toInt(), int(Qt::ElideMiddle));
    EXPECT_EQ(longText->property("lineCount").toInt(), 1);
    // 0 is Qt::PlainText. Text defaults to automatic detection, which would take the <b> in this
    // path for markup and hide the tags from the user.
    EXPECT_EQ(scene.item("markup")->property("textFormat").toInt(), 0) << "plain text: names are never markup";
}

TEST(SizeText, WritesBytesRightAlignedInAnEightyFourWideColumn)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Column {
            SizeText { objectName: "small"; bytes: 999; tint: Theme.textPrimary }
            SizeText { objectName: "mega"; bytes: 1500000; tint: Theme.accent }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    struct Case {
        const char* name;
        const char* shown;
    };
    // The two values pin down decimal units: 999 is still written in bytes, and 1500000 / 1000000
    // gives 1.5 MB, where units of 1024 would give about 1.4.
    for (const Case& c : {Case{"small", "999 B"}, Case{"mega", "1.5 MB"}}) {
        QQuickItem* size = scene.item(c.name);
        EXPECT_DOUBLE_EQ(size->width(), 84) << c.name;
        const QList<QQuickItem*> labels = texts(size);
        // The checks below index labels[0], so a different number of Text items has to end the
        // test here.
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(textOf(labels[0]), QString::fromUtf8(c.shown));
        EXPECT_EQ(labels[0]->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
        // Right alignment works inside the label's own width. The label must fill all 84 pixels
        // for the figures of different rows to end at the same edge.
        EXPECT_DOUBLE_EQ(labels[0]->width(), 84);
    }
}

TEST(TextComponents, EyebrowAndPillAreUpperCaseAndPillsGrowToFitTheirText)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Column {
            Eyebrow { objectName: "eyebrow"; text: "Recent arrivals"; tint: Theme.textTertiary }
            Pill { objectName: "short"; text: "new"; tint: Theme.accent; filled: true }
            Pill { objectName: "long"; text: "held back while an app is running"; tint: Theme.warning; filled: false }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    // The `text` property itself must be in capitals. Capitals made only by the font's
    // capitalization setting would leave this property in mixed case and fail.
    EXPECT_EQ(textOf(texts(scene.item("eyebrow")).at(0)), QStringLiteral("RECENT ARRIVALS"));
    QQuickItem* shortPill = scene.item("short");
    QQuickItem* longPill = scene.item("long");
    EXPECT_EQ(textOf(texts(shortPill).at(0)), QStringLiteral("NEW"));
    QQuickItem* longLabel = texts(longPill).at(0);
    EXPECT_FALSE(longLabel->property("truncated").toBool());
    // The pill is its label's natural width plus 14 pixels of padding in total. Measuring against
    // implicitWidth keeps the check independent of the font in use.
    EXPECT_DOUBLE_EQ(longPill->width(), longLabel->implicitWidth() + 14);
    // "NEW" has 3 characters and the long text 33, so a fixed or shared pill width cannot satisfy
    // this.
    EXPECT_GT(longPill->width(), 3 * shortPill->width());
}

TEST(TableCard, DrawsAHairlineBetweenRowsAndUnderARealHeader)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Column {
            width: 320
            spacing: 10
            component Row: Text {
                required property var item
                text: item.name
                height: 24
            }
            TableCard {
                objectName: "bare"
                width: parent.width
                items: [{ name: "a" }, { name: "b" }, { name: "c" }]
                row: Row {}
            }
            TableCard {
                objectName: "headed"
                width: parent.width
                items: [{ name: "a" }, { name: "b" }, { name: "c" }]
                header: TableHeader { title: "Largest" }
                row: Row {}
            }
            TableCard {
                objectName: "empty"
                width: parent.width
                items: []
                header: TableHeader { title: "Nothing" }
                row: Row {}
            }
            ListModel {
                id: listed
                ListElement { name: "x" }
                ListElement { name: "y" }
            }
            TableCard {
                objectName: "modelled"
                width: parent.width
                items: listed
                row: Row {}
            }
            function addRow() { listed.append({ name: "z" }); }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    // Visible hairlines: the Hairline items inside each card.
    auto hairlines = [](QQuickItem* card) {
        int shown = 0;
        // The walk is stored in a named std::function because the lambda has to call itself for
        // each child.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                // The QML engine adds a generated suffix to the class name of a type written in
                // QML, so only the beginning is compared. isVisible() also takes hidden parents
                // into account, so a line inside a hidden row is not counted.
                if (QByteArray(child->metaObject()->className()).startsWith("Hairline") && child->isVisible())
                    ++shown;
                walk(child);
            }
        };
        walk(card);
        return shown;
    };
    // Three rows have two gaps, hence 2 lines. A header adds one line beneath it, which makes 3,
    // but only when a row follows: the empty card has a header and still shows 0.
    EXPECT_EQ(hairlines(scene.item("bare")), 2);
    EXPECT_EQ(hairlines(scene.item("headed")), 3);
    EXPECT_EQ(hairlines(scene.item("empty")), 0);
    EXPECT_EQ(scene.item("bare")->property("count").toInt(), 3);
    QStringList rows;
    // This card has no header, so the Texts found in it are exactly its rows, in the order of
    // `items`.
    for (QQuickItem* text : texts(scene.item("bare")))
        rows << textOf(text);
    EXPECT_EQ(rows, (QStringList{"a", "b", "c"}));
    // Three rows of 24 and two lines of 1.
    EXPECT_DOUBLE_EQ(scene.item("bare")->height(), 74);
    EXPECT_GT(scene.item("empty")->height(), 0) << "a card with no items still shows its header";

    // A list model: rows read its roles, and a new entry adds a row and a line.
    QQuickItem* modelled = scene.item("modelled");
    QStringList modelRows;
    for (QQuickItem* text : texts(modelled))
        modelRows << textOf(text);
    EXPECT_EQ(modelRows, (QStringList{"x", "y"}));
    QMetaObject::invokeMethod(scene.root(), "addRow");
    // A Column places its children when the scene is polished, not at the moment one is added, so
    // the height is only worth reading after the scene has settled.
    scene.settle();
    EXPECT_EQ(modelled->property("count").toInt(), 3);
    // Two rows have one line between them. The third row brings a second line, and the height
    // becomes 3 * 24 + 2 * 1 = 74.
    EXPECT_EQ(hairlines(modelled), 2);
    EXPECT_DOUBLE_EQ(modelled->height(), 74);
}

TEST(TextComponents, HairlineInsetAndRailAlignedSectionIndentOnlyTheirStart)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Column {
            width: 300
            Item {
                width: 300; height: 1
                Hairline { objectName: "line"; width: parent.width; inset: 12 }
            }
            PaneSection {
                objectName: "section"
                width: 300
                title: "Biggest items"
                railAligned: true
                Rectangle { objectName: "content"; width: parent.width; height: 20 }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    QQuickItem* line = scene.item("line");
    // The item keeps the width it was given, and the line is drawn by its single child. The inset
    // moves that child's start to 12 and takes the same amount off its width, 300 - 12 = 288, so
    // the far end stays at 300.
    ASSERT_EQ(line->childItems().size(), 1);
    QQuickItem* drawn = line->childItems().at(0);
    EXPECT_DOUBLE_EQ(drawn->x(), 12);
    EXPECT_DOUBLE_EQ(drawn->width(), 288);

    QQuickItem* section = scene.item("section");
    const QList<QQuickItem*> parts = section->childItems();
    // The parts are picked by position: 0 is the header row and 2 the hairline. Adding or
    // reordering children inside PaneSection therefore means changing these indices.
    ASSERT_GE(parts.size(), 5);
    EXPECT_DOUBLE_EQ(parts.at(0)->x(), 32) << "the header row is indented";
    // The indent of 32 is taken from the width as well, 300 - 32 = 268, so the header row still
    // ends level with the section.
    EXPECT_DOUBLE_EQ(parts.at(0)->width(), 268);
    EXPECT_DOUBLE_EQ(parts.at(2)->x(), 0) << "the hairline keeps the full width";
    EXPECT_DOUBLE_EQ(parts.at(2)->width(), 300);
    QQuickItem* content = scene.item("content");
    // The content may sit inside containers of the section, so its own x() would only be relative
    // to its parent. Mapping to the section shows whether any level in between adds an indent.
    EXPECT_DOUBLE_EQ(content->mapToItem(section, QPointF(0, 0)).x(), 0);
    EXPECT_DOUBLE_EQ(content->width(), 300);
    EXPECT_EQ(textOf(texts(section).at(0)), QStringLiteral("BIGGEST ITEMS"));
}

// Short of room, a header keeps its trailing item whole at its end; the
// detail gives way first, then the title, and no text runs into the next.
TEST(TextComponents, HeadersShortOfRoomKeepTheirTrailingItemWholeAtTheEnd)
{
    const QString detail = QStringLiteral("1 folder \u00b7 counted as Rebuilds, or Safe and pre-selected once project "
                                          "and install are both 90 days old");
    struct Component {
        const char* name;
        const char* qml;
    };
    // Both components must behave the same, so each declares the same object names, and the loop
    // below can find the parts without knowing which component it has.
    const Component components[] = {
        {"SectionHeader", R"(SectionHeader {
            objectName: "header"; title: "node_modules"; detail: "%1"
            Text { objectName: "trailing"; text: "1,023.9 MB"; font: Theme.digitsCaptionFont }
        })"},
        {"PaneSection", R"(PaneSection {
            objectName: "header"; title: "What changed"; detail: "%1"; railAligned: true
            trailing: [Text { objectName: "trailing"; text: "Storage Map" }]
        })"},
    };
    struct Width {
        qreal width;
        bool titleWhole, detailWhole;
    };
    // Each step takes away more room: at 900 everything fits, at 520 and 300 only the detail is
    // cut, and at 150 the title is cut too.
    const Width widths[] = {{900, true, true}, {520, true, false}, {300, true, false}, {150, false, false}};
    for (const Component& c : components) {
        SCOPED_TRACE(c.name);
        // The inner arg() puts the detail into the component, and the outer one then puts the
        // finished component into the scene. The window is 900 wide to match the largest width
        // tried.
        testing::KitScene scene(QStringLiteral("import QtQuick\nimport Corvalinth.Kit\nItem {\n%1\n}")
                                    .arg(QString(c.qml).arg(detail))
                                    .toUtf8(),
                                {900, 200});
        ASSERT_TRUE(scene.loaded());
        QQuickItem* header = scene.item("header");
        QQuickItem* title = scene.item("sectionTitle");
        QQuickItem* detailText = scene.item("sectionDetail");
        QQuickItem* trailing = scene.item("trailing");
        // The pointers are used without further checks from here on, so a renamed or missing part
        // has to end the test first.
        ASSERT_TRUE(header && title && detailText && trailing);
        // The parts may be nested at different depths. Mapping each one to the header puts their
        // edges on one scale, where they can be compared.
        const auto box = [header](QQuickItem* item) {
            return item->mapRectToItem(header, QRectF(0, 0, item->width(), item->height()));
        };
        // One scene serves all the widths, so the header is narrowed while it is live, and every
        // result after the first comes from laying out existing items again.
        for (const Width& w : widths) {
            SCOPED_TRACE(w.width);
            header->setWidth(w.width);
            scene.settle();
            const QRectF t = box(title), d = box(detailText), e = box(trailing);
            EXPECT_NEAR(e.right(), w.width, 0.5) << "the trailing item ends at the header's end";
            EXPECT_GE(e.width(), trailing->implicitWidth() - 0.01) << "and keeps its whole width";
            EXPECT_GE(t.left(), 0);
            // Neighbouring texts keep a gap of 8 pixels, and the extra 0.5 leaves room for
            // rounding to whole pixels. With the detail starting at 200, the title may end at
            // 192.5 at the latest.
            EXPECT_LE(t.right(), d.left() - 8 + 0.5);
            EXPECT_LE(d.right(), e.left() - 8 + 0.5);
            // A text is whole when it gets at least its implicit width, the width it would take
            // uncut. For the detail, `truncated` has to tell the same story.
            EXPECT_EQ(t.width() >= title->implicitWidth(), w.titleWhole);
            EXPECT_EQ(d.width() >= detailText->implicitWidth(), w.detailWhole);
            EXPECT_EQ(detailText->property("truncated").toBool(), !w.detailWhole);
        }
    }
}

} // namespace
} // namespace corvalinth::kit
