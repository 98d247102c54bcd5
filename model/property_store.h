#pragma once

#include "model/background.h"

#include <QtGlobal>

#include <memory>
#include <utility>

namespace corvalinth {

// The notification rule of a stored property. "On change" values (flags,
// numbers, texts, sets, small records) notify only when the stored value
// really changes; the others (lists of records, progress records, receipts)
// notify on every set.
template <class Object, class T>
void storeOnChange(Object* owner, T& field, T value, void (Object::*signal)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(owner->*signal)();
}

template <class Object, class T>
void storeAlways(Object* owner, T& field, T value, void (Object::*signal)())
{
    field = std::move(value);
    emit(owner->*signal)();
}

// A generation counter only ever grows by one; returns the new value.
template <class Object>
quint64 advanceCounter(Object* owner, quint64& counter, void (Object::*signal)())
{
    ++counter;
    emit(owner->*signal)();
    return counter;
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

} // namespace corvalinth
