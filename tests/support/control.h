#pragma once

// How a test, a benchmark or a script step reaches a window's control: by
// the fixed name the window gives it as its objectName. The controls are
// the window's own, so this is the one way in from outside.
//
//     control<QLineEdit>(dialog, "txtBioDate")->setText(...);
//     control<HintButton>(window, "cmndOut", 1)->click(); // cmndOut[1]: "cmndOut1"

#include <QAnyStringView>
#include <QMetaObject>
#include <QString>

#include <source_location>

class QObject;
class QWidget;

namespace rytmo::test {

// The one control of window named objectName, searched among its children
// at every depth but not inside another window it holds (a dialog open
// over it, which is found by its own name). None, more than one, or one that is not a type ends the
// running program with a message naming the window, the name and the
// caller's line: a test that cannot reach its control must not go on.
QObject *findControl(const QWidget &window, QAnyStringView objectName, const QMetaObject &type,
    std::source_location caller);

template <class T>
T *control(const QWidget &window, QAnyStringView objectName,
    std::source_location caller = std::source_location::current())
{
    return static_cast<T *>(findControl(window, objectName, T::staticMetaObject, caller));
}

// Element index of a control array: objectName followed by the index.
template <class T>
T *control(const QWidget &window, QAnyStringView objectName, int index,
    std::source_location caller = std::source_location::current())
{
    return static_cast<T *>(findControl(window,
        QString(objectName.toString() + QString::number(index)), T::staticMetaObject, caller));
}

} // namespace rytmo::test
