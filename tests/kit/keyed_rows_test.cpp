// The keyed rows: replacing the list changes only what changed, by key.
#include "kit/rows/keyed_rows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// Makes one map per character, with the key under "path" and the same text in each, so two lists
// built with the default text can differ only in keys, order and length.
QVariantList rowsOf(const QString& keys, const QString& text = "x")
{
    QVariantList out;
    for (const QChar key : keys)
        out.push_back(QVariantMap{{"path", QString(key)}, {"text", text}});
    return out;
}

QString keysOf(const KeyedRows& model)
{
    QString out;
    for (int i = 0; i < model.rowCount(); ++i)
        out += model.data(model.index(i), KeyedRows::KeyRole).toString();
    return out;
}

TEST(KeyedRows, ReplacingTheRowsChangesOnlyWhatChangedByKey)
{
    struct Case {
        const char* what;
        QString from, to;
        int removed, inserted, moved;
    } cases[] = {
        {"one row leaves", "abcd", "acd", 1, 0, 0},
        {"the same rows", "abcd", "abcd", 0, 0, 0},
        {"one row arrives", "abc", "abxc", 0, 1, 0},
        {"one row moves to the front", "abcd", "dabc", 0, 0, 1},
        {"every row leaves", "abc", "", 3, 0, 0},
        {"from nothing", "", "ab", 0, 2, 0},
        {"a key given twice is one row", "", "abca", 0, 3, 0},
    };
    for (const Case& c : cases) {
        KeyedRows model("path");
        // The tester listens to the model from here on and checks that its signals and indexes
        // agree. In this mode it reports a problem as a Qt warning and lets the test go on.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setRows(rowsOf(c.from));
        // The spies start after the first setRows, so they count just the signals of the
        // replacement.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows(rowsOf(c.to));
        // A repeated key keeps its first place: "abca" becomes "abc", which is why that case
        // expects three inserts and not four.
        QString expected;
        for (const QChar key : c.to)
            if (!expected.contains(key))
                expected += key;
        EXPECT_EQ(keysOf(model), expected) << c.what;
        // These counts are of signals, not of rows: emptying "abc" must send rowsRemoved three
        // times, so one signal for the whole range would fail.
        EXPECT_EQ(removed.count(), c.removed) << c.what;
        EXPECT_EQ(inserted.count(), c.inserted) << c.what;
        EXPECT_EQ(moved.count(), c.moved) << c.what;
        EXPECT_EQ(reset.count(), 0) << c.what;
        EXPECT_EQ(changed.count(), 0) << c.what << ": no row's content changed";
    }
}

TEST(KeyedRows, AChangedRowIsOneDataChangeInPlace)
{
    KeyedRows model("path");
    model.setRows(rowsOf("abc"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QVariantList next = rowsOf("abc");
    next[1] = QVariantMap{{"path", "b"}, {"text", "new"}};
    model.setRows(next);
    // Stops the test on a mismatch, since first() below needs a recorded signal.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(model.data(model.index(1), KeyedRows::RowRole).toMap().value("text").toString(), "new");
    EXPECT_EQ(model.roleNames().value(KeyedRows::RowRole), "row");
}

} // namespace
} // namespace corvalinth::kit
