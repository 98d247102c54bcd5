#pragma once

#include "model/background.h"

#include <QProperty>
#include <QtGlobal>

#include <memory>
#include <utility>

namespace corvalinth::model {

// Every stored property is a bindable property, so a value computed from
// others is a binding that follows them by itself. The notification rule:
// "on change" values (flags, numbers, texts, sets, small records) are
// stored with setValue(), which notifies only when the value really
// changes; the others (lists of records, progress records, receipts)
// notify on every set.
template <class Class, class T, auto Offset, auto Signal>
void storeAlways(QObjectBindableProperty<Class, T, Offset, Signal>& field, T value)
{
    field.setValueBypassingBindings(std::move(value));
    field.notify();
}

// A generation counter only ever grows by one; returns the new value.
template <class Class, auto Offset, auto Signal>
quint64 advanceCounter(QObjectBindableProperty<Class, quint64, Offset, Signal>& counter)
{
    counter.setValue(counter.valueBypassingBindings() + 1);
    return counter.valueBypassingBindings();
}

// An engine's destructor may wait for its threads: the one replaced is let
// go on a worker, never on the GUI thread.
template <class T>
void replaceEngine(std::shared_ptr<T>& field, std::shared_ptr<T> value)
{
    std::shared_ptr<T> old = std::move(field);
    field = std::move(value);
    releaseInBackground(std::move(old));
}

} // namespace corvalinth::model
