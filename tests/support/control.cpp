#include "tests/support/control.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace rytmo::test {

namespace {

// The window's own objects named name: its children and theirs, down to a
// child that is a window of its own (the busy panel of the main menu, a
// dialog open over it), which is one of them but whose controls are not.
void collect(const QObject &parent, const QString &name, QList<QObject *> &found)
{
    for (QObject *child : parent.children()) {
        if (child->objectName() == name)
            found.append(child);
        if (!child->isWidgetType() || !static_cast<QWidget *>(child)->isWindow())
            collect(*child, name, found);
    }
}

QString describe(const QWidget &window)
{
    return QStringLiteral("%1 \"%2\" 「%3」")
        .arg(QString::fromLatin1(window.metaObject()->className()), window.objectName(),
            window.windowTitle());
}

} // namespace

QObject *findControl(const QWidget &window, QAnyStringView objectName, const QMetaObject &type,
    std::source_location caller)
{
    const QString name = objectName.toString();
    QList<QObject *> found;
    collect(window, name, found);
    QString problem;
    if (found.isEmpty())
        problem = QStringLiteral("has no control \"%1\"").arg(name);
    else if (found.size() > 1)
        problem = QStringLiteral("has %1 controls named \"%2\"").arg(found.size()).arg(name);
    else if (!found.first()->metaObject()->inherits(&type))
        problem = QStringLiteral("has \"%1\" as a %2, not a %3")
                      .arg(name, QString::fromLatin1(found.first()->metaObject()->className()),
                          QString::fromLatin1(type.className()));
    if (problem.isEmpty())
        return found.first();
    qFatal("control<%s>: %s %s (%s:%u)", type.className(), qPrintable(describe(window)),
        qPrintable(problem), caller.file_name(), unsigned(caller.line()));
}

} // namespace rytmo::test
